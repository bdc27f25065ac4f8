// Text windows of the main screen, in both programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "screen/description.h"
#include "screen/vostrel_serv_edits.h"
#include "screen/vostrel_serv_nadpisi.h"
#include "support/shown_messages.h"
#include "support/test_host.h"

namespace {

using screen::Flavour;
using testsupport::TestHost;

// The height of one line of " Hello" in a font, measured on a label of its own.
int OneLineHeight(TestHost& host, const std::string& name, int size, bool bold) {
  vcl::TLabel probe(nullptr);
  // The probe sits on the host's own form, so it is measured under the same parent as the edit it
  // will be compared with.
  probe.SetParent(&host.Form1());
  probe.Font().SetName(name);
  probe.Font().SetSize(size);
  if (bold) probe.Font().SetStyle(vcl::fsBold);
  probe.SetCaption(" Hello");
  // Read last, because an autosized label's height follows the font and caption set above.
  const int h = probe.Height();
  // The probe is a stack object, so it is taken off the form before it is destroyed and the form
  // keeps only its own controls.
  probe.SetParent(nullptr);
  return h;
}

// Each TEST_P below runs once per flavour. Designer() picks the expected value where the two
// programs differ; expectations without it hold for both.
class TextWindowsBothFlavours : public ::testing::TestWithParam<Flavour> {
 protected:
  bool Designer() const { return GetParam() == Flavour::Designer; }
};

TEST_P(TextWindowsBothFlavours, OnlyRightAnswersGiveADefaultWindow) {
  TestHost host(GetParam(), 1000, 700);
  // Answers alone are enough to create a window. The highest number, 4, sets the table size, and
  // window N sits at index N - 1, so indexes 0 to 2 stay empty. Two answers for the same window
  // still give one edit.
  host.Task().Write("alltextwindows.txt", {"---answers", "*textwindow4*rightanswer*cat#", "*textwindow4*rightanswer*dog#"});
  screen::BuildTextWindows(host);
  ASSERT_EQ(host.Tables().TextWindows.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(host.Tables().TextWindows[static_cast<size_t>(i)]);
  vcl::TEdit* edit = host.Tables().TextWindows[3].get();
  ASSERT_NE(edit, nullptr);
  // The designer names the edit by its number in the task file, counted from one, while the player
  // uses the table index, counted from zero.
  EXPECT_EQ(edit->Name(), Designer() ? "textwindow4" : "TW3");
  EXPECT_EQ(edit->Width(), 900);
  EXPECT_EQ(edit->Left(), 0);
  EXPECT_EQ(edit->Top(), 0);
  EXPECT_EQ(edit->Text(), "");
  EXPECT_EQ(edit->Font().Name(), "Arial");
  EXPECT_EQ(edit->Font().Size(), screen::DefaultFontSize());
  // Compared with a measured label instead of a fixed number, because pixel heights depend on the
  // fonts of the machine.
  EXPECT_EQ(edit->Height(), OneLineHeight(host, "Arial", screen::DefaultFontSize(), false));
  EXPECT_EQ(edit->BorderStyle(), vcl::TBorderStyle::bsSingle);
  EXPECT_TRUE(edit->Visible());
  if (Designer()) {
    EXPECT_EQ(edit->Hint(), " textwindow4");
    EXPECT_TRUE(edit->ShowHint());
    EXPECT_EQ(TestHost::HandlersOf(*edit), TestHost::DesignerHandlers(screen::ObjectKind::TextWindow, false));
  } else {
    EXPECT_EQ(edit->Hint(), "");
    EXPECT_EQ(TestHost::HandlersOf(*edit), 0u);
  }
}

TEST_P(TextWindowsBothFlavours, GluedItemsAloneMakeNoWindow) {
  TestHost host(GetParam());
  // In these items the property is glued to the number, as in textwindow2font, with no asterisk
  // between. They only adjust a window that another item creates, so the table stays empty instead
  // of growing to two slots.
  host.Task().Write("alltextwindows.txt", {"*textwindow2font*Courier New# *textwindow2bold*yes# "});
  screen::BuildTextWindows(host);
  EXPECT_TRUE(host.Tables().TextWindows.empty());
}

TEST_P(TextWindowsBothFlavours, HeightIsOneLineOfItsFont) {
  // A font size is written as a screen height followed by a size for that height. Giving the
  // current screen height makes the ratio one, so 30 stays 30 and 9 stays 9 on any machine.
  const int sh = vcl::Screen->Height();
  struct Case {
    std::string items;
    std::string font;
    int size;
    bool bold;
  };
  const std::vector<Case> cases = {
      {"*textwindow1*text*x#", "Arial", screen::DefaultFontSize(), false},
      {"*textwindow1*fontsize*" + std::to_string(sh) + "#30# *textwindow1bold*yes# ", "Arial", 30, true},
      {"*textwindow1*fontsize*" + std::to_string(sh) + "#9# *textwindow1font*Courier New#", "Courier New", 9, false},
  };
  for (const Case& c : cases) {
    // A fresh host for each case keeps the windows and fonts of one case out of the next.
    TestHost host(GetParam());
    host.Task().Write("alltextwindows.txt", {c.items});
    screen::BuildTextWindows(host);
    ASSERT_EQ(host.Tables().TextWindows.size(), 1u) << c.items;
    vcl::TEdit* edit = host.Tables().TextWindows[0].get();
    EXPECT_EQ(edit->Font().Size(), c.size) << c.items;
    EXPECT_EQ(static_cast<bool>(edit->Font().Style() & vcl::fsBold), c.bold) << c.items;
    EXPECT_EQ(edit->Height(), OneLineHeight(host, c.font, c.size, c.bold)) << c.items;
    EXPECT_FALSE(edit->AutoSize());
  }
}

TEST_P(TextWindowsBothFlavours, CentredByFinalSizeOverPixelPlaces) {
  TestHost host(GetParam(), 1000, 700);
  // The width is 3 tenths of 1000, which is 300, so the centred left edge is (1000 - 300) / 2 =
  // 350. Centring with the default width of 900 would give 50 instead. The pixel places 5 and 7
  // must lose to the centring, although they come later in the file.
  host.Task().Write("alltextwindows.txt",
                    {"*textwindow1*widthindivision*10#3# *textwindow1*topindivision*#center#",
                     "*textwindow1*leftindivision*#center# *textwindow1*leftinpixels*5# *textwindow1*topinpixels*7#"});
  screen::BuildTextWindows(host);
  ASSERT_EQ(host.Tables().TextWindows.size(), 1u);
  vcl::TEdit* edit = host.Tables().TextWindows[0].get();
  EXPECT_EQ(edit->Width(), 300);
  EXPECT_EQ(edit->Left(), 350);
  // The height comes from the font, so the expected top is worked out from the height the edit
  // really got.
  EXPECT_EQ(edit->Top(), (700 - edit->Height()) / 2);
}

TEST_P(TextWindowsBothFlavours, PlacesTextFlagsAndColours) {
  TestHost host(GetParam(), 1000, 700);
  // The top is 2 sevenths of 700, which is 200. The blanks around the text belong to the value and
  // must survive reading.
  host.Task().Write("alltextwindows.txt",
                    {"*textwindow1*text*  two blanks  # *textwindow1*leftinpixels*11# *textwindow1*topindivision*7#2#",
                     "*textwindow1noborder*yes# *textwindow1visible*no# *textwindow1color*clAqua# *textwindow1fontcolor*clNavy#",
                     "*textwindow10*text*ten#"});
  screen::BuildTextWindows(host);
  ASSERT_EQ(host.Tables().TextWindows.size(), 10u);
  vcl::TEdit* one = host.Tables().TextWindows[0].get();
  vcl::TEdit* ten = host.Tables().TextWindows[9].get();
  ASSERT_NE(one, nullptr);
  ASSERT_NE(ten, nullptr);
  EXPECT_EQ(one->Text(), "  two blanks  ");
  EXPECT_EQ(one->Left(), 11);
  EXPECT_EQ(one->Top(), 200);
  EXPECT_EQ(one->BorderStyle(), vcl::TBorderStyle::bsNone);
  EXPECT_FALSE(one->Visible());
  EXPECT_EQ(one->Color(), vcl::clAqua);
  EXPECT_EQ(one->Font().Color(), vcl::clNavy);
  // Window 1's items are not window 10's.
  EXPECT_EQ(ten->Text(), "ten");
  EXPECT_EQ(ten->BorderStyle(), vcl::TBorderStyle::bsSingle);
  EXPECT_TRUE(ten->Visible());
  EXPECT_EQ(ten->Left(), 0);
  // Windows 2 to 9 have no items, so their slots exist but hold nothing. Code that walks the table
  // has to check each slot.
  for (int i = 1; i < 9; ++i) EXPECT_FALSE(host.Tables().TextWindows[static_cast<size_t>(i)]);
}

TEST_P(TextWindowsBothFlavours, InitialTextInAnotherCase) {
  TestHost host(GetParam());
  host.Task().Write("alltextwindows.txt", {"*TEXTWINDOW2*TEXT*hello#"});
  screen::BuildTextWindows(host);
  // Both flavours count the window in spite of the capitals; they differ only in the text they
  // then read for it.
  ASSERT_EQ(host.Tables().TextWindows.size(), 2u);
  vcl::TEdit* edit = host.Tables().TextWindows[1].get();
  ASSERT_NE(edit, nullptr);
  // The player finds values only in exactly their case; the designer finds
  // the line and cuts from the key's length on.
  EXPECT_EQ(edit->Text(), Designer() ? "*hello" : "");
}

TEST_P(TextWindowsBothFlavours, MissingFileAndBadColour) {
  TestHost host(GetParam());
  // A task without the file simply has no text windows, and nothing is reported.
  screen::BuildTextWindows(host);
  EXPECT_TRUE(host.Tables().TextWindows.empty());
  EXPECT_TRUE(host.fileErrors.empty());

  host.Task().Write("alltextwindows.txt", {"*textwindow1*text*a#", "*textwindow2*text*b# *textwindow2color*nocolour#",
                                           "*textwindow3*text*c#"});
  // Set up before the build so that the message shown during it is collected.
  testsupport::ShownMessages shown;
  EXPECT_NO_THROW(screen::BuildTextWindows(host));
  EXPECT_EQ(shown.texts, std::vector<std::string>{"'nocolour' is not a valid integer value."});
  // The bad colour costs only its own window. Slot 1 is left empty, the table keeps its three
  // slots, and window 3 is still built under its usual name, so one bad item does not shift or
  // stop the others.
  ASSERT_EQ(host.Tables().TextWindows.size(), 3u);
  EXPECT_EQ(host.Tables().TextWindows[0]->Text(), "a");
  EXPECT_FALSE(host.Tables().TextWindows[1]);
  EXPECT_EQ(host.Tables().TextWindows[2]->Text(), "c");
  EXPECT_NE(host.Find(Designer() ? "textwindow3" : "TW2"), nullptr);
}

// The generator gives each run a readable suffix, Designer or Player, in place of an index.
INSTANTIATE_TEST_SUITE_P(Flavours, TextWindowsBothFlavours, ::testing::Values(Flavour::Designer, Flavour::Player),
                         [](const auto& info) { return info.param == Flavour::Designer ? "Designer" : "Player"; });

}  // namespace
