// Button press, release and click with real mouse input on the main window:
// the pressed picture, the order of click lines and branches, the all-good and
// all-bad lines.
#include <QTest>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstring>

#include <string>
#include <vector>

#include "player_fixture.h"

// Counts the opens of the button file: this file defines open() for the
// whole test program (no other source of it does).
namespace {
// Each test has Scene write a small task and start the player, sends mouse events at button 1, and
// then reads the outcome from what changed: the visible pictures, the texts of error windows and
// message boxes, or the width of the button's picture. Pictures keep their visibility from one
// click to the next, so a test that clicks again either hides them first or expects the sum. The
// counter below is shared by open() and the last test, which zeroes it just before its click.
int g_buttonFileOpens = 0;
}  // namespace

// Being defined in the program itself, this takes the place of the C library's open() for calls
// resolved by that name. It goes straight to the system call, because calling open() here would
// recurse.
extern "C" int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  // Matches the name anywhere in the path, so the task folder doesn't matter. The count goes up
  // before the call, so a failed open counts too.
  if (std::strstr(path, "allbuttons.txt")) ++g_buttonFileOpens;
  // AT_FDCWD resolves relative paths against the current directory, as plain open() does; on
  // failure syscall() returns -1 and sets errno, which callers expect.
  return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

namespace {

using playertest::PlayerTest;

class Clicks : public PlayerTest {
 protected:
  // Six hidden pictures, text windows 1 and 2 with right answers, and button
  // 1 with a pressed picture (normal 40 wide, pressed 41 wide).
  void Scene(const std::vector<std::string>& buttonLines, bool pressedPicture = true) {
    std::vector<std::string> pictures;
    for (int n = 1; n <= 6; ++n) {
      const std::string p = "*picture" + std::to_string(n);
      Picture("p" + std::to_string(n) + ".bmp", 20, 20);
      // Left edges run from 50 (n = 1) to 200 (n = 6), so the 20 wide pictures don't overlap and
      // stay clear of the button at 300.
      pictures.push_back(p + "*name*p" + std::to_string(n) + ".bmp#" + p + "*leftinpixels*" +
                         std::to_string(20 + 30 * n) + "#" + p + "*topinpixels*20#" + p + "visible*no# ");
    }
    Write("allbackpictures.txt", pictures);
    Write("alltextwindows.txt", {"*textwindow1*leftinpixels*20#*textwindow1*topinpixels*300#",
                                 "*textwindow2*leftinpixels*20#*textwindow2*topinpixels*350#",
                                 "*textwindow1*rightanswer*cat#", "*textwindow2*rightanswer*dog#"});
    Picture("b.bmp", 40, 30, Qt::red);
    Picture("bp.bmp", 41, 31, Qt::blue);
    // The control is 60 x 40, unlike either picture, so a picture width of 40 or 41 can't be
    // mistaken for the button's own width.
    std::vector<std::string> lines = {
        "*button1*name*b.bmp#*button1*leftinpixels*300#*button1*topinpixels*100#*button1*widthinpixels*60#"
        "*button1*heightinpixels*40#" +
        std::string(pressedPicture ? "*button1*pressedname*bp.bmp#" : "")};
    // The caller's lines follow the button's description in the order given; tests on line order
    // rely on that.
    lines.insert(lines.end(), buttonLines.begin(), buttonLines.end());
    Write("allbuttons.txt", lines);
    Start();
    ASSERT_NE(Button(1), nullptr);
  }

  // Gives the visible pictures' numbers in ascending order, such as "135", not the order in which
  // they were shown. Picture n is the component "RIS" plus n - 1.
  std::string Shown() const {
    std::string s;
    for (int n = 1; n <= 6; ++n)
      if (Find("RIS" + std::to_string(n - 1))->Visible()) s += std::to_string(n);
    return s;
  }
  void HideAll() const {
    for (int n = 1; n <= 6; ++n) Find("RIS" + std::to_string(n - 1))->Hide();
  }
  int PictureWidth() const { return Button(1)->Picture().Width(); }
  // The button ends at 360 across and 140 down, so (410, 190) lies 50 pixels beyond both edges.
  QPoint Outside() const { return QPoint(300 + 60 + 50, 100 + 40 + 50); }
};

TEST_F(Clicks, PressShowsThePressedPictureUntilTheClickIsOver) {
  Scene({"*button1*click*#playvideo gone.avi^"});
  EXPECT_EQ(PictureWidth(), 40);
  // Starts at a width neither picture has, so the check also fails if no error window opens.
  int widthDuringClick = 0;
  // The missing video makes the click open an error window, and this callback reads the width
  // while the action is still running.
  onErrorWindow = [&](const vcl::ModalRecord&) { widthDuringClick = PictureWidth(); };

  QTest::mousePress(window, Qt::LeftButton, {}, Middle(Button(1)));
  EXPECT_EQ(PictureWidth(), 41);
  QTest::mouseRelease(window, Qt::LeftButton, {}, Middle(Button(1)));
  EXPECT_EQ(widthDuringClick, 41);  // the click ran before the release
  EXPECT_EQ(PictureWidth(), 40);
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"Can't find file  " + form1->TaskFolder + "gone.avi"});
}

TEST_F(Clicks, ReleaseOutsideRunsNoAction) {
  Scene({"*button1*click*#playvideo gone.avi^"});
  QTest::mousePress(window, Qt::LeftButton, {}, Middle(Button(1)));
  EXPECT_EQ(PictureWidth(), 41);
  QTest::mouseMove(window, Outside());
  QTest::mouseRelease(window, Qt::LeftButton, {}, Outside());
  EXPECT_EQ(PictureWidth(), 40);
  EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(Clicks, OtherMouseButtonAndDoubleClick) {
  Scene({"*button1*click*#playvideo gone.avi^"});
  QTest::mousePress(window, Qt::RightButton, {}, Middle(Button(1)));
  // The right button swaps the picture just as the left one does; only the action is left out.
  EXPECT_EQ(PictureWidth(), 41);
  QTest::mouseRelease(window, Qt::RightButton, {}, Middle(Button(1)));
  EXPECT_EQ(PictureWidth(), 40);
  EXPECT_TRUE(ErrorTexts().empty());

  // The second press of a double click runs press and release, no click.
  QTest::mouseDClick(window, Qt::LeftButton, {}, Middle(Button(1)));
  EXPECT_EQ(ErrorTexts().size(), 1u);
  EXPECT_EQ(PictureWidth(), 40);
}

TEST_F(Clicks, WithoutPressedPictureOrWhenItWasRemoved) {
  // With false, bp.bmp is still written but no line names it, so the press has nothing to swap in.
  Scene({"*button1*click*picture1#visible^"}, false);
  QTest::mousePress(window, Qt::LeftButton, {}, Middle(Button(1)));
  EXPECT_EQ(PictureWidth(), 40);
  QTest::mouseRelease(window, Qt::LeftButton, {}, Middle(Button(1)));
  EXPECT_EQ(Shown(), "1");
}

TEST_F(Clicks, PressedPictureRemovedAfterTheBuild) {
  Scene({"*button1*click*picture1#visible^"});
  // The file goes away after the start, so a width of 40 on the press shows that the pressed
  // picture isn't kept from the build. The click must still run.
  std::filesystem::remove(Task() + "/bp.bmp");
  QTest::mousePress(window, Qt::LeftButton, {}, Middle(Button(1)));
  EXPECT_EQ(PictureWidth(), 40);
  QTest::mouseRelease(window, Qt::LeftButton, {}, Middle(Button(1)));
  EXPECT_EQ(Shown(), "1");
}

TEST_F(Clicks, BranchesAndAllGoodOrAllBad) {
  Scene({"*button1*click*textwindow1#checktext^picture1&visible+picture2=visible~",
         "*button1*click*textwindow2#checktext^picture3&visible+picture4=visible~",
         "*button1*clickALLGOOD*picture5#visible^", "*button1*clickALLBAD*picture6#visible^"});
  // The part after ^ runs on a right answer, the part after + on a wrong one. "cow" / "dog" shows
  // 2 and 3, then 6, since one wrong answer is enough for the all-bad line. "Cat!" and " DOG "
  // pass, so case, outer blanks and the exclamation mark don't matter; empty answers fail.
  struct Case {
    const char *first, *second, *shown;
  } cases[] = {{"cat", "dog", "135"}, {"Cat!", " DOG ", "135"}, {"cat", "cow", "146"}, {"cow", "dog", "236"},
               {"", "", "246"}};
  for (const Case& c : cases) {
    HideAll();
    Find<vcl::TEdit>("TW0")->SetText(c.first);
    Find<vcl::TEdit>("TW1")->SetText(c.second);
    Click(Button(1));
    EXPECT_EQ(Shown(), c.shown) << c.first << " / " << c.second;
  }
}

TEST_F(Clicks, EmptyFirstActionCountsAsSuccess) {
  // Nothing stands before the ^, so there is no check to fail: the first branch shows 1 and the
  // all-good line adds 5.
  Scene({"*button1*click*^picture1&visible+picture2=visible~", "*button1*clickALLGOOD*picture5#visible^",
         "*button1*clickALLBAD*picture6#visible^"});
  Click(Button(1));
  EXPECT_EQ(Shown(), "15");
}

TEST_F(Clicks, AllGoodLinesRunWithoutClickLines) {
  // With no click line nothing can fail, so both all-good lines run and the all-bad one doesn't.
  Scene({"*button1*clickALLGOOD*picture5#visible^", "*button1*clickALLGOOD*picture2#visible^",
         "*button1*clickALLBAD*picture6#visible^"});
  Click(Button(1));
  EXPECT_EQ(Shown(), "25");
  HideAll();
  Click(Button(1));
  EXPECT_EQ(Shown(), "25");  // at every click
}

TEST_F(Clicks, OnlyTheButtonsOwnLines) {
  // "button11" begins with "button1", so a plain prefix match would also show 1 and 4. The
  // upper-case line shows nothing, yet doesn't count as a failure, or 6 would appear instead of 5.
  Scene({"*button11*click*picture1#visible^", "*button1*click*picture2#visible^",
         "*BUTTON1*CLICK*picture3#visible^",  // found, but its object word is empty
         "*button1*clickALLBAD*picture6#visible^", "*button11*clickALLGOOD*picture4#visible^",
         "*button1*clickALLGOOD*picture5#visible^"});
  Click(Button(1));
  EXPECT_EQ(Shown(), "25");
}

TEST_F(Clicks, LinesAreReadAtEveryClick) {
  Scene({"*button1*click*picture1#visible^"});
  Click(Button(1));
  EXPECT_EQ(Shown(), "1");
  Write("allbuttons.txt", {"*button1*click*picture2#visible^"});
  Click(Button(1));
  // Picture 1 is still visible from the first click; the new line only adds 2.
  EXPECT_EQ(Shown(), "12");
  std::filesystem::remove(Task() + "/allbuttons.txt");
  HideAll();
  Click(Button(1));  // no file: nothing
  EXPECT_EQ(Shown(), "");
}

TEST_F(Clicks, ErrorAbandonsTheClickAndKeepsThePressedPicture) {
  Scene({"*button1*click*text1#textcolor red^", "*button1*click*picture1#visible^",
         "*button1*clickALLGOOD*picture5#visible^"});
  // No text block 1 exists: the colour is not converted and nothing fails.
  Click(Button(1));
  EXPECT_EQ(Shown(), "15");
  EXPECT_TRUE(MessageBoxes().empty());

  HideAll();
  // Text window 1 does exist, so this time the colour is converted and fails. The next click line
  // must then not run.
  Write("allbuttons.txt", {"*button1*name*b.bmp#*button1*pressedname*bp.bmp#",
                           "*button1*click*textwindow1#textcolor red^", "*button1*click*picture1#visible^"});
  Find<vcl::TEdit>("TW0")->SetText("typed");
  Click(Button(1));
  EXPECT_EQ(MessageBoxes(), std::vector<std::string>{"'' is not a valid integer value."});
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(PictureWidth(), 41);  // the release was skipped
}

TEST_F(Clicks, TheMainWindowTakesClicksAgainAfterAnErrorWindow) {
  Scene({"*button1*click*#playvideo gone.avi^"});
  Click(Button(1));
  Click(Button(1));
  // A main window left blocked by the first error window would give only one text.
  EXPECT_EQ(ErrorTexts().size(), 2u);
}

// Thousands of click lines: the file is read once per click, and the lines
// run in file order (the last line of each picture decides what it shows).
TEST_F(Clicks, ManyLinesReadOncePerClickInFileOrder) {
  std::vector<std::string> lines;
  for (int k = 0; k < 3000; ++k) {
    const int n = k % 6 + 1;
    // 3000 lines make 500 rounds of six. Even rounds show 2, 4 and 6 only; the last, round 499, is
    // odd and leaves 1, 2, 4, 5 and 6. Run backwards, the lines would end on round 0 and leave 2,
    // 4 and 6.
    const bool show = (k / 6) % 2 == 1 ? n != 3 : n % 2 == 0;  // the last round shows all but 3
    lines.push_back("*button1*click*picture" + std::to_string(n) + "#" + (show ? "visible" : "invisible") + "^");
  }
  // Supplies the missing 3, so "123456" needs both the right line order and the all-good line; the
  // all-bad line would hide 1.
  lines.push_back("*button1*clickALLGOOD*picture3#visible^");
  lines.push_back("*button1*clickALLBAD*picture1#invisible^");
  Scene(lines, false);
  HideAll();
  // Zeroed after Scene, so opens made while writing the task and starting the player don't count.
  g_buttonFileOpens = 0;
  Click(Button(1));
  EXPECT_EQ(g_buttonFileOpens, 1);
  EXPECT_EQ(Shown(), "123456");
}

}  // namespace
