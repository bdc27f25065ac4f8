// "Renew" on the task that fills every limit of the main screen (full_task.h):
// the write-back of every cell of its rows with no edit (nothing is written),
// and with every object moved (every top and left cell in division form, so
// each of them rewrites its file). Printed beside the fill-in form's row
// set-up of the same task, whose cells are the ones written back.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/full_task.h"
#include "designer/tarnwick_buttonacts.h"
#include "designer/tarnwick_buttoncondtructor.h"
#include "designer/tarnwick_copydelete_form.h"
#include "designer/tarnwick_enterringtext.h"
#include "designer/tarnwick_error.h"
#include "designer/tarnwick_formular.h"
#include "designer/tarnwick_main.h"
#include "designer/tarnwick_rows.h"
#include "designer/tarnwick_writeback.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "screen/File_functions.h"
#include "screen/Stroki_functions.h"

namespace {

namespace fs = std::filesystem;

double MedianSeconds(int runs, const std::function<void()>& step) {
  std::vector<double> times;
  for (int r = 0; r < runs; ++r) {
    const auto start = std::chrono::steady_clock::now();
    step();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.path().extension() != ".txt") continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::Application->Initialize(argc, argv);
  vcl::SetModalResponder([](const vcl::ModalRecord& r) {
    if (r.form) r.form->Close();
  });

  std::string base = (fs::temp_directory_path() / "pelmora-bench-XXXXXX").string();
  if (!::mkdtemp(base.data())) return 1;
  const std::string folder = base + "/task/";
  fs::create_directories(folder);
  fs::create_directories(base + "/work");
  fs::current_path(base + "/work");  // where "timtim.tim" goes
  benchtask::WriteFullTask(folder, false);

  // The designer's windows on the task, the design screen left unbuilt: the
  // rows are what is measured here.
  designer::DesignState = designer::kInGame;
  auto* form1 = new designer::TForm1(nullptr);
  form1->SetWindowState(vcl::TWindowState::wsNormal);
  form1->SetBounds(0, 0, 1600, 900);
  form1->TaskFolder = folder;
  auto* form2 = new designer::TForm2(nullptr);
  std::vector<vcl::TComponent*> companions{new designer::TForm3(nullptr), new designer::TForm4(nullptr),
                                           new designer::TForm5(nullptr), new designer::TForm6(nullptr),
                                           new designer::TForm7(nullptr)};
  form2->Show();

  const std::string caption = designer::kEditingMain;
  // The first "Renew" of untouched rows inserts the items that no line held
  // yet (empty sizes, flags); from then on the task is as "Renew" leaves it.
  std::vector<designer::PropertyCell> cells = form2->PropertyCells();
  designer::WriteBackCells(folder, caption, cells);
  form2->RebuildRows();
  cells = form2->PropertyCells();
  const auto before = Snapshot(folder);

  constexpr int runs = 9;
  const double rows = MedianSeconds(runs, [&] { form2->RebuildRows(); });
  cells = form2->PropertyCells();
  // The rows alone, without their controls: what the form draws.
  const designer::RowSource source{folder, caption, form2->FillInFormSize.Width, form1->ClientWidth()};
  const double rowsOnly = MedianSeconds(runs, [&] { designer::BuildScreenRows(source); });
  std::vector<designer::PropertyCell> given = designer::PropertyCellsOf(designer::BuildScreenRows(source));
  bool same = given.size() == cells.size();
  for (std::size_t i = 0; same && i < given.size(); ++i)
    same = given[i].name == cells[i].name && given[i].text == cells[i].text;
  // Inside one build's snapshot, as "Renew" runs it.
  const double noEdit = MedianSeconds(runs, [&] {
    std::vector<designer::PropertyCell> c = cells;
    const screen::BuildSnapshot snapshot;
    designer::WriteBackCells(folder, caption, c);
  });
  const bool untouched = Snapshot(folder) == before;

  int moves = 0;
  int round = 0;
  const double moved = MedianSeconds(3, [&] {
    // Each round moves every object to another place than the round before.
    std::vector<designer::PropertyCell> c = cells;
    const std::string hundredths = std::to_string(30 + round++ % 2);
    moves = 0;
    for (designer::PropertyCell& cell : c) {
      const std::string p = screen::TextAfter(cell.name, "_");
      if (p == "top" || p == "left") {
        cell.text = "/100*" + hundredths;
        ++moves;
      }
    }
    const screen::BuildSnapshot snapshot;
    designer::WriteBackCells(folder, caption, c);
  });

  std::printf("write-back of the full task: %zu cells, %d top and left cells (median)\n", cells.size(), moves);
  std::printf("  row set-up of the fill-in form                  %9.2f ms\n", rows * 1e3);
  std::printf("  the rows alone, without controls               %9.2f ms   the form's cells: %s\n", rowsOnly * 1e3,
              same ? "same" : "DIFFERENT");
  std::printf("  write-back, no edit                            %9.2f ms   nothing written: %s\n", noEdit * 1e3,
              untouched ? "yes" : "NO");
  std::printf("  write-back, every object moved                 %9.2f ms   (%.2f ms per rewrite)\n", moved * 1e3,
              moved * 1e3 / std::max(moves, 1));
  std::printf("  no edit / row set-up                           %9.2f   (target below 1)\n", noEdit / rows);
  std::printf("  every object moved / row set-up                %9.2f\n", moved / rows);

  for (auto it = companions.rbegin(); it != companions.rend(); ++it) vcl::FreeAndNil(*it);
  vcl::TComponent* f2 = form2;
  vcl::FreeAndNil(f2);
  vcl::TComponent* f1 = form1;
  vcl::FreeAndNil(f1);
  fs::current_path(fs::temp_directory_path());
  std::error_code ec;
  fs::remove_all(base, ec);
  return untouched ? 0 : 1;
}
