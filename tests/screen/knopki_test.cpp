// Picture buttons of the main screen, and the same builder on a Ura build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sysutils.h"
#include "screen/vostrel_serv_URA.h"
#include "screen/vostrel_serv_knopki.h"
#include "support/shown_messages.h"
#include "support/test_host.h"

namespace {

using screen::Flavour;
using testsupport::TestHost;

constexpr Flavour kBoth[] = {Flavour::Designer, Flavour::Player};
// HandlersOf gives a bit mask that the tests compare for equality, so a handler too many fails as
// surely as a missing one.
constexpr unsigned kDesignerAll =
    TestHost::kDragOver | TestHost::kDragDrop | TestHost::kEndDrag | TestHost::kMouseDown | TestHost::kClick;

const char* FlavourName(Flavour f) { return f == Flavour::Designer ? "designer" : "player"; }

// A null control ends this helper before the first dereference, but ASSERT in a helper returns
// only from the helper, so the calling test goes on.
void ExpectBox(const vcl::TControl* c, int l, int t, int w, int h, const std::string& what) {
  ASSERT_NE(c, nullptr) << what;
  EXPECT_EQ(c->Left(), l) << what;
  EXPECT_EQ(c->Top(), t) << what;
  EXPECT_EQ(c->Width(), w) << what;
  EXPECT_EQ(c->Height(), h) << what;
}

// The table is indexed by button number minus one. A lone button 5 therefore makes five slots, the
// first four of them empty.
TEST(Buttons, OnlyButtonFive) {
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    host.Task().Picture("b.bmp", 200, 100);
    // The width is 3 tenths of the client width, 1000 / 10 * 3 = 300. No height is given, so it
    // follows the picture's 200 to 100 ratio and becomes 150.
    host.Task().Write("allbuttons.txt", {"*button5*name*b.bmp#*button5*widthindivision*10#3#",
                                         "*button5*click*show*picture1#"});
    screen::BuildButtons(host);
    const auto& b = host.Tables().Buttons;
    ASSERT_EQ(b.size(), 5u) << FlavourName(f);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(b[i]);
    vcl::TImage* button = b[4].get();
    ExpectBox(button, 0, 0, 300, 150, "button5");
    EXPECT_EQ(button->Name(), "Nazhimalka5");
    EXPECT_EQ(button->Cursor(), vcl::TCursor::crHandPoint);
    EXPECT_TRUE(button->Stretch());
    EXPECT_FALSE(button->AutoSize());
    EXPECT_TRUE(button->Visible());
    if (f == Flavour::Designer) {
      EXPECT_EQ(button->Hint(), " Nazhimalka5 (b.bmp) ");
      EXPECT_TRUE(button->ShowHint());
      EXPECT_EQ(TestHost::HandlersOf(*button), kDesignerAll);
    } else {
      EXPECT_EQ(button->Hint(), "");
      EXPECT_EQ(TestHost::HandlersOf(*button), TestHost::kClick);  // no pressed picture
    }
  }
}

// The lines are added to a button that has only its name; the box is what a 200 x 100 picture then
// gets on a 1000 x 700 client.
struct SizeCase {
  std::vector<std::string> lines;
  int left, top, width, height;
};

TEST(Buttons, SizedByOneTwoOrNoKeys) {
  // One size key keeps the ratio: height 50 gives width 100, and width 999 gives height 499.5,
  // rounded to 500. Two size keys are both obeyed, so 50 by 700 / 7 = 100 may distort the picture.
  // Centring gives (1000 - 200) / 2 = 400 and (700 - 100) / 2 = 300. "$20" is hexadecimal, hence
  // 32.
  const SizeCase cases[] = {
      {{}, 0, 0, 200, 100},
      {{"*button1*heightinpixels*50#"}, 0, 0, 100, 50},
      {{"*button1*widthinpixels*50#*button1*heightindivision*7#1#"}, 0, 0, 50, 100},
      {{"*button1*leftindivision*#center#*button1*topindivision*#center#"}, 400, 300, 200, 100},
      // Centred to 0: the pixel key is read instead.
      {{"*button1*widthinpixels*999#*button1*leftindivision*#center#*button1*leftinpixels*8#"}, 8, 0, 999, 500},
      {{"*button1*leftindivision*4#1#*button1*topinpixels*$20#"}, 250, 32, 200, 100},
  };
  for (const SizeCase& c : cases) {
    TestHost host(Flavour::Player, 1000, 700);
    host.Task().Picture("b.bmp", 200, 100);
    // The name line comes first in each case; the last line, taken by lines.back(), labels a
    // failure.
    std::vector<std::string> lines = {"*button1*name*b.bmp#"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    host.Task().Write("allbuttons.txt", lines);
    screen::BuildButtons(host);
    ASSERT_EQ(host.Tables().Buttons.size(), 1u);
    ExpectBox(host.Tables().Buttons[0].get(), c.left, c.top, c.width, c.height, lines.back());
  }
}

TEST(Buttons, FlagsPressedPicturesAndMissingFiles) {
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    host.Task().Picture("b.bmp", 20, 10);
    host.Task().Picture("down.bmp", 20, 10);
    // A flag counts only with a blank after its "#", which is why the flags of buttons 1 and 2 end
    // in a blank and the one of button 4, which has none, leaves it visible. Button 2's flag in
    // capitals still works, and button 11 shows that the main screen goes on past ten.
    host.Task().Write("allbuttons.txt",
                      {"*button1*name*b.bmp#*button1*pressedname*down.bmp#*button1transparent*yes# ",
                       "*button2*name*b.bmp#*button2*pressedname*gone.bmp#*BUTTON2VISIBLE*NO# ",
                       "*button3*name*missing.bmp#", "*button4*name*b.bmp#*button4visible*no#",
                       "*button11*name*b.bmp#"});
    screen::BuildButtons(host);
    const auto& b = host.Tables().Buttons;
    const std::string what = FlavourName(f);
    ASSERT_EQ(b.size(), 11u) << what;
    EXPECT_TRUE(b[0]->Transparent());
    EXPECT_TRUE(b[0]->Visible());
    EXPECT_FALSE(b[1]->Visible());
    EXPECT_FALSE(b[1]->Transparent());
    EXPECT_FALSE(b[2]);
    EXPECT_TRUE(b[3]->Visible());  // the flag ends its line
    EXPECT_TRUE(b[10]);
    if (f == Flavour::Designer) {
      // The designer also reports a missing pressed picture, and the order of the errors follows
      // the button numbers: button 2's file before button 3's.
      EXPECT_EQ(host.fileErrors, (std::vector<std::string>{"gone.bmp", "missing.bmp"}));
      EXPECT_EQ(TestHost::HandlersOf(*b[1]), kDesignerAll);
    } else {
      EXPECT_EQ(host.fileErrors, std::vector<std::string>{"missing.bmp"});
      // In the player the mouse down and up handlers are attached only if the pressed picture
      // exists. Button 2 names one that is not there and keeps just the click.
      EXPECT_EQ(TestHost::HandlersOf(*b[0]), TestHost::kClick | TestHost::kMouseDown | TestHost::kMouseUp);
      EXPECT_EQ(TestHost::HandlersOf(*b[1]), TestHost::kClick);
    }
    // The attachment records whether the pressed picture exists in both programs, although only
    // the player's handlers depend on it.
    EXPECT_TRUE(host.AttachmentOf(b[0].get())->pressedPictureExists);
    EXPECT_FALSE(host.AttachmentOf(b[1].get())->pressedPictureExists);
  }
}

TEST(Buttons, KeyCaseAndMissingFile) {
  for (Flavour f : kBoth) {
    TestHost host(f);
    host.Task().Picture("b.bmp", 20, 10);
    // Text in front of a key does no harm, so button 1 is found behind ">>>". The second line
    // differs from its key only in case, which is where the two programs part.
    host.Task().Write("allbuttons.txt", {">>>*button1*name*b.bmp#", "*Button2*Name*b.bmp#"});
    screen::BuildButtons(host);
    const auto& b = host.Tables().Buttons;
    EXPECT_TRUE(b.size() >= 1 && b[0]);
    if (f == Flavour::Designer) {
      EXPECT_EQ(b.size(), 1u);  // line 2 found, but its value is "*b.bmp"
      // The key has 14 characters, and a key not found exactly is cut at its own length, so the
      // value starts at character 14, the closing "*". No such file exists, which gives an error
      // and no second slot.
      EXPECT_EQ(host.fileErrors, std::vector<std::string>{"*b.bmp"});
    } else {
      EXPECT_EQ(b.size(), 1u);
      EXPECT_TRUE(host.fileErrors.empty());
    }
    host.FreeScreen();
    host.Task().Remove("allbuttons.txt");
    // A second build on the same host, with the screen freed and the file gone, has to leave an
    // empty table.
    screen::BuildButtons(host);
    EXPECT_TRUE(host.Tables().Buttons.empty());
  }
}

TEST(Buttons, UndecodablePictureIsShownAndThatButtonSkipped) {
  for (Flavour f : kBoth) {
    TestHost host(f);
    host.Task().Picture("b.bmp", 20, 10);
    // The file exists but holds no image, so this takes the path of a failed decoding, not that of
    // a missing file.
    host.Task().WriteRaw("bad.png", "broken");
    host.Task().Write("allbuttons.txt", {"*button1*name*b.bmp#", "*button2*name*bad.png#", "*button3*name*b.bmp#"});
    // The collector has to exist before the build, since the message is shown while the buttons
    // are being made.
    testsupport::ShownMessages shown;
    EXPECT_NO_THROW(screen::BuildButtons(host));
    ASSERT_EQ(shown.texts.size(), 1u);
    EXPECT_NE(shown.texts[0].find("bad.png"), std::string::npos) << shown.texts[0];
    const auto& b = host.Tables().Buttons;
    // The failure stays with button 2: its slot is empty, and button 3 is still built in its own
    // place.
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0]->Name(), "Nazhimalka1");
    EXPECT_FALSE(b[1]);
    EXPECT_EQ(b[2]->Name(), "Nazhimalka3");
  }
}

TEST(Buttons, UraBuild) {
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    host.Task().Picture("b.bmp", 20, 10);
    // The first width line holds the key only in another case: read ignoring
    // case it gives nothing usable.
    std::vector<std::string> lines = {"*button1*name*b.bmp#*Button1Visible*no# ", "*Button1*WidthInPixels*99#",
                                      "*button1*widthinpixels*40#", "*Button2*Name*b.bmp#", "*button12*name*b.bmp#"};
    host.Task().Write("victorypictures.txt", lines);
    screen::MeasureReader& reader = screen::UraMeasures(host);
    // The Ura build hands the same builder another file and its own measure reader; the results go
    // to UraButtons and leave the main screen's table empty.
    screen::BuildButtons(screen::UraScreenBuild(host, reader, host.Task().File("victorypictures.txt")));
    const auto& u = host.Tables().UraButtons;
    const std::string what = FlavourName(f);
    EXPECT_TRUE(host.Tables().Buttons.empty());
    ASSERT_FALSE(u.empty()) << what;
    vcl::TImage* b1 = u[0].get();
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->Name(), "URANazhimalka1");
    EXPECT_TRUE(host.fileErrors.empty()) << what;  // names found exactly in both programs
    if (f == Flavour::Designer) {
      // Buttons 1 to 10; flags counted exactly; measures ignoring case.
      EXPECT_EQ(u.size(), 1u);
      // The visibility flag is written "*Button1Visible*", which the designer's exact count does
      // not see, so the button stays visible.
      EXPECT_TRUE(b1->Visible());
      // Ignoring case, the designer stops at the "WidthInPixels" line and gets "*99", which is no
      // number. The picture's own width of 20 remains, and the exact line with 40 is not used.
      EXPECT_EQ(b1->Width(), 20);
      EXPECT_EQ(b1->Hint(), " URANazhimalka1 (b.bmp) ");
      EXPECT_EQ(TestHost::HandlersOf(*b1), kDesignerAll);
    } else {
      // The player goes on past button 10, so button 12 sets the table size. Button 2 stays out
      // because its name key is in another case.
      EXPECT_EQ(u.size(), 12u);
      // Here the player ignores the case of the flag and hides the button, the opposite of what it
      // does with names and measures.
      EXPECT_FALSE(b1->Visible());
      EXPECT_EQ(b1->Width(), 40);  // measures exact like every player reader
      EXPECT_EQ(u[11]->Name(), "URANazhimalka12");
      EXPECT_EQ(TestHost::HandlersOf(*b1), TestHost::kClick);
    }
    EXPECT_EQ(host.AttachmentOf(b1)->kind, screen::ObjectKind::UraButton);
  }
}

}  // namespace
