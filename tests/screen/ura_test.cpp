// The Ura screen: the switch from the main screen in the player, the build of
// a victory or loss screen in the designer, the result files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/classes.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"
#include "screen/Stroki_functions.h"
#include "screen/vostrel_serv_URA.h"
#include "screen/vostrel_serv_backpic.h"
#include "screen/vostrel_serv_edits.h"
#include "screen/vostrel_serv_knopki.h"
#include "screen/vostrel_serv_nadpisi.h"
#include "support/scratch_folder.h"
#include "support/test_host.h"
#include "support/write_fault.h"

namespace {

using screen::Flavour;
using testsupport::TestHost;

// A player host that knows which clicks are running, as the player does.
class ClicksHost : public TestHost {
 public:
  using TestHost::TestHost;
  // Only addresses are compared, so the control behind an entry in the set is never touched here.
  bool ClickRunning(const vcl::TControl& control) const override { return running.count(&control) > 0; }
  // Filled by the tests by hand before a switch. It starts empty, which means that no click is
  // running apart from the control handed to ShowUraScreen.
  std::set<const vcl::TControl*> running;
};

template <class T>
int Alive(const screen::Table<T>& table) {
  // Counts the slots that still hold a control. This can be less than the table's size, because a
  // slot stays in place when its control is freed or was never made.
  int n = 0;
  for (const auto& ref : table) n += ref ? 1 : 0;
  return n;
}

// A main screen of every kind: pictures, a shape, a text block of three
// lines, a list, a text window and two buttons.
void WriteMainScreen(const testsupport::TaskDir& task) {
  task.Picture("p.bmp", 40, 30);
  task.Picture("b.bmp", 20, 10);
  task.Write("allbackpictures.txt", {"*screencolor*clGreen#", "*picture1*name*p.bmp#", "*picture2*name*p.bmp#",
                                     "*shape1*form*circle# *shape1*widthinpixels*10#"});
  task.Write("allbacktexts.txt", {"*text1*string1*a# *text1*string2*b# *text1*string3*c#", "*list1*string1*x#"});
  task.Write("alltextwindows.txt", {"*textwindow1*text*t#"});
  task.Write("allbuttons.txt", {"*button1*name*b.bmp#", "*button2*name*b.bmp#"});
}

// Puts at least one control into every main screen table, so that the tests can tell which ones a
// switch empties.
void BuildMain(TestHost& host) {
  screen::BuildMainScreen(host);
  screen::BuildTextsAndLists(host);
  screen::BuildTextWindows(host);
  screen::BuildButtons(host);
}

// Button 1 uses b.bmp, which is not written here: it comes from WriteMainScreen, or the caller has
// to write it. The pictures start at number 2 on purpose, which leaves the first slot of the
// picture table empty.
void WriteVictoryScreen(const testsupport::TaskDir& task) {
  task.Picture("u.bmp", 50, 50);
  task.Write("victorypictures.txt", {"*screencolor*clYellow#", "*picture2*name*u.bmp#", "*button1*name*b.bmp#"});
  task.Write("victorytexts.txt", {"*text1*string1*You won#"});
}

// A player with its main screen already built, working in an empty folder of its own. Each test
// starts at the moment just before a click ends the task.
class UraSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The result file is written to the current folder and not to the task folder, so the scratch
    // folder must be entered before any switch.
    cwd.EnterAsCurrentDir();
    host.PlayerExeName = "Pelmora.exe";
    WriteMainScreen(host.Task());
    WriteVictoryScreen(host.Task());
    BuildMain(host);
    // Without these checks, a main screen that failed to build would make the later counts of zero
    // pass for the wrong reason.
    ASSERT_EQ(Alive(host.Tables().Buttons), 2);
    ASSERT_EQ(Alive(host.Tables().Shapes), 1);
  }
  // Declared before the host and therefore destroyed after it, so the folder outlives everything
  // the host does.
  ScratchFolder cwd;
  ClicksHost host{Flavour::Player};
};

TEST_F(UraSwitch, TablesReachOnlyTheUraScreenAndTheKeptButton) {
  // A TRef turns empty when its control is freed, so it can be asked after the switch whether the
  // button survived. A plain pointer could not tell.
  vcl::TRef<vcl::TImage> clicked = host.Tables().Buttons[0];
  // In the player this flag chooses both the files of the new screen and the result: victory files
  // and 5 when true, loss files and 2 when false.
  host.Victory = true;
  screen::ShowUraScreen(host, clicked.get());

  const auto& t = host.Tables();
  EXPECT_EQ(Alive(t.Shapes), 0);
  EXPECT_EQ(Alive(t.Lists), 0);
  EXPECT_EQ(Alive(t.TextWindows), 0);
  // The names are looked up too, as an empty table slot alone would not prove that the control has
  // left the form.
  EXPECT_EQ(host.Find("SHAP0"), nullptr);
  EXPECT_EQ(host.Find("LIST0"), nullptr);
  EXPECT_EQ(host.Find("TW0"), nullptr);
  EXPECT_EQ(host.Find("Nazhimalka2"), nullptr);

  // The clicked button is kept, hidden, under its name and in its place.
  ASSERT_TRUE(clicked);
  EXPECT_FALSE(clicked->Visible());
  EXPECT_EQ(clicked->Name(), "Nazhimalka1");
  EXPECT_EQ(Alive(t.Buttons), 1);
  EXPECT_EQ(t.Buttons[0], clicked);

  // Pictures and texts: the Ura screen's, under Ura names.
  ASSERT_EQ(t.Pictures.size(), 2u);
  // The victory file has only picture 2, so slot 0 is empty and the picture in slot 1 takes its
  // name from the index, uraRIS1. The main screen's picture 1 must not linger in slot 0.
  EXPECT_FALSE(t.Pictures[0]);
  ASSERT_TRUE(t.Pictures[1]);
  EXPECT_EQ(t.Pictures[1]->Name(), "uraRIS1");
  ASSERT_EQ(t.TextLineLabels.size(), 1u);
  EXPECT_EQ(t.TextLineLabels[0]->Name(), "uraTLine0");
  EXPECT_EQ(t.TextLineLabels[0]->Caption(), "You won");
  // The map must be rebuilt along with the labels. The main screen's block had three lines; a
  // stale entry would point past the single label there is now.
  ASSERT_EQ(host.TextLabelMap.size(), 1u);
  EXPECT_EQ(host.TextLabelMap[0].FirstLabel, 0);
  EXPECT_EQ(host.TextLabelMap[0].LabelCount, 1);
  ASSERT_EQ(t.UraButtons.size(), 1u);
  EXPECT_EQ(t.UraButtons[0]->Name(), "URANazhimalka1");
  EXPECT_EQ(TestHost::HandlersOf(*t.UraButtons[0]), unsigned(TestHost::kClick));

  // The measuring image and label and the video window stay.
  EXPECT_NE(host.Find("ImageServant"), nullptr);
  EXPECT_NE(host.Find("LabelServant"), nullptr);
  EXPECT_NE(host.Find("VideoWindow1"), nullptr);
  EXPECT_NE(host.Find("FilterGraph1"), nullptr);

  EXPECT_EQ(host.Form1().Color(), vcl::clYellow);
  EXPECT_EQ(cwd.Read("mark for Pelmora.txt"), "5\r\n");
  EXPECT_TRUE(host.fileErrors.empty());
}

TEST_F(UraSwitch, VictoryThenLostRewritesTheResultFile) {
  vcl::TRef<vcl::TImage> clicked = host.Tables().Buttons[0];
  host.Victory = true;
  screen::ShowUraScreen(host, clicked.get());
  EXPECT_EQ(cwd.Read("mark for Pelmora.txt"), "5\r\n");

  // Later in the same click: lost, without any loss files.
  host.Victory = false;
  // The same button is passed again. The running set is empty in this test, so being the argument
  // is what keeps the button alive through both switches.
  screen::ShowUraScreen(host, clicked.get());
  EXPECT_EQ(cwd.Read("mark for Pelmora.txt"), "2\r\n");
  EXPECT_EQ(screen::UraPicturesFile(), host.TaskFolder + "lostpictures.txt");
  EXPECT_EQ(screen::UraTextsFile(), host.TaskFolder + "losttexts.txt");
  EXPECT_TRUE(clicked);
  // Without loss files the second switch still clears what the first one built, so nothing of the
  // victory screen remains.
  EXPECT_EQ(Alive(host.Tables().Pictures), 0);
  EXPECT_TRUE(host.Tables().TextLineLabels.empty());
  EXPECT_TRUE(host.TextLabelMap.empty());
  EXPECT_EQ(Alive(host.Tables().UraButtons), 0);
  // The player reports nothing and keeps the colour it had.
  EXPECT_TRUE(host.fileErrors.empty());
  EXPECT_EQ(host.Form1().Color(), vcl::clYellow);
}

TEST_F(UraSwitch, UraButtonThatRunsVictoryItself) {
  vcl::TRef<vcl::TImage> mainButton = host.Tables().Buttons[0];
  host.Victory = true;
  screen::ShowUraScreen(host, mainButton.get());
  vcl::TRef<vcl::TImage> first = host.Tables().UraButtons[0];
  ASSERT_TRUE(first);

  // Ura button 1 runs "victory": the new screen has a button 1 too.
  host.running = {first.get()};
  ASSERT_NO_THROW(screen::ShowUraScreen(host, first.get()));
  EXPECT_FALSE(mainButton);  // its click is over: freed
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->Visible());
  vcl::TRef<vcl::TImage> second = host.Tables().UraButtons[0];
  ASSERT_TRUE(second);
  // Two buttons numbered 1 exist at once: the kept, hidden one and its successor. The successor
  // gets the regular name, so the kept one has to give it up.
  EXPECT_NE(second.get(), first.get());
  EXPECT_EQ(second->Name(), "URANazhimalka1");
  // The kept button still tells the button handlers a Ura button 1.
  const std::string kept = first->Name();
  EXPECT_NE(kept.find("URANazhimalka"), std::string::npos);
  // The button number is what remains once both words are stripped from the name. A kept button's
  // new name may therefore only add text that this stripping removes, or its click would go on
  // under a wrong number.
  EXPECT_EQ(screen::ReplaceAll("URA", "", screen::ReplaceAll("Nazhimalka", "", kept)), "1");
  // Both rounds wrote their result, and the sound and video of neither ran.
  EXPECT_EQ(cwd.Read("mark for Pelmora.txt"), "5\r\n");

  // Once more from the new button while the first one's click still runs.
  host.running = {first.get(), second.get()};
  // This time two kept buttons and a third new one all stand for number 1. All three names must
  // differ, yet each kept one must still reduce to 1.
  ASSERT_NO_THROW(screen::ShowUraScreen(host, second.get()));
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(first->Name(), second->Name());
  for (const vcl::TRef<vcl::TImage>& b : {first, second}) {
    EXPECT_FALSE(b->Visible());
    EXPECT_EQ(screen::ReplaceAll("URA", "", screen::ReplaceAll("Nazhimalka", "", b->Name())), "1");
  }
  ASSERT_TRUE(host.Tables().UraButtons[0]);
  EXPECT_EQ(host.Tables().UraButtons[0]->Name(), "URANazhimalka1");
}

TEST_F(UraSwitch, NestedRunningClicksAreKeptHidden) {
  // Button 2's click paused; meanwhile button 1 was clicked and runs
  // "victory".
  vcl::TRef<vcl::TImage> outer = host.Tables().Buttons[1];
  vcl::TRef<vcl::TImage> inner = host.Tables().Buttons[0];
  // The outer button is not the argument of the switch, so only its entry in the running set
  // protects it. Freeing it would leave its paused click to resume on a destroyed control.
  host.running = {outer.get(), inner.get()};
  host.Victory = true;
  screen::ShowUraScreen(host, inner.get());
  ASSERT_TRUE(outer);
  ASSERT_TRUE(inner);
  EXPECT_FALSE(outer->Visible());
  EXPECT_FALSE(inner->Visible());
  EXPECT_EQ(outer->Name(), "Nazhimalka2");
  // Both kept buttons stay in their own slots, so the paused click can still find its button by
  // number.
  EXPECT_EQ(Alive(host.Tables().Buttons), 2);
  EXPECT_EQ(Alive(host.Tables().Shapes), 0);

  // When both clicks are over, the next switch frees them.
  host.running.clear();
  vcl::TRef<vcl::TImage> ura = host.Tables().UraButtons[0];
  host.Victory = false;
  // Neither main button is running or passed any more, so both are freed. The Ura button survives
  // because it is the argument, even though the set is empty.
  screen::ShowUraScreen(host, ura.get());
  EXPECT_FALSE(outer);
  EXPECT_FALSE(inner);
  EXPECT_TRUE(ura);
}

// A result file that cannot be written is reported with its name and the
// reason, and the Ura screen follows: the task can still be finished.
void ExpectReportedAndUraFollows(ClicksHost& host, const ScratchFolder& cwd, const std::string& reason) {
  std::vector<std::string> shown;
  // The responder stores into a local vector, so it is removed again below before this function
  // returns.
  vcl::SetModalResponder([&](const vcl::ModalRecord& r) { shown.push_back(r.text); });
  {
    // The scope makes writes in the folder fail with ENOSPC only for the full disk case. For
    // another reason it gets a path that is not this folder, and the failure has to come from what
    // the caller prepared. It ends before the checks on the disk begin.
    write_fault::Scope full(reason == "Disk full" ? cwd.Path() : std::string("\x01none"), ENOSPC);
    host.Victory = true;
    EXPECT_NO_THROW(screen::ShowUraScreen(host, host.Tables().Buttons[0].get()));
  }
  vcl::SetModalResponder(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("\"mark for Pelmora.txt\""), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find(reason), std::string::npos) << shown[0];
  EXPECT_EQ(Alive(host.Tables().Shapes), 0);
  // The clicked button is kept even when the result could not be written, so its slot can be used
  // here.
  EXPECT_FALSE(host.Tables().Buttons[0]->Visible());
  EXPECT_FALSE(host.Tables().UraButtons.empty());
  // Asks for a regular file, not for mere existence, because in one of the cases a folder of that
  // name is still there.
  EXPECT_FALSE(std::filesystem::is_regular_file(cwd / "mark for Pelmora.txt"));
}

TEST_F(UraSwitch, ResultFileThatCannotBeWrittenIsReportedAndTheUraScreenFollows) {
  // A folder under the result file's name makes the write fail without any simulated fault.
  std::filesystem::create_directory(cwd / "mark for Pelmora.txt");
  ExpectReportedAndUraFollows(host, cwd, "Access denied");
}

TEST_F(UraSwitch, ResultFileOnAFullDiskIsReportedAndTheUraScreenFollows) {
  ExpectReportedAndUraFollows(host, cwd, "Disk full");
  // The folder must be completely empty: neither a partly written result nor a temporary file may
  // stay behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cwd.Path()), std::filesystem::directory_iterator()), 0);
}

TEST_F(UraSwitch, ResultFileLinkIsReplacedAndAnOldResultSurvivesAFullDisk) {
  ScratchFolder elsewhere;
  elsewhere.Write("victim.txt", "precious");
  // The result name is a link to a file elsewhere. The switch has to put a new file in the link's
  // place; writing through the link would overwrite the other file's text.
  std::filesystem::create_symlink(elsewhere / "victim.txt", cwd / "mark for Pelmora.txt");
  host.Victory = true;
  screen::ShowUraScreen(host, host.Tables().Buttons[0].get());
  EXPECT_EQ(elsewhere.Read("victim.txt"), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(cwd / "mark for Pelmora.txt"));
  EXPECT_EQ(cwd.Read("mark for Pelmora.txt"), "5\r\n");

  // Answers the report of the failed write below, whose text is of no interest in this test.
  vcl::SetModalResponder([](const vcl::ModalRecord&) {});
  {
    write_fault::Scope full(cwd.Path(), ENOSPC);
    // A loss would write 2. As the write fails, finding 5 afterwards proves that the old file is
    // not emptied or removed before the new content is complete.
    host.Victory = false;
    screen::ShowUraScreen(host, nullptr);
  }
  vcl::SetModalResponder(nullptr);
  EXPECT_EQ(cwd.Read("mark for Pelmora.txt"), "5\r\n");  // the old result, not an empty file
  // One entry is the old result itself, so the failed attempt left no temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cwd.Path()), std::filesystem::directory_iterator()), 1);
}

TEST(UraResultFile, PlayerNames) {
  struct Case {
    std::string exe, file;
  };
  // The text .exe is removed wherever it stands, not just at the end, and only in lower case. So
  // game.exe.exe loses both, my.exer.exe becomes myr, and Pelmora.EXE keeps its ending.
  for (const Case& c : std::vector<Case>{{"Pelmora.exe", "mark for Pelmora.txt"},
                                         {"Pelmora", "mark for Pelmora.txt"},
                                         {"Pelmora.EXE", "mark for Pelmora.EXE.txt"},
                                         {"game.exe.exe", "mark for game.txt"},
                                         {"my.exer.exe", "mark for myr.txt"}})
    EXPECT_EQ(screen::PlayerResultFileName(c.exe), c.file) << c.exe;
}

TEST(UraDesigner, WithoutItsFilesShowsColourAndDefaultsAndWritesTim) {
  ScratchFolder cwd;
  cwd.EnterAsCurrentDir();
  struct Case {
    bool victory;
    std::string result;
    std::vector<std::string> reports;
  };
  // Unlike the player, the designer reports each file it cannot find, pictures first and then
  // texts. The choice comes as an argument here, not from the host's Victory flag.
  for (const Case& c : std::vector<Case>{{true, "5\r\n", {"victorypictures.txt", "victorytexts.txt"}},
                                         {false, "2\r\n", {"lostpictures.txt", "losttexts.txt"}}}) {
    // A new host per case, since the reports collect in fileErrors. The folder is shared, so the
    // second case also shows that tim.txt is rewritten.
    TestHost host(Flavour::Designer);
    host.Task().Picture("fon.bmp", 600, 400);
    host.Task().Picture("bigfon.bmp", 10, 10);
    // Red beforehand, so that clBtnFace afterwards proves the colour was reset. The player in the
    // same situation keeps its old colour.
    host.Form1().SetColor(vcl::clRed);
    screen::ShowUraScreen(host, c.victory ? screen::UraChoice::Victory : screen::UraChoice::Loss);
    EXPECT_EQ(cwd.Read("tim.txt"), c.result);
    EXPECT_EQ(host.fileErrors, c.reports);
    EXPECT_EQ(host.Form1().Color(), vcl::clBtnFace);
    EXPECT_NE(host.Find("uraBP0"), nullptr);
    EXPECT_NE(host.Find("uraFON"), nullptr);
    EXPECT_TRUE(host.Tables().Pictures.empty());
    EXPECT_TRUE(host.Tables().TextLineLabels.empty());
    EXPECT_TRUE(host.Tables().UraButtons.empty());
    EXPECT_TRUE(host.videoCalls.empty());
  }
}

TEST(UraDesigner, NamesHintsAndHandlersOfAVictoryScreen) {
  ScratchFolder cwd;
  cwd.EnterAsCurrentDir();
  TestHost host(Flavour::Designer);
  WriteVictoryScreen(host.Task());
  host.Task().Picture("b.bmp", 20, 10);
  // Replaces the text file just written by WriteVictoryScreen, to get a block of two lines
  // followed by a block of one.
  host.Task().Write("victorytexts.txt", {"*text1*string1*You# *text1*string2*won#", "*text2*string1*Again#"});
  screen::ShowUraScreen(host, screen::UraChoice::Victory);
  EXPECT_TRUE(host.fileErrors.empty());
  EXPECT_EQ(host.Form1().Color(), vcl::clYellow);
  ASSERT_EQ(host.Tables().Pictures.size(), 2u);
  vcl::TImage* picture = host.Tables().Pictures[1].get();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Name(), "picture2");
  EXPECT_EQ(picture->Hint(), " picture2 (u.bmp) ");
  ASSERT_EQ(host.Tables().TextLineLabels.size(), 3u);
  EXPECT_EQ(host.Tables().TextLineLabels[0]->Name(), "text1");
  // Labels are numbered through all blocks, so the only line of block 2 is the third label and is
  // named text3. Its hint carries the block, text2.
  EXPECT_EQ(host.Tables().TextLineLabels[2]->Name(), "text3");
  EXPECT_EQ(host.Tables().TextLineLabels[2]->Hint(), "text2");
  EXPECT_EQ(TestHost::HandlersOf(*host.Tables().TextLineLabels[0]),
            TestHost::DesignerHandlers(screen::ObjectKind::UraTextLine, true));
  // Only the first line of a block gets the full set of designer handlers; the lines after it
  // react to clicks alone.
  EXPECT_EQ(TestHost::HandlersOf(*host.Tables().TextLineLabels[1]), unsigned(TestHost::kClick));
  ASSERT_EQ(host.Tables().UraButtons.size(), 1u);
  EXPECT_EQ(host.Tables().UraButtons[0]->Name(), "URANazhimalka1");
  EXPECT_EQ(host.Tables().UraButtons[0]->Hint(), " URANazhimalka1 (b.bmp) ");
}

TEST(UraButtons, DesignerTenExactPlayerThirtyIgnoringCase) {
  for (Flavour flavour : {Flavour::Designer, Flavour::Player}) {
    ScratchFolder cwd;
    cwd.EnterAsCurrentDir();
    TestHost host(flavour);
    host.Task().Picture("b.bmp", 20, 10);
    host.Task().Write("victorypictures.txt",
                      {"*button1*name*b.bmp# *button10*name*b.bmp# *button11*name*b.bmp# *button30*name*b.bmp#",
                       "*button10Visible*no# ", "*button1visible*no# "});
    // Needed by the player only; the designer is told its choice in the call below.
    host.Victory = true;
    if (flavour == Flavour::Designer)
      screen::ShowUraScreen(host, screen::UraChoice::Victory);
    else
      screen::ShowUraScreen(host, static_cast<vcl::TControl*>(nullptr));
    const auto& ura = host.Tables().UraButtons;
    const bool designer = flavour == Flavour::Designer;
    // Each flavour looks up to its own highest number, so the designer finds buttons 1 and 10 in
    // ten slots, and the player also finds 11 and 30 in thirty slots.
    ASSERT_EQ(ura.size(), designer ? 10u : 30u);
    EXPECT_EQ(Alive(ura), designer ? 2 : 4);
    EXPECT_FALSE(ura[0]->Visible());
    // A flag word in another case: counted exactly by the designer only.
    EXPECT_EQ(ura[9]->Visible(), designer);
    if (!designer) {
      EXPECT_EQ(ura[10]->Name(), "URANazhimalka11");
      EXPECT_EQ(ura[29]->Name(), "URANazhimalka30");
    }
    EXPECT_TRUE(host.Tables().Buttons.empty());
  }
}

TEST(UraVideo, GeometryWithoutDefaults) {
  struct Case {
    std::string keys;
    int width, height, top, left;
  };
  // The client area is 1280 by 960. A quarter of the height is 240 and a quarter of the width is
  // 320. Centred, a height of 100 gives top (960 - 100) / 2 = 430, and a width of 200 gives left
  // (1280 - 200) / 2 = 540. Whatever has no item stays 0.
  const std::vector<Case> cases = {
      {"", 0, 0, 0, 0},
      // The height in division counts against the client height here.
      {"*videoscreen*heightindivision*4#1#", 0, 240, 0, 0},
      {"*videoscreen*widthindivision*4#1# *videoscreen*heightinpixels*100# *videoscreen*topindivision*#center#",
       320, 100, 430, 0},
      {"*videoscreen*widthinpixels*200# *videoscreen*leftindivision*#center# *videoscreen*topinpixels*9#", 200, 0,
       9, 540},
  };
  for (Flavour flavour : {Flavour::Designer, Flavour::Player}) {
    for (const Case& c : cases) {
      ScratchFolder cwd;
      cwd.EnterAsCurrentDir();
      TestHost host(flavour, 1280, 960);
      // The content does not matter, because the host records the video call and its geometry for
      // the checks below.
      host.Task().WriteRaw("v.avi", "not really a video");
      host.Task().Write("victorypictures.txt", {"*video*v.avi#", c.keys});
      host.Victory = true;
      if (flavour == Flavour::Designer)
        screen::ShowUraScreen(host, screen::UraChoice::Victory);
      else
        screen::ShowUraScreen(host, static_cast<vcl::TControl*>(nullptr));
      ASSERT_EQ(host.videoCalls.size(), 1u) << c.keys;
      const TestHost::VideoCall& v = host.videoCalls[0];
      EXPECT_EQ(v.fileName, host.TaskFolder + "v.avi");
      EXPECT_EQ(v.width, c.width) << c.keys;
      EXPECT_EQ(v.height, c.height) << c.keys;
      EXPECT_EQ(v.top, c.top) << c.keys;
      EXPECT_EQ(v.left, c.left) << c.keys;
    }
  }
}

TEST(UraVideo, PlayerStopsTheMainScreensVideoFirst) {
  ScratchFolder cwd;
  cwd.EnterAsCurrentDir();
  TestHost host(Flavour::Player);
  host.PlayerExeName = "Pelmora.exe";
  // Shown beforehand, so that finding it hidden afterwards proves the switch did it. There are no
  // loss files and no clicked button here, so stopping the video and writing the result must
  // depend on neither.
  host.VideoWindow1().SetVisible(true);
  host.Victory = false;
  screen::ShowUraScreen(host, static_cast<vcl::TControl*>(nullptr));
  EXPECT_FALSE(host.VideoWindow1().Visible());
  EXPECT_FALSE(host.FilterGraph1().Active());
  EXPECT_EQ(cwd.Read("mark for Pelmora.txt"), "2\r\n");
}

}  // namespace
