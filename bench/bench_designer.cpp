// The designer against the player on the largest task the limits allow
// (full_task.h, with texts 51 to 100 added, which only the designer's rows
// show): the real Tarnwick program under Xvfb, from the process start to the
// first paint of the fill-in form with all its rows, beside the real Pelmora
// program from its start to the first paint of its main screen, on the same
// task folder, runs interleaved. Both report their first paint through the
// PELMORA_BENCH_FIRST_PAINT probe. Prints both medians and their ratio.
// Needs Xvfb. Run from the build folder: bench/bench_designer [runs]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/first_paint.h"
#include "bench/full_task.h"
#include "tests/support/xserver.h"

using benchstart::Median;
using benchstart::TimeToFirstPaint;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  if (QStandardPaths::findExecutable("Xvfb").isEmpty()) {
    std::printf("Xvfb not found: nothing measured\n");
    return 0;
  }
  QTemporaryDir dir;
  const std::string task = dir.path().toStdString() + "/data_Pelmora/";
  QDir().mkpath(QString::fromStdString(task));
  benchtask::WriteFullTask(task, true, std::string(PELMORA_SOURCE_DIR) + "/examples/data_Pelmora/");
  // Texts 51 to 100: rows in the designer, beyond what the player builds.
  QFile texts(QString::fromStdString(task + "allbacktexts.txt"));
  if (texts.open(QIODevice::Append)) {
    std::string more;
    for (int n = 51; n <= 100; ++n) {
      const std::string t = "*text" + std::to_string(n);
      more += t + "*string1*extra block " + std::to_string(n) + "#\r\n";
      more += t + "*widthindivision*10#1# " + t + "color*clYellow# " + t + "fontcolor*clNavy#\r\n";
    }
    texts.write(more.data(), static_cast<qint64>(more.size()));
  }
  // The designer reports a missing object template in a modal window.
  benchtask::WriteLines(task, "allobjectstocopy.txt", {});

  testsupport::XServer x;
  if (x.Display().isEmpty()) {
    std::printf("Xvfb did not start: nothing measured\n");
    return 0;
  }
  const QString binary = PELMORA_BINARY_DIR;
  std::vector<double> player, designer, rows;
  for (int i = -1; i < runs; ++i) {  // one warm-up run each
    const std::optional<double> p = TimeToFirstPaint(x.Display(), binary + "/player/Pelmora", dir.path(), "1");
    benchstart::Phases phases;
    const std::optional<double> d =
        TimeToFirstPaint(x.Display(), binary + "/designer/Tarnwick", dir.path(), "Form2", &phases);
    if (!p || !d) {
      std::printf("no first paint from %s\n", !p ? "Pelmora" : "Tarnwick");
      return 1;
    }
    if (i >= 0) {
      player.push_back(*p);
      designer.push_back(*d);
      rows.push_back(phases.rows);
    }
  }
  const double pm = Median(player), dm = Median(designer);
  std::printf("largest task, process start to first paint under Xvfb (median of %d runs)\n", runs);
  std::printf("  Pelmora, main screen:                %8.1f ms\n", pm);
  std::printf("  Tarnwick, fill-in form with its rows: %8.1f ms\n", dm);
  std::printf("  of which the fill-in form's rows:    %8.1f ms\n", Median(rows));
  std::printf("  ratio designer / player:             %8.2f (target at most 1.8)\n", pm > 0 ? dm / pm : 0.0);
  return 0;
}
