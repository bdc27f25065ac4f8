/*
 * Hooks the first paint of one chosen form, prints timings and peak memory to standard output,
 * then ends the program through the caller's callback. Activating the watched form puts an event
 * filter on its client widget. The filter notes when the first paint event arrives, and a zero
 * timer reports once control is back in the event loop.
 */
#include "platform/probes_private.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/bench_probe.h"
#include "platform/qt_private.h"

namespace vcl {

namespace {

class FirstPaintProbe : public QObject {
 public:
  FirstPaintProbe(QObject* parent, std::function<void()> terminate)
      : QObject(parent), terminate_(std::move(terminate)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !fired_) {
      fired_ = true;
      // The filter runs before the widget handles the event, so the widget's own painting falls
      // inside the measured time.
      const auto paintStart = std::chrono::steady_clock::now();
      // Runs once this paint, the children's and the flush are all done.
      QTimer::singleShot(0, [paintStart, terminate = terminate_] {
        // The callback holds copies of the start time and of terminate, not the probe, so it still
        // works if the widget and its probe are deleted first.
        const auto end = std::chrono::steady_clock::now();
        using probe::Phase;
        std::printf("phases lookups %.3f labels %.3f media %.3f pictures %.3f rows %.3f activation %.3f begin %.3f "
                    "paint %.3f peak %ld\n",
                    probe::TotalMs(Phase::Lookups), probe::TotalMs(Phase::Labels), probe::TotalMs(Phase::Media),
                    probe::TotalMs(Phase::Pictures), probe::TotalMs(Phase::Rows), probe::TotalMs(Phase::Activation),
                    probe::FirstStartMs(Phase::Activation),
                    std::chrono::duration<double, std::milli>(end - paintStart).count(), probe::PeakMemoryKb());
        const auto now = end.time_since_epoch();
        std::printf("first paint %.3f\n", std::chrono::duration<double, std::milli>(now).count());
        std::fflush(stdout);
        // Asked for, the program goes on a while (its intro playing) and
        // then tells the most memory it has held.
        const int linger = qEnvironmentVariableIntValue("PELMORA_BENCH_LINGER_MS");
        // An unset or non-numeric variable reads as 0 and ends the program at once.
        if (linger <= 0) {
          terminate();
          return;
        }
        QTimer::singleShot(linger, [terminate] {
          std::printf("peak later %ld\n", probe::PeakMemoryKb());
          std::fflush(stdout);
          terminate();
        });
      });
    }
    // False lets the paint reach the widget as usual.
    return false;
  }
  bool fired_ = false;
  std::function<void()> terminate_;
};

}  // namespace

void ProbeFormActivated(QWidget* client, const std::string& formName, bool mainForm,
                        const std::function<void()>& terminate) {
  // Shared by all forms: once one has matched, later activations add no second filter.
  static bool armed = false;
  if (armed || qEnvironmentVariableIsEmpty("PELMORA_BENCH_FIRST_PAINT")) return;
  const QString watched = qEnvironmentVariable("PELMORA_BENCH_FIRST_PAINT");
  const bool match = watched == "1" ? mainForm : watched == ToQString(formName);
  if (!match) return;
  armed = true;
  if (client) client->installEventFilter(new FirstPaintProbe(client, terminate));
}

}  // namespace vcl
