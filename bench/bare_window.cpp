// The yardstick of bench_player: a bare Qt window as large as the screen's
// work area holding 300 plain widgets (labels, line edits, list widgets,
// buttons). At its first paint it prints the steady clock's reading in
// milliseconds, as the player's first-paint probe does, and ends.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The most resident memory so far, in KiB, as the player's probe tells it.
long PeakMemoryKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

class FirstPaint : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !fired_) {
      fired_ = true;
      QTimer::singleShot(0, [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("phases peak %ld\n", PeakMemoryKb());
        std::printf("first paint %.3f\n", std::chrono::duration<double, std::milli>(now).count());
        std::fflush(stdout);
        QApplication::quit();
      });
    }
    return false;
  }
  bool fired_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("BARE");
  window.show();
  window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  for (int i = 0; i < 300; ++i) {
    const int x = (i % 20) * 62, y = (i / 20) * 66;
    QWidget* w = nullptr;
    switch (i % 4) {
      case 0: w = new QLabel(QString("Label %1").arg(i), &window); break;
      case 1: w = new QLineEdit(QString("Edit %1").arg(i), &window); break;
      case 2: {
        auto* list = new QListWidget(&window);
        for (int k = 0; k < 5; ++k) list->addItem(QString("Item %1").arg(k));
        w = list;
        break;
      }
      default: w = new QPushButton(QString("Button %1").arg(i), &window); break;
    }
    w->setGeometry(x, y, 60, 60);
    w->show();
  }
  window.installEventFilter(new FirstPaint(&window));
  return app.exec();
}
