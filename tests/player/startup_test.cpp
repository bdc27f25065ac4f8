// Start-up: the task folder named after the program file, the missing task
// folder, the one build of the main screen, and the error window.
#include <string>
#include <vector>

#include "platform/files.h"
#include "player_fixture.h"

namespace {

using playertest::ExeNameScope;
using playertest::Halted;
using playertest::PlayerTest;

struct NameCase {
  const char* exePath;
  const char* fileName;
  const char* folder;  // after WorkDir
};

TEST(TaskFolderName, FollowsTheProgramFileName) {
  const NameCase cases[] = {
      {"/usr/local/bin/Quiz", "Quiz", "data_Quiz/"},
      {"C:\\Tasks\\bin\\Quiz.exe", "Quiz.exe", "data_Quiz/"},
      {"/opt/x\\y/Quiz.exe", "Quiz.exe", "data_Quiz/"},
      {"PELMORA.EXE", "PELMORA.EXE", "data_PELMORA.EXE/"},
      {"./a.exe.exe", "a.exe.exe", "data_a/"},
      {"a.e.exexe", "a.e.exexe", "data_a/"},  // removing one ".exe" forms the next
      {"Pelmora", "Pelmora", "data_Pelmora/"},
      {"", "", "data_/"},
  };
  for (const NameCase& c : cases) {
    const std::string name = screen::PlayerFileName(c.exePath);
    EXPECT_EQ(name, c.fileName) << c.exePath;
    EXPECT_EQ(screen::TaskFolderFor("/home/u/Tasks/", name), std::string("/home/u/Tasks/") + c.folder) << c.exePath;
  }
  // At the root the current directory already ends in its separator.
  EXPECT_EQ(screen::TaskFolderFor("//", "Quiz"), "//data_Quiz/");
}

TEST_F(PlayerTest, CopyUnderAnotherNamePlaysItsOwnFolder) {
  Picture("b.bmp", 40, 30);
  Write("allbuttons.txt", {"*button1*name*b.bmp#*button1*leftinpixels*50#*button1*topinpixels*60#"});
  Start();
  EXPECT_EQ(player::WorkDir, vcl::GetCurrentDir() + "/");
  EXPECT_EQ(form1->PlayerExeName, "Quiz");
  EXPECT_EQ(form1->TaskFolder, player::WorkDir + "data_Quiz/");
  ASSERT_NE(Button(1), nullptr);
  EXPECT_EQ(Button(1)->Left(), 50);
  EXPECT_TRUE(ErrorTexts().empty());
  EXPECT_EQ(form1->Caption(), "PELMORA");
  EXPECT_EQ(form1->WindowState(), vcl::TWindowState::wsMaximized);
}

TEST_F(PlayerTest, MainWindowAndItsMembers) {
  form1 = new player::TForm1(nullptr);
  EXPECT_EQ(player::Form1, form1);
  EXPECT_EQ(form1->Caption(), "PELMORA");
  EXPECT_EQ(form1->Color(), vcl::clBtnFace);
  EXPECT_EQ(form1->Font().Name(), "Arial");
  EXPECT_EQ(form1->Font().Height(), -14);
  vcl::TImage& image = form1->ImageServant();
  EXPECT_FALSE(image.Visible());
  EXPECT_TRUE(image.AutoSize());
  EXPECT_TRUE(image.Transparent());
  EXPECT_FALSE(form1->LabelServant().Visible());
  EXPECT_EQ(form1->LabelServant().Font().Name(), "Arial");
  EXPECT_EQ(form1->LabelServant().Font().Height(), -23);
  vcl::TVideoWindow& video = form1->VideoWindow1();
  EXPECT_FALSE(video.Visible());
  EXPECT_EQ(video.Color(), vcl::clBlack);
  EXPECT_EQ(video.FilterGraph(), &form1->FilterGraph1());
  EXPECT_EQ(video.Parent(), form1);
  for (const char* name : {"ImageClock", "LabelTime", "ListBox1", "VideoPanel", "ShapeServant"})
    EXPECT_NE(Find(name), nullptr) << name;
  EXPECT_FALSE(form1->LabelTime->Visible());
  EXPECT_EQ(form1->LabelTime->Caption(), " min");
  EXPECT_EQ(form1->SoundStream, 0u);
  EXPECT_EQ(form1->GetFlavour(), screen::Flavour::Player);
}

TEST_F(PlayerTest, MissingTaskFolderIsReportedAndEndsTheProgramWhenClosed) {
  ExeNameScope other("/opt/games/Riddle.exe");  // data_Riddle does not exist
  Picture("b.bmp", 40, 30);
  Write("allbuttons.txt", {"*button1*name*b.bmp#"});
  form1 = new player::TForm1(nullptr);
  form1->DoCreate();
  form2 = new player::TForm2(nullptr);
  int haltCode = -1;
  try {
    form1->FormActivate(form1);
  } catch (const Halted& h) {
    haltCode = h.code;
  }
  EXPECT_EQ(haltCode, 0);
  EXPECT_TRUE(player::FatalError);
  const std::string folder = vcl::GetCurrentDir() + "/data_Riddle/";
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"Can't find file  " + folder});
  EXPECT_EQ(vcl::ModalHistory().at(0).caption, "ERROR");
  EXPECT_EQ(Button(1), nullptr);  // nothing built
  EXPECT_FALSE(form1->VideoWindow1().Visible());
}

TEST_F(PlayerTest, NonFatalReportReturnsAndTheBuildGoesOnOnce) {
  Picture("b.bmp", 40, 30);
  Write("allbackpictures.txt", {"*picture1*name*gone.bmp#", "*picture2*name*b.bmp#"});
  Write("allbuttons.txt", {"*button1*name*nothere.bmp#", "*button2*name*b.bmp#"});
  Start();
  // Each error window hands the focus back to the main window, which is
  // activated again; it builds only the first time.
  EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{"Can't find file  gone.bmp", "Can't find file  nothere.bmp"}));
  EXPECT_TRUE(MessageBoxes().empty());  // no component was made twice
  EXPECT_NE(Find("RIS1"), nullptr);
  EXPECT_NE(Button(2), nullptr);
  form1->DoActivate();
  form1->FormActivate(form1);
  EXPECT_EQ(ErrorTexts().size(), 2u);
  EXPECT_TRUE(MessageBoxes().empty());
  EXPECT_FALSE(player::FatalError);
}

// The main screen is one build: its description files are read once, so a
// file that another program changes during the build (here while the first
// error window is open) is seen from the next build on.
TEST_F(PlayerTest, AFileChangedDuringTheBuildIsSeenFromTheNextBuildOn) {
  Picture("b.bmp", 40, 30);
  Write("allbackpictures.txt", {"*picture1*name*gone.bmp#", "*picture2*name*b.bmp#",
                                "*shape1*form*circle#*shape1*widthinpixels*30#"});
  onErrorWindow = [this](const vcl::ModalRecord&) { Write("allbackpictures.txt", {"*picture2*name*gone2.bmp#"}); };
  Start();
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"Can't find file  gone.bmp"});
  EXPECT_NE(Find("RIS1"), nullptr);
  EXPECT_NE(Find("SHAP0"), nullptr);
}

TEST_F(PlayerTest, ErrorWindowLayout) {
  form1 = new player::TForm1(nullptr);
  form2 = new player::TForm2(nullptr);
  form1->SetWindowState(vcl::TWindowState::wsNormal);
  form1->SetBounds(0, 0, 1003, 802);
  struct Seen {
    int left, top, width, height, labelLeft, labelTop, labelWidth, labelHeight, fontSize, fontHeight;
    unsigned style;
    bool wordWrap;
    vcl::TColor colour;
    std::string caption;
  } seen{};
  onErrorWindow = [&](const vcl::ModalRecord& r) {
    auto* f = static_cast<player::TForm2*>(r.form);
    seen = {f->Left(), f->Top(), f->Width(), f->Height(), f->Label1->Left(), f->Label1->Top(),
            f->Label1->Width(), f->Label1->Height(),
            f->Label1->Font().Size(), f->Font().Height(), f->Label1->Font().Style(), f->Label1->WordWrap(),
            f->Color(), f->Caption()};
  };
  // A long report wraps within the label's width.
  std::string longName;
  for (int i = 0; i < 60; ++i) longName += "ab ";
  player::ShowFileError(longName, false);
  EXPECT_EQ(seen.width, 501);
  EXPECT_EQ(seen.left, 250);
  EXPECT_EQ(seen.height, 401);
  EXPECT_EQ(seen.top, 200);
  EXPECT_EQ(seen.labelLeft, 50);
  EXPECT_LE(seen.labelWidth, 400);
  EXPECT_GT(seen.labelWidth, 360);
  EXPECT_GT(seen.labelHeight, 3 * -vcl::TFont().Height());
  EXPECT_EQ(seen.labelTop, 24);
  EXPECT_EQ(seen.fontSize, vcl::Screen->Height() / 45);
  EXPECT_EQ(seen.fontHeight, -33);
  EXPECT_EQ(seen.style, static_cast<unsigned>(vcl::fsBold));
  EXPECT_TRUE(seen.wordWrap);
  EXPECT_EQ(seen.colour, 5621495);
  EXPECT_EQ(seen.caption, "ERROR");
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"Can't find file  " + longName});
  EXPECT_FALSE(player::FatalError);

  // The next report lays the window out again over the main window as it is now.
  form1->SetBounds(0, 0, 600, 400);
  player::ShowFileError(longName, false);
  EXPECT_EQ(seen.width, 300);
  EXPECT_EQ(seen.left, 150);
  EXPECT_EQ(seen.height, 200);
  EXPECT_EQ(seen.top, 100);
  EXPECT_EQ(seen.labelLeft, 30);
  EXPECT_LE(seen.labelWidth, 240);
  EXPECT_GT(seen.labelWidth, 200);
}

// One broken file does not leave the task unplayable: a picture that cannot
// be decoded and a colour that cannot be converted are shown, those objects
// left out, and the texts, text windows and buttons are all built.
TEST_F(PlayerTest, BrokenPictureAndColourLeaveTheRestPlayable) {
  Picture("b.bmp", 40, 30);
  Write("bad.bmp", {"this is no picture"});
  Write("allbackpictures.txt", {"*picture1*name*bad.bmp#", "*picture2*name*b.bmp#", "*shape1*form*circle#",
                                "*shape1color*nocolour#"});
  Write("allbacktexts.txt", {"*text1*string1*hello#"});
  Write("alltextwindows.txt", {"*textwindow1*text*t#"});
  Write("allbuttons.txt", {"*button1*name*b.bmp#"});
  Start();
  const std::vector<std::string> boxes = MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("bad.bmp"), std::string::npos) << boxes[0];
  EXPECT_EQ(boxes[1], "'nocolour' is not a valid integer value.");
  EXPECT_EQ(Find("RIS0"), nullptr);
  EXPECT_NE(Find("RIS1"), nullptr);
  EXPECT_EQ(Find("SHAP0"), nullptr);
  EXPECT_EQ(form1->Tables().TextLineLabels.size(), 1u);
  EXPECT_NE(Find("TW0"), nullptr);
  EXPECT_NE(Button(1), nullptr);
}

// A result file that cannot be written is reported with its name, and the
// victory screen follows so that the task can be finished.
TEST_F(PlayerTest, UnwritableResultFileIsReportedAndTheVictoryScreenFollows) {
  Picture("b.bmp", 40, 30);
  Write("allbuttons.txt", {"*button1*name*b.bmp#", "*button1*clickALLGOOD*#victory^"});
  Write("victorytexts.txt", {"*text1*string1*You won#"});
  std::filesystem::create_directory(scratch / "mark for Quiz.txt");
  Start();
  Click(Button(1));
  const std::vector<std::string> boxes = MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("\"mark for Quiz.txt\""), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("Access denied"), std::string::npos) << boxes[0];
  ASSERT_EQ(form1->Tables().TextLineLabels.size(), 1u);
  EXPECT_EQ(form1->Tables().TextLineLabels[0]->Caption(), "You won");
}

}  // namespace
