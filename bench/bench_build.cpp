// The background and button builds of a task that fills every limit (50
// pictures, 30 shapes, 30 buttons, tiles, big background, frames, corners),
// in both programs, on an offscreen main window. Prints the whole build, the
// description lookups alone and the control creation with picture loading
// alone; then the whole main screen of full_task.h (texts, lists and text
// windows too), phase by phase.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/bench_probe.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "bench/full_task.h"
#include "screen/File_functions.h"
#include "screen/description.h"
#include "screen/vostrel_serv_backpic.h"
#include "screen/vostrel_serv_edits.h"
#include "screen/vostrel_serv_knopki.h"
#include "screen/vostrel_serv_nadpisi.h"
#include "tests/support/test_host.h"

namespace {

using screen::Flavour;
using testsupport::TestHost;

// The sizes in MakeTask and ControlsOnly belong to this client area: a width of 1/20 is 1000 / 20
// = 50 pixels and a height of 3/70 is 700 / 70 * 3 = 30. A change here means working out the fixed
// numbers in ControlsOnly again.
constexpr int kClientW = 1000, kClientH = 700;

std::string N(int n) { return std::to_string(n); }

// Writes the pictures and both description files into the task folder of a host that already
// exists, so it has to run before the first build or lookup. The object counts 50, 30 and 30 are
// repeated as plain loop bounds in LookupsOnly and ControlsOnly; all three must change together,
// or the summary compares different amounts of work.
void MakeTask(const testsupport::TaskDir& task) {
  task.Picture("fon.bmp", 200, 200, QColor(200, 200, 255));
  task.Picture("bigfon.bmp", 400, 300, QColor(220, 220, 220));
  task.Picture("ramkahor.bmp", 100, 20, QColor(120, 60, 0));
  task.Picture("ramkavert.bmp", 20, 100, QColor(120, 60, 0));
  for (const char* c : {"cornerupleft.bmp", "cornerupright.bmp", "cornerbottomleft.bmp", "cornerbottomright.bmp"})
    task.Picture(c, 40, 40, QColor(0, 0, 0));
  // Ten files of slightly different widths, 64 to 73 pixels, serve the 50 pictures through n % 10,
  // so each file is used five times. The red part reaches at most 9 * 20 = 180, inside the range
  // of a colour channel.
  for (int i = 0; i < 10; ++i) task.Picture("pic" + N(i) + ".png", 64 + i, 48, QColor(i * 20, 100, 50), 200);
  task.Picture("btn.bmp", 80, 30, QColor(0, 128, 0));
  task.Picture("btndown.bmp", 80, 30, QColor(0, 64, 0));

  std::vector<std::string> back = {"---background", "*screencolor*clWhite#", "*fon*name*fon.bmp#",
                                   "*bigfon*name*bigfon.bmp#", "*bigfon*squarename*bigfon.bmp#",
                                   "*bigfon*longname*bigfon.bmp#", "*framehoriz*name*ramkahor.bmp#",
                                   "*framehoriz*heightinpixels*16#", "*framevert*name*ramkavert.bmp#",
                                   "*frametransparent*yes#", "*corner*heightindivision*20#1#"};
  for (int n = 1; n <= 50; ++n) {
    const std::string p = "*picture" + N(n);
    back.push_back("---picture " + N(n));
    back.push_back(p + "*name*pic" + N(n % 10) + ".png#");
    // One line may hold several keys of the same object. For n = 45 the top is division 50, part
    // 45 % 40 = 5, which is 700 / 50 * 5 = 70 pixels; the remainder keeps the parts below 40 and
    // so the tops inside the client area.
    back.push_back(p + "*widthindivision*20#1#" + p + "*topindivision*50#" + N(n % 40) + "#");
    // The flag has no star between the number and "transparent", and a space follows the "#".
    // LookupsOnly asks for exactly this spelling, space included, so tidying the string would
    // change what the lookup finds.
    back.push_back(p + "*leftinpixels*" + N(n * 17 % 900) + "#" + p + "transparent*yes# ");
  }
  for (int n = 1; n <= 30; ++n) {
    const std::string s = "*shape" + N(n);
    // Odd numbers become circles and even ones rounded rectangles, so both forms are built, 15 of
    // each.
    back.push_back(s + "*form*" + (n % 2 ? "circle" : "roundrect") + "#" + s + "*widthinpixels*30#" + s +
                   "*heightindivision*70#3#");
    back.push_back(s + "*leftindivision*30#" + N(n) + "#" + s + "*topinpixels*" + N(400 + n) + "#" + s +
                   "color*clRed#" + s + "pencolor*$00112233#");
  }
  task.Write("allbackpictures.txt", back);

  std::vector<std::string> buttons;
  for (int n = 1; n <= 30; ++n) {
    const std::string b = "*button" + N(n);
    buttons.push_back(b + "*name*btn.bmp#" + b + "*pressedname*btndown.bmp#");
    buttons.push_back(b + "*widthinpixels*60#" + b + "*leftindivision*30#" + N(n) + "#" + b + "*topinpixels*600#");
    // The action names the picture with the button's own number; that picture exists because there
    // are 30 buttons and 50 pictures.
    buttons.push_back(b + "*click*show*picture" + N(n) + "#");
  }
  task.Write("allbuttons.txt", buttons);
}

// Every lookup the build makes, on the same files, without any control, in
// one build's snapshot as the programs make them. Returns about the number
// of lookups (an upper bound).
int LookupsOnly(TestHost& host) {
  const screen::BuildSnapshot snapshot;
  const screen::KeyCase kc = host.ValueLookupsIgnoreCase() ? screen::KeyCase::IgnoreCase : screen::KeyCase::Exact;
  screen::MeasureReader r(kc);
  const std::string f = host.TaskFolder + "allbackpictures.txt";
  const std::string bf = host.TaskFolder + "allbuttons.txt";
  int reads = 0;
  auto value = [&](const std::string& file, const std::string& key) {
    benchmark::DoNotOptimize(screen::ReadValue(file, key, kc));
    ++reads;
  };
  auto place = [&](const std::string& file, const std::string& prefix) {
    benchmark::DoNotOptimize(r.ReadSize(file, prefix, "*width", kClientW));
    benchmark::DoNotOptimize(r.ReadSize(file, prefix, "*height", kClientH));
    benchmark::DoNotOptimize(r.ReadPlace(file, prefix, "*left", kClientW, 10));
    benchmark::DoNotOptimize(r.ReadPlace(file, prefix, "*top", kClientH, 10));
    reads += 8;  // at most: the pixel key is read only when the division gives 0
  };
  for (const char* k : {"*screencolor*", "*fon*name*", "*bigfon*name*", "*bigfon*squarename*", "*framehoriz*name*",
                        "*framevert*name*", "*upleftcorner*name*", "*uprightcorner*name*", "*bottomleftcorner*name*",
                        "*bottomrightcorner*name*", "*sound*", "*video*"})
    value(f, k);
  benchmark::DoNotOptimize(r.ReadSize(f, "*framehoriz", "*height", kClientH));
  benchmark::DoNotOptimize(r.ReadSize(f, "*framevert", "*width", kClientW));
  benchmark::DoNotOptimize(r.ReadSize(f, "*corner", "*height", kClientH));
  benchmark::DoNotOptimize(screen::FlagSet(f, "*frametransparent*yes#"));
  benchmark::DoNotOptimize(screen::FlagSet(f, "*cornertransparent*yes#"));
  for (int n = 1; n <= 50; ++n) {
    const std::string p = "*picture" + N(n);
    value(f, p + "*name*");
    place(f, p);
    benchmark::DoNotOptimize(screen::FlagSet(f, p + "transparent*yes# "));
    benchmark::DoNotOptimize(screen::FlagSet(f, p + "visible*no# "));
  }
  for (int n = 1; n <= 30; ++n) {
    const std::string s = "*shape" + N(n);
    value(f, s + "*form*");
    place(f, s);
    value(f, s + "color*");
    value(f, s + "pencolor*");
    benchmark::DoNotOptimize(screen::FlagSet(f, s + "visible*no# "));
  }
  benchmark::DoNotOptimize(r.ReadSize(f, "*videoscreen", "*width", kClientW));
  benchmark::DoNotOptimize(r.ReadSize(f, "*videoscreen", "*height", kClientW));
  benchmark::DoNotOptimize(r.ReadPlace(f, "*videoscreen", "*top", kClientH, 10));
  benchmark::DoNotOptimize(r.ReadPlace(f, "*videoscreen", "*left", kClientW, 10));
  benchmark::DoNotOptimize(screen::FlagSet(f, "*videoscreenvisible*no#"));
  for (int n = 1; n <= 30; ++n) {
    const std::string b = "*button" + N(n);
    value(bf, b + "*name*");
    value(bf, b + "*pressedname*");
    place(bf, b);
    benchmark::DoNotOptimize(screen::FlagSet(bf, b + "transparent*yes# "));
    benchmark::DoNotOptimize(screen::FlagSet(bf, b + "visible*no# "));
  }
  return reads + 5 + 3 * 2 + 2 + 50 * 2 + 30 + 8 + 1 + 30 * 2;
}

// The controls of the same build, with their pictures loaded, without any
// description lookup.
void ControlsOnly(TestHost& host) {
  vcl::TForm& form = host.Form1();
  const std::string tf = host.TaskFolder;
  // With measure set the file is loaded twice, first into the host's shared ImageServant and then
  // into the new control. Of the 154 images made below 87 are measured, so the function does 154 +
  // 87 = 241 picture loads. The controls get the form as owner and are not deleted here; callers
  // run FreeScreen after each pass so that they don't pile up.
  auto image = [&](const std::string& file, int l, int t, int w, int h, bool measure) {
    if (measure) {
      host.ImageServant().SetAutoSize(true);
      host.ImageServant().Picture().LoadFromFile(tf + file);
    }
    auto* img = new vcl::TImage(&form);
    img->SetParent(&form);
    img->SetStretch(true);
    img->SetBounds(l, t, w, h);
    img->Picture().LoadFromFile(tf + file);
  };
  image("fon.bmp", 0, 0, 200, 200, true);
  // Tiles of 200 pixels over 1000 x 700: 1000 / 200 + 1 = 6 columns and 700 / 200 + 1 = 4 rows,
  // hence 24. The call before this one stands for the measured picture, so the tiles skip the
  // second load.
  for (int k = 0; k < 24; ++k) image("fon.bmp", (k % 6) * 200, (k / 6) * 200, 200, 200, false);
  image("bigfon.bmp", 1, 1, kClientW - 2, kClientH - 2, false);
  image("ramkahor.bmp", 0, 0, 1, 1, true);
  image("ramkavert.bmp", 0, 0, 1, 1, true);
  // A horizontal frame picture of 100 x 20 scaled to a height of 16 is 80 wide, and 1000 / 80 + 1
  // gives 13 pieces, taken twice for two edges.
  for (int k = 0; k < 2 * 13; ++k) image("ramkahor.bmp", k * 80, 0, 80, 16, false);
  for (int k = 0; k < 2 * 8; ++k) image("ramkavert.bmp", 0, k * 90, 16, 90, false);
  // i + 1 is the picture's number in the description, so the files are used in the same order. The
  // width is 1000 / 20 = 50, and 64 x 48 scaled to that width is 37.5 high, rounded to 38.
  for (int i = 0; i < 50; ++i) image("pic" + N((i + 1) % 10) + ".png", i * 17 % 900, i * 14, 50, 38, true);
  for (int i = 0; i < 4; ++i) image("cornerupleft.bmp", 0, 0, 35, 35, true);
  for (int i = 0; i < 30; ++i) {
    auto* s = new vcl::TShape(&form);
    s->SetParent(&form);
    s->SetShape(vcl::TShapeType::stCircle);
    s->SetBounds(i * 33, 400 + i, 30, 30);
    // The colours are converted from text for every shape because the description holds them as
    // text; that conversion thus counts as control creation, not as lookup.
    s->Brush().SetColor(vcl::StringToColor("clRed"));
    s->Pen().SetColor(vcl::StringToColor("$00112233"));
  }
  for (int i = 0; i < 30; ++i) image("btn.bmp", i * 33, 600, 60, 23, true);
}

// Runs work the given number of times and returns the median in seconds. Only work lies between
// the two clock readings; between runs after the second one, so clean-up costs nothing in the
// result. With 9 runs the value at index 4 is the fifth smallest; an even count takes the upper of
// the two middle values. runs must be at least 1, as an empty list has no middle element.
double Seconds(const std::function<void()>& work, const std::function<void()>& between, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    const auto t1 = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double>(t1 - t0).count());
    between();
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void FullBuild(TestHost& host) {
  const screen::BuildSnapshot snapshot;
  screen::BuildMainScreen(host);
  screen::BuildButtons(host);
}

// Host and task files are made once, outside the loop, so writing them is not timed. FreeScreen
// returns the form to an empty state for the next pass, with the timer paused so that only
// building is measured.
void BM_FullBuild(benchmark::State& state, Flavour flavour) {
  TestHost host(flavour, kClientW, kClientH);
  MakeTask(host.Task());
  for (auto _ : state) {
    FullBuild(host);
    state.PauseTiming();
    host.FreeScreen();
    state.ResumeTiming();
  }
}
void BM_Lookups(benchmark::State& state, Flavour flavour) {
  TestHost host(flavour, kClientW, kClientH);
  MakeTask(host.Task());
  // Nothing is created on the form here, so there is nothing to free between passes.
  for (auto _ : state) LookupsOnly(host);
}
void BM_Controls(benchmark::State& state) {
  TestHost host(Flavour::Player, kClientW, kClientH);
  MakeTask(host.Task());
  for (auto _ : state) {
    ControlsOnly(host);
    state.PauseTiming();
    host.FreeScreen();
    state.ResumeTiming();
  }
}
// The whole main screen of the task that fills every limit (full_task.h:
// also 50 text blocks of 25 lines, 10 lists of 25 items, 100 text windows),
// on a client area of the size of a maximised window on a 1280x1024 screen.
constexpr int kFullW = 1280, kFullH = 1024;

struct FullPhases {
  double background = 0, lists = 0, texts = 0, textWindows = 0, buttons = 0;
  double TextsAndLists() const { return lists + texts; }
  double Total() const { return background + lists + texts + textWindows + buttons; }
};

// One build, as the player's first activation makes it.
FullPhases FullMainScreen(TestHost& host) {
  const screen::BuildSnapshot snapshot;
  FullPhases p;
  auto timed = [](double& into, const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    into = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  timed(p.background, [&] { screen::BuildMainScreen(host); });
  // As BuildTextsAndLists makes them, timed apart: the lists first.
  timed(p.lists, [&] { screen::BuildLists(host); });
  timed(p.texts, [&] { screen::BuildTexts(host); });
  timed(p.textWindows, [&] { screen::BuildTextWindows(host); });
  timed(p.buttons, [&] { screen::BuildButtons(host); });
  return p;
}

void BM_FullMainScreen(benchmark::State& state, Flavour flavour) {
  TestHost host(flavour, kFullW, kFullH);
  benchtask::WriteFullTask(host.Task().Path(), false);
  for (auto _ : state) {
    FullMainScreen(host);
    state.PauseTiming();
    host.FreeScreen();
    state.ResumeTiming();
  }
}

BENCHMARK_CAPTURE(BM_FullMainScreen, designer, Flavour::Designer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullMainScreen, player, Flavour::Player)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullBuild, designer, Flavour::Designer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullBuild, player, Flavour::Player)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookups, designer, Flavour::Designer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookups, player, Flavour::Player)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Controls)->Unit(benchmark::kMillisecond);

// The background tiles alone on a 1920 x 1080 client area, by tile size: one
// control per tile up to screen::kMaxTileControls tiles, one tiling control
// for smaller pictures (1 x 1 would be two million tiles).
void BM_FonTiles(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  TestHost host(Flavour::Player, 1920, 1080);
  host.Task().Picture("fon.bmp", side, side, QColor(200, 200, 255));
  host.Task().Write("allbackpictures.txt", {"*fon*name*fon.bmp#"});
  screen::MeasureReader reader(screen::KeyCase::Exact);
  // The build description is prepared once before the loop, so the figure covers the making of
  // tiles and not the reading of the task.
  const screen::ScreenBuild b = screen::MainScreenBuild(host, reader);
  for (auto _ : state) {
    screen::BuildFonTiles(b);
    state.PauseTiming();
    // Only the tiles are removed, and the table is emptied after them, so the next pass starts
    // without entries that point to deleted controls.
    for (auto& tile : host.Tables().FonTiles) delete tile.get();
    host.Tables().FonTiles.clear();
    state.ResumeTiming();
  }
  // Worked out from the tile size, not counted on the form. A side of 64 gives (1920 / 64 + 1) *
  // (1080 / 64 + 1) = 31 * 17 = 527 tiles, a side of 1 gives 1921 * 1081 = 2076601; above the
  // limit the single tiling control is reported as 1.
  state.counters["controls"] = static_cast<double>((1920 / side + 1) * (1080 / side + 1) > screen::kMaxTileControls
                                                       ? 1
                                                       : (1920 / side + 1) * (1080 / side + 1));
}
BENCHMARK(BM_FonTiles)->Arg(1)->Arg(20)->Arg(24)->Arg(64)->Unit(benchmark::kMillisecond);

void Summary() {
  constexpr int runs = 9;
  double full[2], lookups[2], controls = 0;
  int reads = 0;
  for (int i = 0; i < 2; ++i) {
    TestHost host(i == 0 ? Flavour::Designer : Flavour::Player, kClientW, kClientH);
    MakeTask(host.Task());
    full[i] = Seconds([&] { FullBuild(host); }, [&] { host.FreeScreen(); }, runs);
    lookups[i] = Seconds([&] { reads = LookupsOnly(host); }, [] {}, runs);
    if (i == 1) controls = Seconds([&] { ControlsOnly(host); }, [&] { host.FreeScreen(); }, runs);
  }
  std::printf("\nsummary (median of %d runs)\n", runs);
  std::printf("  whole build   designer %8.2f ms   player %8.2f ms\n", full[0] * 1e3, full[1] * 1e3);
  std::printf("  lookups only  designer %8.2f ms   player %8.2f ms\n", lookups[0] * 1e3, lookups[1] * 1e3);
  std::printf("  about %d lookups: designer %.2f us, player %.2f us each\n", reads, lookups[0] * 1e6 / reads,
              lookups[1] * 1e6 / reads);
  std::printf("  controls and picture loading only     %8.2f ms\n", controls * 1e3);
  std::printf("  designer lookups / control creation   %8.2f  (target below 0.5)\n", lookups[0] / controls);
  std::printf("  whole build, slower program           %8.2f ms  (target well under 1000 ms)\n",
              std::max(full[0], full[1]) * 1e3);

  // The full main screen, phase by phase (median of the runs by total).
  std::printf("\nfull main screen, %dx%d client area (median of %d runs)\n", kFullW, kFullH, runs);
  std::printf("  %-9s %10s %12s %12s %10s %10s %11s\n", "", "total", "background", "texts+lists", "textwins",
              "buttons", "components");
  for (int i = 0; i < 2; ++i) {
    TestHost host(i == 0 ? Flavour::Designer : Flavour::Player, kFullW, kFullH);
    benchtask::WriteFullTask(host.Task().Path(), false);
    std::vector<FullPhases> all;
    int components = 0;
    for (int r = 0; r < runs; ++r) {
      all.push_back(FullMainScreen(host));
      components = host.Form1().ComponentCount();
      host.FreeScreen();
    }
    std::sort(all.begin(), all.end(), [](const FullPhases& a, const FullPhases& b) { return a.Total() < b.Total(); });
    const FullPhases& m = all[all.size() / 2];
    std::printf("  %-9s %7.1f ms %9.1f ms %9.1f ms %7.1f ms %7.1f ms %11d\n", i == 0 ? "designer" : "player",
                m.Total() * 1e3, m.background * 1e3, m.TextsAndLists() * 1e3, m.textWindows * 1e3, m.buttons * 1e3,
                components);
  }

  // The same screen with an eighth, a quarter, a half and all of every
  // limit's objects: a build that scales linearly doubles with the share.
  // Builds repeated in one process find their pictures decoded still while
  // the task has no more picture files than the picture cache keeps (48);
  // the whole task has 118, which every build decodes again, as a start does.
  // More runs than above: a small share's texts take well under a
  // millisecond, where one slow moment of the machine weighs much.
  const int scalingRuns = 3 * runs;
  std::printf("\nscaling of the player's build with the share of the limits (median of %d runs;\n"
              "texts (their blocks alone): a line at most 9/8 of its cost at 1/8, as 9 times the time for 8 times\n"
              "the lines;\n"
              "the whole task has more picture files than the picture cache keeps: each of its builds decodes them)\n",
              scalingRuns);
  std::printf("  %-6s %10s %10s %10s %10s %10s %11s %11s %s\n", "share", "total", "texts", "lists", "lookups",
              "labels", "text lines", "components", "total / 1/8");
  double eighth = 0, eighthTexts = 0;
  for (int eighths : {1, 2, 4, 8}) {
    TestHost host(Flavour::Player, kFullW, kFullH);
    benchtask::WriteFullTask(host.Task().Path(), false, "", eighths);
    std::vector<FullPhases> all;
    int components = 0;
    const double lookups0 = vcl::probe::TotalMs(vcl::probe::Phase::Lookups);
    const double labels0 = vcl::probe::TotalMs(vcl::probe::Phase::Labels);
    for (int r = 0; r < scalingRuns; ++r) {
      all.push_back(FullMainScreen(host));
      components = host.Form1().ComponentCount();
      host.FreeScreen();
    }
    const double lookups = (vcl::probe::TotalMs(vcl::probe::Phase::Lookups) - lookups0) / scalingRuns;
    const double labels = (vcl::probe::TotalMs(vcl::probe::Phase::Labels) - labels0) / scalingRuns;
    // The texts' and the lists' medians of their own: the run of median
    // total (whose pictures vary most) says little of them.
    auto median = [&](double FullPhases::*part) {
      std::vector<double> v;
      for (const FullPhases& p : all) v.push_back(p.*part);
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    };
    std::sort(all.begin(), all.end(), [](const FullPhases& a, const FullPhases& b) { return a.Total() < b.Total(); });
    FullPhases m = all[all.size() / 2];
    m.texts = median(&FullPhases::texts);
    m.lists = median(&FullPhases::lists);
    if (eighths == 1) eighth = m.Total(), eighthTexts = m.texts;
    const int lines = 25 * std::max(1, 50 * eighths / 8);
    const double lineRatio = lines / 150.0;
    std::printf("  1/%-4d %7.1f ms %7.2f ms %7.2f ms %7.1f ms %7.1f ms %10d %11d %6.2f (texts %.2f for %.2f times the"
                " lines: %.2f a line)\n",
                8 / eighths, m.Total() * 1e3, m.texts * 1e3, m.lists * 1e3, lookups, labels, lines, components,
                m.Total() / eighth, m.texts / eighthTexts, lineRatio, m.texts / eighthTexts / lineRatio);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A platform chosen by the user is kept. The variable must be set before Initialize, since Qt
  // picks its platform plug-in when the application object is created.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The time spent in lookups and label wrapping, for the scaling table.
  setenv("PELMORA_BENCH_FIRST_PAINT", "1", 1);
  vcl::Application->Initialize(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Summary();
  return 0;
}
