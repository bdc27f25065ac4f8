// The design screen as the author meets it: the start in a working directory,
// the task folder found, created or chosen, the reports after the build, a
// button pressed and an object dragged, and no rebuild when the author comes
// back from a companion window. The real designer windows, off screen; every
// modal window is answered by the modal hub.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

#include "designer/tarnwick_buttonacts.h"
#include "designer/tarnwick_buttoncondtructor.h"
#include "designer/tarnwick_copydelete_form.h"
#include "designer/tarnwick_enterringtext.h"
#include "designer/tarnwick_error.h"
#include "designer/tarnwick_formular.h"
#include "designer/tarnwick_main.h"
#include "platform/cp1251.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/qt_private.h"
#include "support/crlf.h"
#include "support/scratch_folder.h"

using namespace designer;

namespace {

// The windows' Cyrillic texts are compared byte for byte in cp1251, while the literals here are
// UTF-8, so an expected text with Cyrillic letters has to go through this first.
std::string Cp(const char* utf8) { return vcl::Utf8ToCp1251(utf8); }

// QImage picks the format from the file's extension and makes no folders, so a task file has to be
// written into the folder before a picture is saved there. A failed ASSERT leaves only this
// helper; the calling test runs on.
void SavePicture(const std::string& path, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::blue);
  ASSERT_TRUE(img.save(QString::fromStdString(path)));
}

// A task folder's files, cp1251 lines ended by CR LF.
std::string Lines(const std::vector<std::string>& lines) { return testsupport::CrLfLines(lines); }

// The order counts as well as the texts: the tests compare whole lists, so these stand in the
// order in which the build looks for the files. The two blanks after "file" belong to the text.
const std::vector<std::string> kMissingReports = {
    "Can't find file  allbackpictures.txt", "Can't find file  allbacktexts.txt", "Can't find file  allbuttons.txt",
    "Can't find file  alltextwindows.txt", "Can't find file  allobjectstocopy.txt"};

// Runs each test in its own scratch working directory with modal windows answered by a responder.
// A test may set `answer` to look at a window or press its buttons, may call Create() itself to
// prepare the forms, and then calls Start(), which shows the design screen and so triggers the
// build. The modal history and DesignState outlive a single test, so they are cleared on both
// sides of it.
class DesignScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scratch folder has to be entered first, because workDir is read back from the current
    // directory. The slash added there lets tests append names directly.
    work.EnterAsCurrentDir();
    workDir = vcl::GetCurrentDir() + "/";
    DesignState.clear();
    vcl::ClearModalHistory();
    // `answer` runs while the window is still up, so it can read its controls. Afterwards the form
    // is closed unless the answer already did that, as choosing a folder may. A record without a
    // form is left to the hub.
    vcl::SetModalResponder([this](const vcl::ModalRecord& r) {
      if (answer) answer(r);
      if (r.form && r.form->Visible()) r.form->Close();
    });
  }
  void TearDown() override {
    // The forms go while the responder is still installed, so a modal window raised by their
    // destruction would still be answered. Forms that a test never created are null and skipped.
    // The responder holds `this`, so it must be gone before the fixture is.
    for (vcl::TForm* f : {static_cast<vcl::TForm*>(Form7), static_cast<vcl::TForm*>(Form2),
                          static_cast<vcl::TForm*>(Form1)}) {
      vcl::TComponent* c = f;
      if (c) vcl::FreeAndNil(c);
    }
    vcl::SetModalResponder(nullptr);
    vcl::ClearModalHistory();
    DesignState.clear();
  }
  // The design screen and the two companions it works with, hidden.
  void Create() {
    // The pointers returned by new are dropped: the tests reach the windows through Form1, Form2
    // and Form7, and TearDown() frees them through the same globals.
    new TForm1(nullptr);
    new TForm2(nullptr);
    new TForm7(nullptr);
  }
  // The first activation: the design screen is shown.
  void Start() {
    // A test that needs something set before the first build calls Create() itself and changes the
    // forms; they are then kept here instead of being made twice.
    if (!Form1) Create();
    Form1->Show();
    // The fill-in form stays on top: out of the way of the objects.
    Form2->SetBounds(0, 700, 800, 100);
  }
  // Texts of the modal windows so far, oldest first, with message boxes counted among them.
  std::vector<std::string> Reports() const {
    std::vector<std::string> texts;
    for (const vcl::ModalRecord& r : vcl::ModalHistory()) texts.push_back(r.text);
    return texts;
  }
  // Qt gives a widget a window handle only once its native window exists, so this is for use after
  // Start(), not after Create() alone.
  QWindow* WindowOf(vcl::TForm* f) { return f->Impl()->widget->windowHandle(); }

  ScratchFolder work;
  std::string workDir;
  std::function<void(const vcl::ModalRecord&)> answer;
};

TEST_F(DesignScreen, FirstStartInAnEmptyFolderCreatesTheTaskFolderAndReportsEachMissingFile) {
  bool chooseOffered = false;
  // The window being answered is already in the history, so a size of 1 means the first one, the
  // folder notice. Only that one may offer another folder.
  answer = [&](const vcl::ModalRecord&) {
    if (vcl::ModalHistory().size() == 1) chooseOffered = Form7->Button1->Visible();
    else EXPECT_FALSE(Form7->Button1->Visible());
  };
  Start();
  EXPECT_TRUE(vcl::DirectoryExists(workDir + "data_Pelmora"));
  EXPECT_EQ(Form1->TaskFolder, workDir + "data_Pelmora/");
  std::vector<std::string> expected = {Cp("Создана пустая рабочая папка ") + workDir + "data_Pelmora/"};
  expected.insert(expected.end(), kMissingReports.begin(), kMissingReports.end());
  // Each once: the activation that follows each closed window builds nothing.
  EXPECT_EQ(Reports(), expected);
  EXPECT_TRUE(chooseOffered);
  EXPECT_EQ(Form7->Button1->Caption(), "CHOOSE   ANOTHER   FILE");
  EXPECT_EQ(DesignState, kInGame);
  EXPECT_TRUE(Form2->Visible());
}

TEST_F(DesignScreen, AFolderThatCannotBeCreatedIsReportedWithItsReason) {
  // A plain file occupying the folder's name makes the creation fail, which gives the "File
  // exists" at the end of the first report.
  work.Write("data_Pelmora", "a file where the folder should be");
  bool chooseOffered = false;
  answer = [&](const vcl::ModalRecord&) {
    if (vcl::ModalHistory().size() == 1) chooseOffered = Form7->Button1->Visible();
  };
  Start();
  // Seven windows: the folder report, the five missing files and the write error. The count is
  // asserted because the lines below index up to reports[6].
  const std::vector<std::string> reports = Reports();
  // Then the fill-in form cannot write the background template into the
  // missing folder: its input/output error ends the rows.
  ASSERT_EQ(reports.size(), 7u);
  EXPECT_EQ(reports[0], Cp("Не удалось создать рабочую папку ") + workDir + "data_Pelmora/: File exists");
  EXPECT_TRUE(chooseOffered);
  EXPECT_EQ(std::vector<std::string>(reports.begin() + 1, reports.begin() + 6), kMissingReports);
  EXPECT_EQ(reports[6], "Path not found.");
  EXPECT_TRUE(Form2->Visible());  // the build went on
}

TEST_F(DesignScreen, ChoosingAnotherFolderBuildsFromItAndKeepsTheCurrentDirectory) {
  work.Write("MyTask/allbackpictures.txt", Lines({"*picture1*name*bird.png# *picture1*leftinpixels*30#"}));
  work.Write("Other/readme.txt", "");
  work.Write("not a folder.txt", "");
  SavePicture(work / "MyTask/bird.png", 40, 30);
  std::vector<std::string> offered;
  // Acts on the first window only; the later reports are just closed by the responder. Button1
  // brings up the folder list and Button2 takes the entry selected in it, so the selection has to
  // be made between the two clicks.
  answer = [&](const vcl::ModalRecord&) {
    if (vcl::ModalHistory().size() != 1) return;
    Form7->Button1Click(Form7->Button1);
    EXPECT_TRUE(Form7->DirectoryListBox1->Visible());
    EXPECT_TRUE(Form7->Button2->Visible());
    const vcl::TStrings& items = Form7->DirectoryListBox1->Items();
    for (int i = 0; i < items.Count(); ++i) offered.push_back(items[i]);
    for (int i = 0; i < items.Count(); ++i)
      if (items[i] == "MyTask") Form7->DirectoryListBox1->SetItemIndex(i);
    Form7->Button2Click(Form7->Button2);
  };
  Start();
  // The folders directly inside the working directory, the new one too.
  EXPECT_EQ(offered, (std::vector<std::string>{"MyTask", "Other", "data_Pelmora"}));
  EXPECT_EQ(Form1->TaskFolder, workDir + "MyTask/");
  EXPECT_EQ(vcl::GetCurrentDir() + "/", workDir);
  auto* picture = dynamic_cast<vcl::TImage*>(Form1->FindComponent("picture1"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Left(), 30);
  const std::vector<std::string> reports = Reports();
  // The first report is the folder notice and is skipped. MyTask has its allbackpictures.txt, so
  // four of the five missing-file reports remain.
  EXPECT_EQ(std::vector<std::string>(reports.begin() + 1, reports.end()),
            (std::vector<std::string>{"Can't find file  allbacktexts.txt", "Can't find file  allbuttons.txt",
                                      "Can't find file  alltextwindows.txt", "Can't find file  allobjectstocopy.txt"}));
}

// A task folder whose main screen has a picture and a button with its
// pressed picture, and every description file.
void MakeTask(const ScratchFolder& work) {
  // The text files go first, which also makes the folder for the pictures. The description's
  // "button1" becomes the component "Nazhimalka1". The widths 60 and 64 differ so that a test can
  // tell from the picture's width whether the button is up or pressed.
  work.Write("data_Pelmora/allbackpictures.txt",
             Lines({"*picture1*name*bird.png# *picture1*leftinpixels*300# *picture1*topinpixels*200#"}));
  work.Write("data_Pelmora/allbacktexts.txt", "");
  work.Write("data_Pelmora/alltextwindows.txt", "");
  work.Write("data_Pelmora/allobjectstocopy.txt", "");
  work.Write("data_Pelmora/allbuttons.txt",
             Lines({"*button1*name*up.png# *button1*pressedname*down.png# *button1*leftinpixels*100# "
                    "*button1*topinpixels*100#",
                    "*button1*click*picture1#invisible^"}));
  SavePicture(work / "data_Pelmora/bird.png", 40, 30);
  SavePicture(work / "data_Pelmora/up.png", 60, 40);
  SavePicture(work / "data_Pelmora/down.png", 64, 44);
}

TEST_F(DesignScreen, APressedButtonShowsItsPressedPictureUntilReleasedAndRunsNoAction) {
  MakeTask(work);
  Start();
  EXPECT_TRUE(Reports().empty());
  auto* button = dynamic_cast<vcl::TImage*>(Form1->FindComponent("Nazhimalka1"));
  auto* picture = dynamic_cast<vcl::TImage*>(Form1->FindComponent("picture1"));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(button->Picture().Width(), 60);
  // A marker: the click on the button is expected to empty this caption, which tells a click that
  // selected the object from one that did nothing at all.
  Form1->Label1->SetCaption("x");
  QWindow* window = WindowOf(Form1);
  // Ten pixels inside the button, (110, 110) in client coordinates, which lies within both the 60
  // by 40 and the 64 by 44 picture.
  const QPoint at(button->Left() + 10, button->Top() + 10);
  QTest::mousePress(window, Qt::LeftButton, {}, at);
  EXPECT_EQ(button->Picture().Width(), 64);
  QTest::mouseRelease(window, Qt::LeftButton, {}, at);
  EXPECT_EQ(button->Picture().Width(), 60);
  EXPECT_TRUE(picture->Visible());   // its click line did not run
  EXPECT_EQ(Form1->Label1->Caption(), "");  // but the click selected it
  EXPECT_EQ(button->Left(), 100);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(DesignScreen, AnObjectFollowsTheMouseFromTheFirstPixel) {
  MakeTask(work);
  Create();
  // A window away from the screen's corner.
  Form1->SetWindowState(vcl::TWindowState::wsNormal);
  // Set before Start(), so that the build already sees this window. The offset of 50 and 40 makes
  // a mix-up of screen and client coordinates show as a wrong place below.
  Form1->SetBounds(50, 40, 740, 650);
  Start();
  ASSERT_EQ(Form1->Left(), 50);
  auto* picture = dynamic_cast<vcl::TImage*>(Form1->FindComponent("picture1"));
  ASSERT_NE(picture, nullptr);
  QWindow* window = WindowOf(Form1);
  // The picture stands at (300, 200), so it is gripped 5 pixels in from its left and top. That
  // grip is kept: the mouse at (307, 206) puts it at (302, 201), and at (600, 500) it ends at
  // (595, 495).
  QTest::mousePress(window, Qt::RightButton, {}, QPoint(305, 205));
  QTest::mouseMove(window, QPoint(307, 206));
  EXPECT_EQ(picture->Left(), 302);
  EXPECT_EQ(picture->Top(), 201);
  // Over the design screen's own background the place is in its client
  // area, wherever the window stands.
  QTest::mouseMove(window, QPoint(600, 500));
  QTest::mouseRelease(window, Qt::RightButton, {}, QPoint(600, 500));
  EXPECT_EQ(picture->Left(), 595);
  EXPECT_EQ(picture->Top(), 495);
  EXPECT_FALSE(picture->Dragging());
}

TEST_F(DesignScreen, ComingBackFromACompanionOrFromTheFolderNoticeBuildsNothing) {
  MakeTask(work);
  Start();
  ASSERT_TRUE(Form2->Visible());
  // Finding a picture1 by name afterwards would not be enough, since a rebuild makes a new one
  // under the same name. The reference kept here is compared with the one found later, together
  // with the component count.
  vcl::TRef<vcl::TComponent> picture(Form1->FindComponent("picture1"));
  ASSERT_TRUE(picture);
  const int components = Form1->ComponentCount();
  Form2->Show();
  EXPECT_TRUE(Form2->Active());
  QTest::mouseClick(WindowOf(Form1), Qt::LeftButton, {}, QPoint(700, 650));  // into the design screen
  EXPECT_TRUE(Form1->Active());
  EXPECT_TRUE(picture);
  EXPECT_EQ(Form1->FindComponent("picture1"), picture.get());
  EXPECT_EQ(Form1->ComponentCount(), components);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(DesignScreen, TheVictoryScreenStillReportsTheMainScreensTextWindowFile) {
  MakeTask(work);
  vcl::DeleteFile(work / "data_Pelmora/alltextwindows.txt");
  work.Write("data_Pelmora/victorypictures.txt", Lines({"*picture2*name*bird.png#"}));
  work.Write("data_Pelmora/victorytexts.txt", "");
  Create();
  // The caption selects the screen to build, so it is set between Create() and Start(). picture2
  // is named only in the victory files and picture1 only in the main ones, which shows below which
  // screen was built.
  Form2->ButtonScreen->SetCaption(kEditingVictory);
  Start();
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Can't find file  alltextwindows.txt"}));
  EXPECT_NE(Form1->FindComponent("picture2"), nullptr);
  EXPECT_EQ(Form1->FindComponent("picture1"), nullptr);
  EXPECT_EQ(work.Read("tim.txt"), "5\r\n");
}

TEST_F(DesignScreen, ClosingTheDesignScreenReportsActionsOnObjectsItDoesNotShow) {
  MakeTask(work);
  work.Write("data_Pelmora/allbuttons.txt",
             Lines({"*button1*name*up.png# *button1*leftinpixels*100# *button1*topinpixels*100#",
                    "*button1*click*picture9#invisible^"}));
  Start();
  ASSERT_TRUE(Reports().empty());
  Form1->Close();
  const std::vector<std::string> reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  // rfind with position 0 matches at the very start only, so this checks how the report begins and
  // leaves the rest of its text open.
  EXPECT_EQ(reports[0].rfind("  " + Cp("Не существующий объект  ") + "picture9", 0), 0u) << reports[0];
}

TEST_F(DesignScreen, AnErrorDuringTheBuildIsShownAndTheBuildGoesOn) {
  MakeTask(work);
  work.Write("data_Pelmora/allbackpictures.txt",
             Lines({"*screencolor*NoSuchColour#",
                    "*picture1*name*bird.png# *picture1*leftinpixels*300# *picture1*topinpixels*200#"}));
  vcl::DeleteFile(work / "data_Pelmora/allobjectstocopy.txt");
  Start();
  const std::vector<vcl::ModalRecord>& history = vcl::ModalHistory();
  // The number of windows between the first and the last is left open. The last one matters: the
  // report on allobjectstocopy.txt comes at the end of the file order, so the build got past the
  // bad colour.
  ASSERT_GE(history.size(), 2u);
  EXPECT_EQ(history.front().kind, vcl::ModalRecord::Kind::MessageBox);
  EXPECT_EQ(history.back().text, "Can't find file  allobjectstocopy.txt");
  // The buttons are built, and the author can mend the colour in the fill-in form.
  EXPECT_NE(Form1->FindComponent("Nazhimalka1"), nullptr);
  EXPECT_TRUE(Form2->Visible());
}

TEST(DragPlace, ObjectNamesOfDraggedComponents) {
  // Blocks 1 and 2 with three and two lines, block 3 without any.
  const std::vector<screen::TextBlockInfo> map = {{0, 3}, {3, 2}, {0, 0}};
  // Text components are numbered through all blocks, while objects are numbered by block: text4 is
  // the first line after block 1's three, so it belongs to object text2. text6 lies past the five
  // lines there are and gives an empty name.
  const std::pair<const char*, const char*> cases[] = {
      {"text1", "text1"},   {"text3", "text1"},         {"text4", "text2"},      {"text5", "text2"},
      {"text6", ""},        {"textwindow3", "textwindow3"}, {"Nazhimalka5", "button5"}, {"URANazhimalka5", "button5"},
      {"picture3", "picture3"}, {"shape2", "shape2"}};
  for (const auto& [component, object] : cases) EXPECT_EQ(DragObjectName(component, map), object) << component;
}

TEST(DragPlace, HundredthsRoundHalfToEven) {
  EXPECT_EQ(HundredthsCell(350, 700), "/100*50");
  // The two halves work together: 0.5 going to 0 rules out rounding halves up, and 1.5 going to 2
  // rules out cutting off the fraction.
  EXPECT_EQ(HundredthsCell(7, 1400), "/100*0");   // 0.5
  EXPECT_EQ(HundredthsCell(21, 1400), "/100*2");  // 1.5
  EXPECT_EQ(HundredthsCell(-70, 700), "/100*-10");
  EXPECT_EQ(HundredthsCell(5, 0), "/100*0");      // no client area
}

TEST_F(DesignScreen, TheErrorWindowLiesOverTheDesignScreen) {
  Create();
  Form1->SetBounds(0, 0, 1000, 700);
  int width = 0, height = 0, left = 0, top = 0, labelLeft = 0, labelWidth = 0, labelTop = 0, size = 0;
  // The measures are copied out while the window is up, since the responder closes it right after
  // this returns.
  answer = [&](const vcl::ModalRecord&) {
    width = Form7->Width();
    height = Form7->Height();
    left = Form7->Left();
    top = Form7->Top();
    labelLeft = Form7->Label1->Left();
    labelWidth = Form7->Label1->Width();
    labelTop = Form7->Label1->Top();
    size = Form7->Label1->Font().Size();
  };
  designer::ShowFileError("bird.png");
  // Against the 1000 by 700 design screen: 750 is three quarters of its width and 125 centres it,
  // 350 is half its height. The label starts at 41 and may be 41 * 16 = 656 wide, so it ends by
  // 697, inside the window.
  EXPECT_EQ(width, 750);
  EXPECT_EQ(left, 125);
  EXPECT_EQ(height, 350);
  EXPECT_EQ(top, 70);
  EXPECT_EQ(labelLeft, 41);
  EXPECT_LE(labelWidth, 41 * 16);  // word-wrapped within it
  EXPECT_EQ(labelTop, 35);
  EXPECT_EQ(size, vcl::Screen->Height() / 45);
  EXPECT_EQ(Form7->Caption(), "ERROR (Form7)");
}

TEST_F(DesignScreen, TheErrorWindowRewritesTheFolderNoticeAndTheActionCheck) {
  Create();
  // The folder-created notice is passed without a path; the window adds this folder to it. The
  // not-created text brings its own path and is shown unchanged.
  Form1->TaskFolder = "/w/data_Pelmora/";
  const std::string missingObject = Cp("Не существующий объект  ") + "picture9 in button2";
  struct Case {
    std::string passed, shown;
    bool choose;
  } cases[] = {
      {"bird.png", "Can't find file  bird.png", false},
      {kFolderCreated, Cp("Создана пустая рабочая папка ") + "/w/data_Pelmora/", true},
      {missingObject, "  " + missingObject, false},
      {kFolderNotCreated + "/w/data_Pelmora/: File exists", kFolderNotCreated + "/w/data_Pelmora/: File exists",
       true},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of what is expected, so a case in which no window appears fails too.
    // The history is cleared for each case because Reports() returns all of it.
    bool choose = !c.choose;
    answer = [&](const vcl::ModalRecord&) { choose = Form7->Button1->Visible(); };
    vcl::ClearModalHistory();
    designer::ShowFileError(c.passed);
    EXPECT_EQ(Reports(), std::vector<std::string>{c.shown}) << c.passed;
    EXPECT_EQ(choose, c.choose) << c.passed;
  }
}

TEST(DesignerProgram, CreatesItsSevenWindowsInOrderAndClosingTheDesignScreenEndsIt) {
  ScratchFolder work;
  work.EnterAsCurrentDir();
  DesignState.clear();
  vcl::ClearModalHistory();
  std::vector<std::string> names;
  // ProgramMain() makes and frees the windows itself, so this test does without the fixture and
  // sets up the hub on its own. The lambda refers to local variables, so it is taken out again
  // before the test returns.
  vcl::SetModalResponder([&](const vcl::ModalRecord& r) {
    if (r.form) r.form->Close();
  });
  // Once the first build is over: the windows as they are, then the close box.
  QTimer::singleShot(0, [&] {
    for (int i = 0; i < vcl::Application->ComponentCount(); ++i)
      names.push_back(vcl::Application->Components(i)->Name());
    EXPECT_TRUE(Form2->Visible());
    EXPECT_FALSE(Form3->Visible());
    Form1->Close();
  });
  char arg0[] = "Tarnwick";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(ProgramMain(1, argv), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"Form1", "Form2", "Form3", "Form4", "Form5", "Form6", "Form7"}));
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(Form7, nullptr);
  EXPECT_EQ(vcl::Application->ComponentCount(), 0);
  // The folder notice and the five missing-file reports; closing the design screen adds none, as
  // there are no buttons with actions to check.
  EXPECT_EQ(vcl::ModalHistory().size(), 6u);
  vcl::SetModalResponder(nullptr);
  vcl::ClearModalHistory();
  DesignState.clear();
}

TEST(DesignerProgram, ClosingTheDesignerShowsOneWindowPerUnknownActionWordThenEnds) {
  ScratchFolder work;
  work.EnterAsCurrentDir();
  MakeTask(work);
  // Three object names that the task does not have, two in the first line and one in the second,
  // so three windows are expected, in the order of the words.
  const std::string first = "*button1*click*picture9#invisible^shape4&visible+";
  const std::string second = "*button1*clickALLGOOD*list7#visible^";
  work.Write("data_Pelmora/allbuttons.txt",
             Lines({"*button1*name*up.png# *button1*leftinpixels*100# *button1*topinpixels*100#", first, second}));
  DesignState.clear();
  vcl::ClearModalHistory();
  bool closing = false;
  std::vector<std::string> atClose;  // the windows after the close box, in order
  bool designScreenUp = true;        // the design screen still there at each of them
  vcl::SetModalResponder([&](const vcl::ModalRecord& r) {
    // Only windows that come after the close box are gathered. The flag below stays true only if
    // Form1 existed at every one of them, so the check has to run before the design screen is
    // destroyed.
    if (closing) {
      atClose.push_back(r.text);
      designScreenUp = designScreenUp && Form1 != nullptr;
    }
    if (r.form) r.form->Close();
  });
  QTimer::singleShot(0, [&] {
    // The task has all its files, so the build must have raised nothing; the unknown names are
    // left for the closing.
    EXPECT_TRUE(vcl::ModalHistory().empty());
    closing = true;
    Form1->Close();
  });
  char arg0[] = "Tarnwick";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(ProgramMain(1, argv), 0);
  const std::string noObject = "  " + Cp("Не существующий объект  ");
  ASSERT_EQ(atClose.size(), 3u);
  EXPECT_EQ(atClose[0].rfind(noObject + "picture9", 0), 0u) << atClose[0];
  EXPECT_EQ(atClose[1].rfind(noObject + "shape4", 0), 0u) << atClose[1];
  EXPECT_EQ(atClose[2].rfind(noObject + "list7", 0), 0u) << atClose[2];
  // The report also quotes the whole action line in which the name stands.
  EXPECT_NE(atClose[0].find(first), std::string::npos) << atClose[0];
  EXPECT_NE(atClose[2].find(second), std::string::npos) << atClose[2];
  EXPECT_TRUE(designScreenUp);
  // Then the designer ends.
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(vcl::Application->ComponentCount(), 0);
  vcl::SetModalResponder(nullptr);
  vcl::ClearModalHistory();
  DesignState.clear();
}

}  // namespace
