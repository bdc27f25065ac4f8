// The committed test media and a bounded wait that lets the media framework
// and the event loop work meanwhile.
#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>
#include <string>

namespace testsupport {

inline std::string MediaFile(const std::string& name) {
  return std::string(PELMORA_SOURCE_DIR) + "/tests/fixtures/media/" + name;
}

// True once `done` holds; false after `seconds` (a bound for a stuck machine,
// far above what the media need).
inline bool WaitFor(const std::function<bool()>& done, int seconds = 20) {
  QDeadlineTimer deadline(seconds * 1000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

}  // namespace testsupport
