// A window manager from Debian (openbox) on a test's X server, as on a desktop.
#pragma once
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <chrono>
#include <thread>

// tests/player/e2e_x11.cpp: a window manager has announced itself on the root window.
bool WindowManagerRunning(const QString& display);

namespace testsupport {

class WindowManager {
 public:
  explicit WindowManager(const QString& display) : display_(display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    openbox_.setProcessEnvironment(env);
    openbox_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    openbox_.start("openbox", {"--sm-disable"});
  }
  ~WindowManager() {
    openbox_.terminate();
    if (!openbox_.waitForFinished(5000)) openbox_.kill();
    openbox_.waitForFinished(2000);
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  // Waits until it has announced itself on the root window.
  bool Running() {
    if (!openbox_.waitForStarted(30000)) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end && openbox_.state() == QProcess::Running) {
      if (WindowManagerRunning(display_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  QString display_;
  QProcess openbox_;
};

}  // namespace testsupport
