// An Xvfb server of its own for one test or benchmark run: -displayfd lets it
// pick a free display and tell its number, so runs in parallel never meet.
#pragma once
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace testsupport {

class XServer {
 public:
  XServer() {
    xvfb_.setProgram("Xvfb");
    xvfb_.setArguments({"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
    xvfb_.start();
    if (!xvfb_.waitForStarted(30000)) return;
    QByteArray out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!out.contains('\n') && xvfb_.state() == QProcess::Running && std::chrono::steady_clock::now() < end) {
      xvfb_.waitForReadyRead(100);
      out += xvfb_.readAllStandardOutput();
    }
    if (out.contains('\n')) display_ = ":" + QString::fromLatin1(out).trimmed();
  }
  ~XServer() {
    xvfb_.terminate();
    if (!xvfb_.waitForFinished(5000)) xvfb_.kill();
    xvfb_.waitForFinished(2000);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  const QString& Display() const { return display_; }
  bool Ok() const { return display_.size() > 1; }

 private:
  QProcess xvfb_;
  QString display_;
};

// xdotool with `args` on `display`: what it printed, or nothing when it did
// not end well within `timeoutMs`.
inline std::optional<QByteArray> XDoOutput(const QString& display, const QStringList& args, int timeoutMs = 60000) {
  QProcess x;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  x.setProcessEnvironment(env);
  x.start("xdotool", args);
  if (!x.waitForFinished(timeoutMs)) {
    x.kill();
    x.waitForFinished(2000);
    return std::nullopt;
  }
  if (x.exitStatus() != QProcess::NormalExit || x.exitCode() != 0) return std::nullopt;
  return x.readAllStandardOutput();
}

inline bool XDo(const QString& display, const QStringList& args, int timeoutMs = 60000) {
  return XDoOutput(display, args, timeoutMs).has_value();
}

// The id of a visible window whose title matches `pattern`, 0 when there is
// none; with `wait` it waits (up to a minute) for one to appear.
inline unsigned long XWindow(const QString& display, const QString& pattern, bool wait = true) {
  QStringList args = {"search"};
  if (wait) args << "--sync";
  args << "--onlyvisible" << "--name" << pattern;
  const std::optional<QByteArray> out = XDoOutput(display, args);
  return out ? out->split('\n').front().trimmed().toULong() : 0;
}

}  // namespace testsupport
