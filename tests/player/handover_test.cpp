// Hand-over to another program: "startprogram" closes the main window, whose
// close opens the program in its own folder; the rest of the click still runs
// and then the player ends.
#include <QTimer>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "player_fixture.h"

namespace {

namespace fs = std::filesystem;
using playertest::PlayerTest;
using playertest::WaitFor;

// A small program that writes its working directory into "started.txt" there.
void WriteProgram(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\npwd -P > started.txt\n";
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

// The working directory the program wrote, once it has run.
std::string StartedIn(const fs::path& folder) {
  const fs::path file = folder / "started.txt";
  if (!WaitFor([&] {
        std::ifstream in(file);
        std::string line;
        return static_cast<bool>(std::getline(in, line));
      }))
    return "(never started)";
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

class HandOver : public PlayerTest {
 protected:
  void Scene(const std::vector<std::string>& clickLines) {
    Picture("b.bmp", 60, 40);
    Picture("p.bmp", 20, 20);
    Write("allbackpictures.txt", {"*picture1*name*p.bmp#*picture1*leftinpixels*20#*picture1*topinpixels*20#"
                                  "*picture1visible*no# "});
    std::vector<std::string> lines = {"*button1*name*b.bmp#*button1*leftinpixels*300#*button1*topinpixels*100#"};
    lines.insert(lines.end(), clickLines.begin(), clickLines.end());
    Write("allbuttons.txt", lines);
    Start();
    ASSERT_NE(Button(1), nullptr);
  }
};

TEST_F(HandOver, FullPathOpensTheProgramInItsFolderAndTheClickGoesOn) {
  const fs::path program = fs::path(scratch.Path()) / "my tools" / "run me.sh";
  WriteProgram(program);
  Scene({"*button1*click*#startprogram " + program.string() + "^", "*button1*click*picture1#visible^"});
  Click(Button(1));
  EXPECT_EQ(StartedIn(program.parent_path()), fs::canonical(program.parent_path()).string());
  EXPECT_TRUE(player::StartOnClose);
  EXPECT_EQ(player::StartProgramName, "run me.sh");
  EXPECT_EQ(player::StartProgramDir, program.parent_path().string() + "/");
  EXPECT_TRUE(Find("RIS0")->Visible());  // the rest of the click ran
  EXPECT_FALSE(form1->Visible());         // the main window was closed
  EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(HandOver, LeadingDotDotMeansTheStartFolderAndEachProgramOpens) {
  WriteProgram(fs::path(scratch.Path()) / "games" / "run.sh");
  WriteProgram(fs::path(scratch.Path()) / "more" / "two.sh");
  Scene({"*button1*click*#startprogram ..\\games\\run.sh^", "*button1*clickALLGOOD*#startprogram ..\\more\\two.sh^"});
  Click(Button(1));
  EXPECT_EQ(StartedIn(scratch / "games"), fs::canonical(scratch / "games").string());
  EXPECT_EQ(StartedIn(scratch / "more"), fs::canonical(scratch / "more").string());
  EXPECT_EQ(player::StartProgramName, "two.sh");
  EXPECT_EQ(player::StartProgramDir, player::WorkDir + "more\\");
}

TEST_F(HandOver, MissingProgramIsReportedAndThePlayerGoesOn) {
  Scene({"*button1*click*#startprogram ..\\nothere.sh^picture1&visible+"});
  Click(Button(1));
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"Can't find file  " + player::WorkDir + "nothere.sh"});
  EXPECT_FALSE(player::StartOnClose);
  EXPECT_TRUE(form1->Visible());
  EXPECT_TRUE(Find("RIS0")->Visible());
}

TEST_F(HandOver, ClosingTheWindowOtherwiseOpensNothing) {
  Scene({});
  form1->Close();
  EXPECT_FALSE(form1->Visible());
  EXPECT_FALSE(fs::exists(scratch / "started.txt"));
}

// The whole program, as it runs: the click that hands over opens the program,
// runs to its end (here: a victory, which writes the result file), and then
// the message loop ends and the program returns.
int PlayAndHandOver() {
  const fs::path dir = fs::temp_directory_path() / ("pelmora-handover-" + std::to_string(::getpid()));
  fs::create_directories(dir / "data_Quiz");
  fs::current_path(dir);
  WriteProgram(dir / "bin" / "next.sh");
  QImage img(60, 40, QImage::Format_RGB32);
  img.fill(Qt::red);
  img.save(QString::fromStdString((dir / "data_Quiz" / "b.bmp").string()));
  std::ofstream(dir / "data_Quiz" / "allbuttons.txt")
      << "*button1*name*b.bmp#*button1*leftinpixels*300#*button1*topinpixels*100#\r\n"
      << "*button1*click*#startprogram ..\\bin\\next.sh^\r\n*button1*clickALLGOOD*#victory^\r\n";

  QTimer::singleShot(30000, [] { std::_Exit(3); });  // never hang the test run
  QTimer::singleShot(0, [] {
    QWidget* w = player::Form1->Impl()->widget;
    if (!QTest::qWaitForWindowExposed(w)) std::_Exit(4);
    vcl::TControl* button = player::Form1->Tables().Buttons.at(0).get();
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {},
                      QPoint(button->Left() + button->Width() / 2, button->Top() + button->Height() / 2));
  });
  std::string argv0 = "/usr/games/Quiz";
  char* argv[] = {argv0.data(), nullptr};
  const int code = player::ProgramMain(1, argv);

  const bool started = StartedIn(dir / "bin") == fs::canonical(dir / "bin").string();
  std::ifstream result(dir / "mark for Quiz.txt", std::ios::binary);
  std::string mark((std::istreambuf_iterator<char>(result)), {});
  const bool windowsGone = player::Form1 == nullptr && player::Form2 == nullptr;
  fs::current_path("/");
  fs::remove_all(dir);
  return code == 0 && started && mark == "5\r\n" && windowsGone ? 0 : 1;
}

TEST(HandOverEndsThePlayer, AfterTheRestOfTheClick) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(PlayAndHandOver()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
