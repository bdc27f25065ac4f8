#include "platform/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

#include "platform/files.h"

namespace vcl {

namespace {

// The values of `key` in section `section` of a desktop-style file
// ("a.desktop;b.desktop;"), empty when absent.
QStringList ListValue(const QString& file, const QString& section, const QString& key) {
  QFile f(file);
  if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly)) return {};
  QTextStream in(&f);
  bool inSection = false;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.startsWith('[')) {
      inSection = line == "[" + section + "]";
      continue;
    }
    if (!inSection) continue;
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0 || line.left(eq).trimmed() != key) continue;
    QStringList values = line.mid(eq + 1).split(';', Qt::SkipEmptyParts);
    for (QString& v : values) v = v.trimmed();
    return values;
  }
  return {};
}

QStringList Dirs(const char* variable, const QString& fallback) {
  QString value = qEnvironmentVariable(variable);
  if (value.isEmpty()) value = fallback;
  return value.split(':', Qt::SkipEmptyParts);
}

QString Home(const char* variable, const QString& fallback) {
  const QString value = qEnvironmentVariable(variable);
  return value.isEmpty() ? QDir::homePath() + fallback : value;
}

// The folders that hold desktop entries, most important first.
QStringList ApplicationDirs() {
  QStringList dirs{Home("XDG_DATA_HOME", "/.local/share") + "/applications"};
  for (const QString& d : Dirs("XDG_DATA_DIRS", "/usr/local/share:/usr/share")) dirs << d + "/applications";
  return dirs;
}

// The desktop entry file of an id ("org.app.desktop" may also stand as
// "org/app.desktop" below an applications folder).
QString EntryFile(const QString& id) {
  if (id.contains('/') || id.startsWith('.')) return {};
  for (const QString& dir : ApplicationDirs()) {
    QString candidate = dir + "/" + id;
    if (QFileInfo(candidate).isFile()) return candidate;
    QString nested = id;
    for (qsizetype dash = nested.indexOf('-'); dash >= 0; dash = nested.indexOf('-', dash + 1)) {
      QString path = nested;
      path[dash] = '/';
      candidate = dir + "/" + path;
      if (QFileInfo(candidate).isFile()) return candidate;
    }
  }
  return {};
}

// The desktop's default application for a MIME type, as the freedesktop
// rules give it: the default lists of mimeapps.list (user settings first),
// then the older defaults.list, then the cache of what installed
// applications declare.
QString DefaultEntryFor(const QString& type) {
  QStringList lists{Home("XDG_CONFIG_HOME", "/.config") + "/mimeapps.list"};
  for (const QString& d : Dirs("XDG_CONFIG_DIRS", "/etc/xdg")) lists << d + "/mimeapps.list";
  for (const QString& d : ApplicationDirs()) lists << d + "/mimeapps.list";
  for (const QString& list : lists)
    for (const QString& id : ListValue(list, "Default Applications", type))
      if (QString f = EntryFile(id); !f.isEmpty()) return f;
  for (const QString& d : ApplicationDirs()) {
    for (const QString& id : ListValue(d + "/defaults.list", "Default Applications", type))
      if (QString f = EntryFile(id); !f.isEmpty()) return f;
    for (const QString& id : ListValue(d + "/mimeinfo.cache", "MIME Cache", type))
      if (QString f = EntryFile(id); !f.isEmpty()) return f;
  }
  return {};
}

// Programs that would read their arguments as commands.
bool IsCommandInterpreter(const QString& program) {
  static const QStringList shells{"sh", "bash", "dash", "zsh", "ksh", "mksh", "csh", "tcsh", "fish", "busybox", "env"};
  return shells.contains(QFileInfo(program).fileName());
}

// The value of a key in a desktop entry's main group, unescaped.
QString EntryValue(const QString& file, const QString& key) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QTextStream in(&f);
  bool inGroup = false;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.startsWith('[')) {
      inGroup = line.trimmed() == "[Desktop Entry]";
      continue;
    }
    if (!inGroup) continue;
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0 || line.left(eq).trimmed() != key) continue;
    const QString raw = line.mid(eq + 1).trimmed();
    QString value;
    for (qsizetype i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 1 < raw.size()) {
        const QChar c = raw[++i];
        value += c == 's' ? QChar(' ') : c == 'n' ? QChar('\n') : c == 't' ? QChar('\t') : c == 'r' ? QChar('\r') : c;
      } else {
        value += raw[i];
      }
    }
    return value;
  }
  return {};
}

}  // namespace

std::vector<std::string> OpenCommandFor(const std::string& utf8Path) {
  const QFileInfo info(QString::fromUtf8(utf8Path));
  if (!info.isFile()) return {};
  const QString file = info.absoluteFilePath();
  const QMimeType mime = QMimeDatabase().mimeTypeForFile(info);
  QStringList types{mime.name()};
  types << mime.aliases() << mime.allAncestors();
  QString entry;
  for (const QString& type : types)
    if (!(entry = DefaultEntryFor(type)).isEmpty()) break;
  if (entry.isEmpty()) return {};
  if (EntryValue(entry, "Type") != "Application" || EntryValue(entry, "Terminal") == "true" ||
      EntryValue(entry, "Hidden") == "true")
    return {};

  // The Exec line split into arguments by its own quoting rules; the file
  // takes the place of its field code as one argument of its own and is
  // never part of a command line that anything parses again.
  const QString exec = EntryValue(entry, "Exec");
  std::vector<QString> words;
  bool quoted = false, inWord = false, fileGiven = false;
  QString word;
  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar c = exec[i];
    if (quoted) {
      if (c == '\\' && i + 1 < exec.size()) {
        word += exec[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) return {};  // a broken entry
  if (inWord) words.push_back(word);

  std::vector<std::string> argv;
  for (const QString& w : words) {
    if (w == "%f" || w == "%F" || w == "%u" || w == "%U") {
      if (!fileGiven) argv.push_back((w == "%u" || w == "%U") ? QUrl::fromLocalFile(file).toString().toStdString()
                                                              : file.toStdString());
      fileGiven = true;
      continue;
    }
    if (w == "%i" || w == "%c" || w == "%k" || w == "%d" || w == "%D" || w == "%n" || w == "%N" || w == "%v" ||
        w == "%m")
      continue;
    // Field codes inside a word are dropped; "%%" is a percent sign.
    QString plain;
    for (qsizetype i = 0; i < w.size(); ++i) {
      if (w[i] == '%' && i + 1 < w.size()) {
        if (w[i + 1] == '%') plain += '%';
        ++i;
        continue;
      }
      plain += w[i];
    }
    argv.push_back(plain.toStdString());
  }
  if (argv.empty() || IsCommandInterpreter(QString::fromStdString(argv[0]))) return {};
  if (!fileGiven) argv.push_back(file.toStdString());
  return argv;
}

bool ShellOpen(const std::string& file, const std::string& workingDir) {
  if (file.empty()) return false;
  // A bare or relative file name is looked for in the working directory.
  std::string path = file;
  bool absolute = file[0] == '/' || file[0] == '\\' || (file.size() > 1 && file[1] == ':');
  if (!absolute && !workingDir.empty()) {
    std::string base = workingDir;
    if (base.back() != '/' && base.back() != '\\') base += '/';
    path = base + file;
  }
  const QString program = QString::fromUtf8(ResolvePath(path));
  const QFileInfo info(program);
  if (!info.isFile()) return false;
  // Programs and documents alike start in the given folder, else in the
  // file's own.
  const QString dir = workingDir.empty() ? info.absolutePath() : QString::fromUtf8(ResolvePath(workingDir));
  if (info.isExecutable()) {
    // Started as it is: no shell ever sees the name.
    return QProcess::startDetached(info.absoluteFilePath(), {}, dir);
  }
  // A document opens in the desktop's default application for its type, the
  // file handed over as one argument; without such an application nothing
  // starts.
  const std::vector<std::string> argv = OpenCommandFor(info.absoluteFilePath().toStdString());
  if (argv.empty()) return false;
  QStringList args;
  for (std::size_t i = 1; i < argv.size(); ++i) args << QString::fromStdString(argv[i]);
  const QString command = QString::fromStdString(argv[0]);
  const QString found = command.contains('/') ? command : QStandardPaths::findExecutable(command);
  if (found.isEmpty() || IsCommandInterpreter(found)) return false;
  return QProcess::startDetached(found, args, dir);
}

}  // namespace vcl
