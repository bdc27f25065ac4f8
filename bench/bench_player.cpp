// The player on a task that fills every limit of the main screen
// (full_task.h):
//  - the real Pelmora program under Xvfb, from the process start to the first
//    complete paint of its main screen, beside a bare Qt window of the same
//    size with 300 plain widgets (bare_window); both report their first
//    paint on stdout (the player through its PELMORA_BENCH_FIRST_PAINT
//    probe), and the time is taken against the moment the process was
//    started;
//  - in the process, one click whose action is a "checktext" against the
//    100 right answers of "alltextwindows.txt", beside one plain read of
//    that file.
// Needs Xvfb (scripts/setup.sh installs it). Run from the build folder:
//   bench/bench_player [--runs=N] [Google Benchmark flags]
// (--runs=0 leaves out the program start.)
#include <benchmark/benchmark.h>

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
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/first_paint.h"
#include "bench/full_task.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"
#include "player/vostrel_main.h"
#include "screen/File_functions.h"
#include "tests/support/xserver.h"

namespace {

const std::string kDemo = std::string(PELMORA_SOURCE_DIR) + "/examples/data_Pelmora/";
const QString kPelmora = QString(PELMORA_BINARY_DIR) + "/player/Pelmora";
const QString kBare = QString(PELMORA_BINARY_DIR) + "/bench/bare_window";

// ---- the program start under Xvfb ------------------------------------------

using testsupport::XServer;

using Clock = std::chrono::steady_clock;
constexpr int kLingerMs = 1500;
using benchstart::Median;
using benchstart::Phases;

struct StartFigures {
  double full = 0, fullNoMedia = 0, mediaOnly = 0, empty = 0, bare = 0;
  double fullPlayingKb = 0;  // the full task's peak memory once its intro has played a while
  Phases fullPhases, noMediaPhases, barePhases;  // medians, each figure for itself
  int runs = 0;
  bool ok = false;
};

Phases MedianPhases(const std::vector<Phases>& all) {
  auto median = [&](double Phases::*field) {
    std::vector<double> v;
    for (const Phases& p : all) v.push_back(p.*field);
    return Median(v);
  };
  Phases m;
  m.lookups = median(&Phases::lookups);
  m.labels = median(&Phases::labels);
  m.media = median(&Phases::media);
  m.pictures = median(&Phases::pictures);
  m.activation = median(&Phases::activation);
  m.paint = median(&Phases::paint);
  m.peakKb = median(&Phases::peakKb);
  return m;
}

StartFigures MeasureStarts(int runs) {
  StartFigures f;
  if (QStandardPaths::findExecutable("Xvfb").isEmpty()) {
    std::printf("Xvfb not found: the program start is not measured\n");
    return f;
  }
  QTemporaryDir full, noMedia, mediaOnly, empty;
  for (QTemporaryDir* d : {&full, &noMedia, &mediaOnly, &empty}) QDir().mkpath(d->path() + "/data_Pelmora");
  benchtask::WriteFullTask(full.path().toStdString() + "/data_Pelmora/", true, kDemo);
  benchtask::WriteFullTask(noMedia.path().toStdString() + "/data_Pelmora/", false);
  benchtask::WriteMediaOnlyTask(mediaOnly.path().toStdString() + "/data_Pelmora/", kDemo);
  XServer x;
  if (x.Display().isEmpty()) {
    std::printf("Xvfb did not start: the program start is not measured\n");
    return f;
  }
  struct Variant {
    QString program, dir;
    std::vector<double> times;
    std::vector<Phases> phases;
  };
  std::vector<Variant> variants = {{kPelmora, full.path(), {}, {}},
                                   {kPelmora, noMedia.path(), {}, {}},
                                   {kPelmora, mediaOnly.path(), {}, {}},
                                   {kPelmora, empty.path(), {}, {}},
                                   {kBare, empty.path(), {}, {}}};
  // One warm-up run each (font, picture plug-in and GStreamer caches), then
  // the runs interleaved so that a slow moment of the machine hits them all.
  for (int i = -1; i < runs; ++i) {
    for (Variant& v : variants) {
      Phases phases;
      const std::optional<double> t = benchstart::TimeToFirstPaint(x.Display(), v.program, v.dir, "1", &phases);
      if (!t) {
        std::printf("no first paint from %s in %s\n", qPrintable(v.program), qPrintable(v.dir));
        return f;
      }
      if (i >= 0) v.times.push_back(*t), v.phases.push_back(phases);
    }
  }
  // The intro's decoders load beside the build and its frames come after the
  // first paint: the peak memory is also taken once it has played a while.
  std::vector<double> playingKb;
  for (int i = 0; i < 3; ++i) {
    double kb = 0;
    if (benchstart::TimeToFirstPaint(x.Display(), kPelmora, full.path(), "1", nullptr, kLingerMs, &kb) && kb > 0)
      playingKb.push_back(kb);
  }
  f.fullPlayingKb = Median(playingKb);
  f.full = Median(variants[0].times);
  f.fullNoMedia = Median(variants[1].times);
  f.mediaOnly = Median(variants[2].times);
  f.empty = Median(variants[3].times);
  f.bare = Median(variants[4].times);
  f.fullPhases = MedianPhases(variants[0].phases);
  f.noMediaPhases = MedianPhases(variants[1].phases);
  f.barePhases = MedianPhases(variants[4].phases);
  f.runs = runs;
  f.ok = true;
  return f;
}

// ---- one click in the process -------------------------------------------------

// The player's main window on the full task (without media), built as at
// its first activation, in a working folder of its own.
class PlayerInProcess {
 public:
  PlayerInProcess() {
    oldDir_ = QDir::currentPath();
    const std::string exe = screen::PlayerFileName(vcl::Application->ExeName());
    const QString folder = work_.path() + "/data_" + QString::fromStdString(exe);
    QDir().mkpath(folder);
    benchtask::WriteFullTask(folder.toStdString() + "/", false);
    QDir::setCurrent(work_.path());
    vcl::ClearModalHistory();
    vcl::SetModalResponder([](const vcl::ModalRecord& r) {
      if (r.form) r.form->Close();
    });
    form_ = new player::TForm1(nullptr);
    form_->DoCreate();
    form_->Show();
    if (!vcl::ModalHistory().empty())
      std::printf("warning: the build showed %zu error window(s)\n", vcl::ModalHistory().size());
    form_->Tables().TextWindows.at(0)->SetText(benchtask::WrongAnswer());
  }
  ~PlayerInProcess() {
    vcl::TComponent* f = form_;
    vcl::FreeAndNil(f);
    vcl::SetModalResponder(nullptr);
    QDir::setCurrent(oldDir_);
  }
  void Click() { form_->AllButtonsClick(form_->Tables().Buttons.at(0).get()); }
  std::string AnswersFile() const { return form_->TaskFolder + "alltextwindows.txt"; }
  std::string ButtonsFile() const { return form_->TaskFolder + "allbuttons.txt"; }
  // Counts the objects built, as a check that the task filled every limit.
  int Objects() const { return form_->ComponentCount(); }

 private:
  QTemporaryDir work_;
  QString oldDir_;
  player::TForm1* form_ = nullptr;
};

PlayerInProcess* g_player = nullptr;

void BM_CheckTextClick(benchmark::State& state) {
  for (auto _ : state) g_player->Click();
}
void BM_ReadAnswersFile(benchmark::State& state) {
  const std::string file = g_player->AnswersFile();
  for (auto _ : state) benchmark::DoNotOptimize(vcl::ReadAllLines(file));
}
// The parts of the click: the lookups of its lines in the buttons file and
// the answer check.
void BM_ClickLinesLookup(benchmark::State& state) {
  const std::string file = g_player->ButtonsFile();
  for (auto _ : state) benchmark::DoNotOptimize(screen::CountLinesNoCase(file, "*button1*click*"));
}
void BM_AnswerCheckCount(benchmark::State& state) {
  const std::string file = g_player->AnswersFile();
  for (auto _ : state)
    benchmark::DoNotOptimize(screen::CountLinesNormalized(file, "textwindow1*rightanswer*unknown city#"));
}
BENCHMARK(BM_CheckTextClick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickLinesLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnswerCheckCount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAnswersFile)->Unit(benchmark::kMicrosecond);

double MedianSeconds(const std::function<void()>& work, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    work();
    times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  // The in-process part runs off screen; the programs started get Xvfb.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int runs = 11;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(0, std::atoi(argv[i] + 7));
  vcl::Application->Initialize(argc, argv);
  benchmark::Initialize(&argc, argv);

  double click = 0, read = 0;
  int objects = 0;
  {
    PlayerInProcess playerInProcess;
    g_player = &playerInProcess;
    objects = playerInProcess.Objects();
    benchmark::RunSpecifiedBenchmarks();
    for (int i = 0; i < 20; ++i) playerInProcess.Click();  // warm
    click = MedianSeconds([&] { playerInProcess.Click(); }, 201);
    const std::string file = playerInProcess.AnswersFile();
    read = MedianSeconds([&] { benchmark::DoNotOptimize(vcl::ReadAllLines(file)); }, 201);
    g_player = nullptr;
  }
  benchmark::Shutdown();

  const StartFigures s = runs > 0 ? MeasureStarts(runs) : StartFigures{};

  std::printf("\nsummary\n");
  std::printf("  main screen of the full task: %d components on the main window\n", objects);
  if (s.ok) {
    std::printf("  process start to first complete paint under Xvfb (median of %d runs)\n", s.runs);
    std::printf("    Pelmora, full task with intro sound and video  %8.1f ms\n", s.full);
    std::printf("    Pelmora, full task without sound and video     %8.1f ms\n", s.fullNoMedia);
    std::printf("    Pelmora, only the intro sound and video        %8.1f ms\n", s.mediaOnly);
    std::printf("    Pelmora, empty task folder                     %8.1f ms\n", s.empty);
    std::printf("    bare Qt window with 300 plain widgets          %8.1f ms\n", s.bare);
    std::printf("    ratio full task / bare window                  %8.2f  (target at most 2)\n", s.full / s.bare);
    std::printf("    ratio without media / bare window              %8.2f  (target at most 1.6)\n", s.fullNoMedia / s.bare);
    // Where the full task's start goes (medians of each phase, same runs).
    // Controls: the activation (the whole build) less its lookups, label
    // wrapping, media and picture loads (the waits for pictures decoded
    // ahead included); the rest: process start, Qt, the window, events.
    for (int i = 0; i < 2; ++i) {
      const Phases& p = i == 0 ? s.fullPhases : s.noMediaPhases;
      const double total = i == 0 ? s.full : s.fullNoMedia;
      std::printf("    phases, full task %-18s lookups %5.1f  pictures %5.1f  controls %5.1f  labels %5.1f  media %5.1f"
                  "  paint %5.1f  rest %5.1f ms\n",
                  i == 0 ? "with sound and video" : "without media", p.lookups, p.pictures,
                  p.activation - p.lookups - p.pictures - p.labels - p.media, p.labels, p.media, p.paint,
                  total - p.activation - p.paint);
    }
    const double bareKb = std::max(1.0, s.barePhases.peakKb);
    std::printf("    peak memory: full task %.1f MB (without media %.1f MB), bare window %.1f MB\n",
                s.fullPhases.peakKb / 1024, s.noMediaPhases.peakKb / 1024, bareKb / 1024);
    std::printf("    ratio of peak memory full task / bare window   %8.2f  (target at most 3)\n",
                s.fullPhases.peakKb / bareKb);
    std::printf("    peak memory of the full task %.1f s after its first paint (intro playing) %.1f MB, ratio %.2f\n",
                kLingerMs / 1000.0, s.fullPlayingKb / 1024, s.fullPlayingKb / bareKb);
  }
  std::printf("  one checktext click against 100 right answers (median of 201)  %8.1f us\n", click * 1e6);
  std::printf("  one plain read of alltextwindows.txt (median of 201)           %8.1f us\n", read * 1e6);
  std::printf("  ratio click / read                                             %8.2f  (target at most 3)\n",
              click / read);
  return 0;
}
