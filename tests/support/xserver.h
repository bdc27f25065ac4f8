// An Xvfb server of its own for one test or benchmark run: -displayfd lets it
// pick a free display and tell its number, so runs in parallel never meet.
#pragma once
#include <QProcess>
#include <QString>

#include <chrono>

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

}  // namespace testsupport
