// The real Pelmora binary while a picture decodes or a pause sleeps: the
// window's close box ends it within a second, no helper it started outlives
// it by a second (also when it is killed), and the next start removes what a
// killed run left in the temporary folder and the task folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <utime.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "support/hostile_pictures.h"
#include "support/xserver.h"

// e2e_x11.cpp
bool SendCloseBox(const QString& display, unsigned long window);

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::kLoopingEps;

// A failed ASSERT returns from this function only, so the calling test records the failure but
// runs on. The file is flushed and closed when `f` goes out of scope, before a player started
// afterwards can read it.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The processes whose parent is `pid`, and theirs.
std::set<int> Descendants(int pid) {
  // The set starts with `pid` itself so that its direct children match on the first pass; it is
  // taken out again at the end. Passes repeat until one adds nothing, because a grandchild may be
  // listed before its parent: with 90 under 120 under `pid`, 90 is found only on the second pass
  // if it comes first.
  std::set<int> found{pid};
  bool more = true;
  while (more) {
    more = false;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      const std::string name = entry.path().filename();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      // A process may end between the listing and the read; it is skipped.
      if (!std::getline(stat, line)) continue;
      // The second field is the command name in brackets, which may itself hold spaces or
      // brackets. Reading from the last ')' keeps "57 (a) b) S 12" intact: state S, parent 12.
      const size_t close = line.rfind(')');
      if (close == std::string::npos) continue;
      char state = 0;
      int parent = 0;
      if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
      const int child = std::stoi(name);
      if (found.count(parent) && !found.count(child)) {
        found.insert(child);
        more = true;
      }
    }
  }
  found.erase(pid);
  return found;
}

// Still running: there, and not a zombie that no one has reaped.
int Running(const std::set<int>& pids) {
  // A pid whose stat file can't be read is gone and not counted. In "57 (sh) Z 1" the last ')' is
  // at index 6, so index 8 holds the state, here a zombie, which adds 0.
  int n = 0;
  for (int pid : pids) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const size_t close = line.rfind(')');
    n += close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
  }
  return n;
}

class ProgramEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no player starts without its
    // folders.
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(temp.isValid());
    ASSERT_TRUE(QDir().mkpath(Task()));
  }
  QString Task() const { return work.path() + "/data_Pelmora"; }
  void Screen(const QStringList& lines, const QString& file = "allbackpictures.txt") const {
    WriteFile(Task() + "/" + file, lines.join("\r\n").toLatin1() + "\r\n");
  }
  // Without a display, off screen; `untilFirstPaint`: it ends at its first
  // paint.
  void Start(const QString& display, bool untilFirstPaint = false) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (untilFirstPaint) env.insert("PELMORA_BENCH_FIRST_PAINT", "1");
    if (display.isEmpty()) {
      env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
      env.insert("DISPLAY", display);
      env.insert("QT_QPA_PLATFORM", "xcb");
    }
    // A temporary folder of its own for each test, so that whatever lies there afterwards came
    // from this test's players.
    env.insert("TMPDIR", temp.path());
    env.remove("XAUTHORITY");
    player.setProcessEnvironment(env);
    player.setWorkingDirectory(work.path());
    player.setProgram(QString(PELMORA_BINARY_DIR) + "/player/Pelmora");
    player.setProcessChannelMode(QProcess::ForwardedChannels);
    player.start();
    ASSERT_TRUE(player.waitForStarted(30000));
  }
  // Waits until the player runs a helper; the helpers seen.
  std::set<int> WaitForHelper() {
    // Returns the first non-empty snapshot, so helpers started later are not in it. After 30
    // seconds without one the set is empty, which the callers must check.
    const auto end = Clock::now() + 30s;
    std::set<int> helpers;
    while (helpers.empty() && Clock::now() < end) {
      helpers = Descendants(static_cast<int>(player.processId()));
      std::this_thread::sleep_for(20ms);
    }
    return helpers;
  }
  unsigned long Window(const QString& display) { return testsupport::XWindow(display, "^PELMORA$"); }
  bool Xdo(const QString& display, const QStringList& args) { return testsupport::XDo(display, args); }
  // From the close box to the end of the process.
  std::chrono::milliseconds CloseAndTime(const QString& display, unsigned long window) {
    // The wait is far longer than the second allowed, so a slow end is measured and not just cut
    // off. EXPECT is used because ASSERT can't stand in a function that returns a value.
    const auto start = Clock::now();
    EXPECT_TRUE(SendCloseBox(display, window));
    EXPECT_TRUE(player.waitForFinished(30000));
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  }
  void TearDown() override {
    // Also runs after an ASSERT has left the test early, when the player may still be going.
    if (player.state() != QProcess::NotRunning) {
      player.kill();
      player.waitForFinished(5000);
    }
  }

  // Members are destroyed in reverse order: the process object goes before the folders it worked
  // in are removed.
  QTemporaryDir work, temp;
  QProcess player;
};

enum class During { Metafile, LoopingEps, Pause };

class CloseBox : public ProgramEnd, public ::testing::WithParamInterface<During> {};

TEST_P(CloseBox, EndsTheProgramWithinASecondAndLeavesNoHelper) {
  testsupport::XServer x;
  ASSERT_TRUE(x.Ok());
  QImage button(100, 60, QImage::Format_RGB32);
  button.fill(Qt::green);
  ASSERT_TRUE(button.save(Task() + "/b.png"));
  // The task's files must be in place before Start, as the player builds its screen from them.
  switch (GetParam()) {
    case During::Metafile:
      WriteFile(Task() + "/slow.wmf", testsupport::FullCanvasWmf(5000, 10));
      Screen({"*picture1*name*slow.wmf#"});
      break;
    case During::LoopingEps:
      WriteFile(Task() + "/loop.eps", kLoopingEps);
      Screen({"*picture1*name*loop.eps#"});
      break;
    case During::Pause:
      Screen({"*button1*name*b.png# *button1*leftinpixels*100# *button1*topinpixels*100#",
              "*button1*click*#pause 99999999^"},
             "allbuttons.txt");
      break;
  }
  Start(x.Display());
  const unsigned long window = Window(x.Display());
  ASSERT_NE(window, 0u);
  // Stays empty for the pause, which waits for no helper; the count of running helpers is then 0
  // in any case.
  std::set<int> helpers;
  if (GetParam() == During::Pause) {
    // The middle of the button: 100 + 100 / 2 = 150 across and 100 + 60 / 2 = 130 down.
    ASSERT_TRUE(Xdo(x.Display(), {"mousemove", "--sync", "150", "130"}));
    ASSERT_TRUE(Xdo(x.Display(), {"click", "1"}));
    std::this_thread::sleep_for(500ms);  // asleep by now
  } else {
    helpers = WaitForHelper();
    ASSERT_FALSE(helpers.empty());
    std::this_thread::sleep_for(300ms);
  }
  const auto took = CloseAndTime(x.Display(), window);
  EXPECT_LE(took.count(), 1000);
  // Tells an ordinary exit from a crash; the exit code is not looked at.
  EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(Running(helpers), 0);
  // Its temporary folders went with it.
  EXPECT_TRUE(QDir(temp.path()).entryList({"pelmora-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(During, CloseBox, ::testing::Values(During::Metafile, During::LoopingEps, During::Pause),
                         [](const ::testing::TestParamInfo<During>& info) {
                           return info.param == During::Metafile     ? std::string("Metafile")
                                  : info.param == During::LoopingEps ? std::string("LoopingEps")
                                                                     : std::string("Pause");
                         });

// Sets both times ten minutes back; works on files and folders alike.
void MakeOld(const std::string& path) {
  struct utimbuf old{};
  old.actime = old.modtime = ::time(nullptr) - 600;
  ::utime(path.c_str(), &old);
}

TEST_F(ProgramEnd, AKilledProgramsHelpersDieAndTheNextStartRemovesWhatItLeft) {
  WriteFile(Task() + "/loop.eps", kLoopingEps);
  Screen({"*picture1*name*loop.eps#"});
  Start(QString());
  // Taken before the kill: once the player is dead its orphans get another parent, and Descendants
  // would no longer find them.
  const std::set<int> helpers = WaitForHelper();
  ASSERT_FALSE(helpers.empty());
  ::kill(static_cast<pid_t>(player.processId()), SIGKILL);
  ASSERT_TRUE(player.waitForFinished(5000));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(Running(helpers), 0);

  // What it left: its helper's folder, and a write it did not finish in the
  // task folder. Old enough not to be a run still going, they go at the
  // next start; what is not ours, or young, stays.
  const QStringList left = QDir(temp.path()).entryList({"pelmora-*"}, QDir::Dirs);
  // Exactly one, since `left.front()` below stands for all that was left.
  ASSERT_EQ(left.size(), 1);
  const std::string folder = (temp.path() + "/" + left.front()).toStdString();
  MakeOld(folder);
  // The first two names have the same form and differ only in age, so age alone decides between
  // them. The folder "pelmora-pictures" is made old as well, so only its name can keep it.
  const std::string unfinished = (Task() + "/.pelmora-Ab3dE9.tmp").toStdString();
  const std::string young = (Task() + "/.pelmora-Zz9zZ9.tmp").toStdString();
  const std::string foreign = (temp.path() + "/pelmora-pictures").toStdString();
  WriteFile(QString::fromStdString(unfinished), "half");
  WriteFile(QString::fromStdString(young), "half");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(foreign)));
  // Must follow the writing, which would set the time to now again.
  MakeOld(unfinished);
  MakeOld(foreign);
  // Without the picture the second start has no endless decoding to do and can reach its first
  // paint.
  std::filesystem::remove(Task().toStdString() + "/loop.eps");
  std::filesystem::remove(Task().toStdString() + "/allbackpictures.txt");

  // Ends by itself at the first paint, so the wait below needs no close box.
  Start(QString(), true);
  ASSERT_TRUE(player.waitForFinished(30000));
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_FALSE(std::filesystem::exists(unfinished));
  EXPECT_TRUE(std::filesystem::exists(young));
  EXPECT_TRUE(std::filesystem::exists(foreign));
}

}  // namespace
