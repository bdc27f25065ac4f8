#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "platform/files.h"

namespace vcl {

bool ShellOpen(const std::string& file, const std::string& workingDir) {
  if (file.empty()) return false;
  QString dir = workingDir.empty() ? QString() : QString::fromUtf8(ResolvePath(workingDir));
  // A bare or relative file name is looked for in the working directory.
  std::string path = file;
  bool absolute = file[0] == '/' || file[0] == '\\' || (file.size() > 1 && file[1] == ':');
  if (!absolute && !workingDir.empty()) {
    std::string base = workingDir;
    if (base.back() != '/' && base.back() != '\\') base += '/';
    path = base + file;
  }
  QString program = QString::fromUtf8(ResolvePath(path));
  QFileInfo info(program);
  if (!info.exists()) return false;
  if (info.isFile() && info.isExecutable()) {
    // Started as it is: no shell ever sees the name.
    // Without a working directory the program starts in ours.
    return QProcess::startDetached(info.absoluteFilePath(), {}, dir);
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

}  // namespace vcl
