// Text blocks and lists of the main screen, in both programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"
#include "platform/stdctrls.h"
#include "screen/description.h"
#include "screen/vostrel_serv_URA.h"
#include "screen/vostrel_serv_backpic.h"
#include "screen/vostrel_serv_nadpisi.h"
#include "support/shown_messages.h"
#include "support/test_host.h"

namespace {

using screen::Flavour;
using testsupport::TestHost;

// Width of a text in a font, measured as the builders measure (one line).
int TextWidth(TestHost& host, const vcl::TFont& font, const std::string& text) {
  // This label belongs to the host and is shared with LineHeight. Each call overwrites its font
  // and caption, so the size has to be read before the next measurement.
  vcl::TLabel& m = host.LabelServant();
  m.Font().Assign(font);
  m.SetCaption(text);
  return m.Width();
}

// Height of a single line in a font; a label taller than this has wrapped.
int LineHeight(TestHost& host, const vcl::TFont& font) {
  vcl::TLabel& m = host.LabelServant();
  m.Font().Assign(font);
  m.SetCaption("Hello");
  return m.Height();
}

// Bare pointers in the order of the running label index. They own nothing and are of use only as
// long as the host keeps its labels, so they must not be kept past FreeScreen.
std::vector<vcl::TLabel*> Labels(TestHost& host) {
  std::vector<vcl::TLabel*> out;
  for (const auto& ref : host.Tables().TextLineLabels) out.push_back(ref.get());
  return out;
}

// The same item for list 1 in place of text block 1.
std::string ReplaceText(const std::string& item) {
  // Only the first six characters are exchanged: "*text1*fontsize*2#1#" becomes
  // "*list1*fontsize*2#1#". An empty item stays empty.
  std::string s = item;
  if (s.rfind("*text1", 0) == 0) s = "*list1" + s.substr(6);
  return s;
}

class TextsBothFlavours : public ::testing::TestWithParam<Flavour> {};

TEST_P(TextsBothFlavours, RunningLabelIndexAcrossBlocksAndEmptyLines) {
  TestHost host(GetParam());
  host.Task().Write("allbacktexts.txt",
                    {"---texts",
                     "*text1*string1*One# *text1*topinpixels*50#",
                     "*text1*string2*Two#",
                     "*text1*string3*#",
                     "*text1*string4*Four#",
                     "*text2*string1*Alpha#",
                     "*text2*string2*Beta#",
                     // block 3 exists but has no line with text
                     "*text3*string1*#",
                     // block 4: an empty first line; line 2 starts the block
                     "*text4*string1*# *text4*string2*Late# *text4*topinpixels*300#"});
  screen::BuildTexts(host);

  const std::vector<vcl::TLabel*> labels = Labels(host);
  // Nine strings are written and three of them are empty. An empty one takes no label and no
  // index, which leaves six.
  ASSERT_EQ(labels.size(), 6u);
  for (vcl::TLabel* l : labels) ASSERT_NE(l, nullptr);
  const bool designer = GetParam() == Flavour::Designer;
  const std::vector<std::string> captions = {"One", "Two", "Four", "Alpha", "Beta", "Late"};
  for (size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(labels[i]->Caption(), captions[i]);
    // Both names come from the same running index, counted from 1 in the designer and from 0 in
    // the player; neither starts again with a new block.
    EXPECT_EQ(labels[i]->Name(), designer ? "text" + std::to_string(i + 1) : "TLine" + std::to_string(i));
  }

  ASSERT_EQ(host.TextLabelMap.size(), 4u);
  // Each pair is a block's first label and its number of labels. Block 1 has labels 0 to 2, so
  // block 2 starts at 3; block 3 has no label and keeps 0, 0; block 4 starts at 5 with its second
  // string.
  const std::vector<std::pair<int, int>> map = {{0, 3}, {3, 2}, {0, 0}, {5, 1}};
  for (size_t n = 0; n < map.size(); ++n) {
    EXPECT_EQ(host.TextLabelMap[n].FirstLabel, map[n].first) << "block " << n + 1;
    EXPECT_EQ(host.TextLabelMap[n].LabelCount, map[n].second) << "block " << n + 1;
  }

  // Each line directly under the one before; a missing line leaves no gap.
  EXPECT_EQ(labels[0]->Top(), 50);
  EXPECT_EQ(labels[1]->Top(), labels[0]->Top() + labels[0]->Height() + 1);
  EXPECT_EQ(labels[2]->Top(), labels[1]->Top() + labels[1]->Height() + 1);
  // Block 2 gives no top and so starts at 0; it is not placed below block 1.
  EXPECT_EQ(labels[3]->Top(), 0);
  EXPECT_EQ(labels[5]->Top(), 300);

  // Designer: the first line of a block carries the drag handlers, every line
  // the click and the block's hint; the player attaches nothing.
  if (designer) {
    EXPECT_EQ(TestHost::HandlersOf(*labels[0]), TestHost::DesignerHandlers(screen::ObjectKind::TextLine, true));
    EXPECT_EQ(TestHost::HandlersOf(*labels[1]), unsigned(TestHost::kClick));
    EXPECT_EQ(TestHost::HandlersOf(*labels[5]), TestHost::DesignerHandlers(screen::ObjectKind::TextLine, true));
    // Label 4 is the second line of block 2. Its own name is "text5", but the hint gives the
    // number of the block, the number used in the task file.
    EXPECT_EQ(labels[4]->Hint(), "text2");
    EXPECT_TRUE(labels[4]->ShowHint());
  } else {
    for (vcl::TLabel* l : labels) {
      EXPECT_EQ(TestHost::HandlersOf(*l), 0u);
      EXPECT_EQ(l->Hint(), "");
    }
  }
}

TEST_P(TextsBothFlavours, LooksOfABlock) {
  TestHost host(GetParam());
  // A flag needs a blank after its "#", even at the end of a line. "*text1visible*no# " has one
  // and works; "*text2bold*yes#" has none and is ignored. The capitals in "*TEXT1BOLD*YES#" make
  // no difference.
  host.Task().Write("allbacktexts.txt",
                    {"*text1*string1*  Hello # *text1*leftinpixels*20#",
                     "*text1font*Courier New# *text1fontcolor*clRed# *text1color*$00FF00#",
                     "*TEXT1BOLD*YES# *text1transparent*yes# *text1visible*no# ",
                     "*text2*string1*Plain#",
                     "*text2bold*yes#"});  // no blank after "#": not seen
  screen::BuildTexts(host);
  ASSERT_EQ(host.Tables().TextLineLabels.size(), 2u);
  vcl::TLabel* a = host.Tables().TextLineLabels[0].get();
  vcl::TLabel* b = host.Tables().TextLineLabels[1].get();
  // Blanks inside the text item belong to the caption and are not trimmed.
  EXPECT_EQ(a->Caption(), "  Hello ");
  EXPECT_EQ(a->Left(), 20);
  EXPECT_EQ(a->Font().Name(), "Courier New");
  EXPECT_EQ(a->Font().Color(), vcl::clRed);
  EXPECT_EQ(a->Color(), 0x00FF00);
  EXPECT_TRUE(a->Font().Style() & vcl::fsBold);
  EXPECT_TRUE(a->Transparent());
  EXPECT_FALSE(a->Visible());
  EXPECT_TRUE(a->WordWrap());
  EXPECT_TRUE(a->AutoSize());

  // The second block shows the defaults: Arial, not bold, opaque, visible and in the form's
  // colour. Nothing set for block 1 may carry over to it.
  EXPECT_EQ(b->Font().Name(), "Arial");
  EXPECT_FALSE(b->Font().Style() & vcl::fsBold);
  EXPECT_FALSE(b->Transparent());
  EXPECT_TRUE(b->Visible());
  EXPECT_EQ(b->Color(), host.Form1().Color());
}

TEST_P(TextsBothFlavours, FontSizeDefaultsByScreenHeight) {
  // The font size depends on the height of the real screen, not on the host's client size, so the
  // expected values are computed from whatever screen the test runs on.
  const int sh = vcl::Screen->Height();
  ASSERT_GT(sh, 0);
  struct Case {
    std::string item;  // the font size item, or nothing
    int expected;
  };
  // The item holds a divisor and a multiplier for the screen height. Dividing by the height itself
  // and taking 12 gives 12 on any screen, "2#1#" gives half the height, and a result of 0 falls
  // back to the default of height / 40.
  const std::vector<Case> cases = {
      {"", screen::RoundHalfEven(static_cast<long double>(sh) / 40)},
      {"*text1*fontsize*" + std::to_string(sh) + "#12#", 12},
      {"*text1*fontsize*" + std::to_string(sh) + "#0#", screen::RoundHalfEven(static_cast<long double>(sh) / 40)},
      {"*text1*fontsize*2#1#", screen::RoundHalfEven(static_cast<long double>(sh) / 2)},
  };
  for (const Case& c : cases) {
    TestHost host(GetParam());
    host.Task().Write("allbacktexts.txt", {"*text1*string1*Size# " + c.item,
                                           "*list1*string1*Item# " + ReplaceText(c.item)});
    // The text block and the list get the same item in one file, so both have to arrive at the
    // same size.
    screen::BuildTextsAndLists(host);
    ASSERT_EQ(host.Tables().TextLineLabels.size(), 1u) << c.item;
    EXPECT_EQ(host.Tables().TextLineLabels[0]->Font().Size(), c.expected) << c.item;
    ASSERT_EQ(host.Tables().Lists.size(), 1u) << c.item;
    EXPECT_EQ(host.Tables().Lists[0]->Font().Size(), c.expected) << c.item;
  }
}

TEST(Texts, DefaultFontSizeOfCommonScreens) {
  // Screen height / 40, rounded with halves to even.
  EXPECT_EQ(screen::RoundHalfEven(768.0L / 40), 19);
  // 1080 / 40 is exactly 27, while 768 / 40 = 19.2 goes down to 19.
  EXPECT_EQ(screen::RoundHalfEven(1080.0L / 40), 27);
  EXPECT_EQ(screen::DefaultFontSize(), screen::RoundHalfEven(static_cast<long double>(vcl::Screen->Height()) / 40));
}

// Two words whose one-line width lies just inside a width limit of 900 but
// beyond 897: they share one line under a limit of 900 and wrap under 897.
std::string TwoWordsBetween897And900(TestHost& host, const vcl::TFont& font) {
  // The first word grows by one narrow letter per step, so the width creeps up to the target
  // range, which is only three pixels wide.
  for (int k = 1; k < 2000; ++k) {
    std::string text = std::string(static_cast<size_t>(k), 'i') + " i";
    const int w = TextWidth(host, font, text);
    if (w > 897 && w <= 900) return text;
    if (w > 900) {
      // Narrow steps overshot: try a slightly wider tail.
      for (const char* tail : {" l", " j", " r", " t", " f"}) {
        // Goes back one letter and tries tails of slightly different width, since one more "i"
        // jumped over the range.
        text = std::string(static_cast<size_t>(k - 1), 'i') + tail;
        const int w2 = TextWidth(host, font, text);
        if (w2 > 897 && w2 <= 900) return text;
      }
      // An empty result means that this font offers no suitable text; the caller checks for it
      // before building anything.
      return {};
    }
  }
  return {};
}

TEST_P(TextsBothFlavours, WidthLimitKeepsOffTheRightEdge) {
  const int sh = vcl::Screen->Height();
  // Dividing the screen height by itself and taking 8 fixes the size at 8 on any screen. It has to
  // match the Arial 8 used for measuring below, or the chosen words would have another width in
  // the built label.
  const std::string size = "*text1*fontsize*" + std::to_string(sh) + "#8#";
  TestHost probe(GetParam());
  vcl::TFont font;
  font.SetName("Arial");
  font.SetSize(8);
  const std::string words = TwoWordsBetween897And900(probe, font);
  ASSERT_FALSE(words.empty()) << "no text of that width in this font";
  const int oneLine = LineHeight(probe, font);

  struct Case {
    std::string left;
    bool wraps;
  };
  // Client width 1000: 900 by default; a left of 100 reaches 1000, so the
  // limit becomes 897; a left of 99 keeps 900.
  for (const Case& c : std::vector<Case>{{"", false}, {"*text1*leftinpixels*99#", false},
                                          {"*text1*leftinpixels*100#", true}}) {
    TestHost host(GetParam(), 1000, 700);
    host.Task().Write("allbacktexts.txt", {"*text1*string1*" + words + "# " + size + " " + c.left});
    screen::BuildTexts(host);
    ASSERT_EQ(host.Tables().TextLineLabels.size(), 1u);
    vcl::TLabel* l = host.Tables().TextLineLabels[0].get();
    // Wrapping is recognised by height: the same words take more than one line only if the limit
    // fell to 897.
    EXPECT_EQ(l->Height() > oneLine, c.wraps) << c.left;
    EXPECT_LE(l->Width(), c.wraps ? 897 : 900) << c.left;
  }

  // The Ura screen keeps the width as read: a left of 100 still gives 900.
  TestHost host(GetParam(), 1000, 700);
  host.Task().Write("victorytexts.txt", {"*text1*string1*" + words + "# " + size + " *text1*leftinpixels*100#"});
  screen::BuildTexts(screen::UraScreenBuild(host, screen::UraMeasures(host), host.Task().File("victorytexts.txt")));
  ASSERT_EQ(host.Tables().TextLineLabels.size(), 1u);
  // One line in height proves the limit of 900, since these words are wider than 897.
  EXPECT_EQ(host.Tables().TextLineLabels[0]->Height(), oneLine);
  EXPECT_EQ(host.Tables().TextLineLabels[0]->Left(), 100);
}

TEST_P(TextsBothFlavours, UraBlocksOneToTwentyFiveUnderUraNames) {
  TestHost host(GetParam());
  host.Task().Write("allbacktexts.txt", {"*text1*string1*main# *text1*string2*more#"});
  screen::BuildTexts(host);
  ASSERT_EQ(host.Tables().TextLineLabels.size(), 2u);
  // The main screen's two labels have to be gone before the Ura texts are built, so that the
  // checks below see only Ura labels.
  host.FreeScreen();
  // Block 25 is the last one read, so block 26 must leave no trace in either the labels or the
  // map.
  host.Task().Write("losttexts.txt", {"*text2*string1*two#", "*text25*string1*last#", "*text26*string1*never#"});
  screen::BuildTexts(screen::UraScreenBuild(host, screen::UraMeasures(host), host.Task().File("losttexts.txt")));
  // The running index starts again at 0 and the map holds the Ura blocks only.
  ASSERT_EQ(host.Tables().TextLineLabels.size(), 2u);
  const bool designer = GetParam() == Flavour::Designer;
  // In the designer the labels of both screens are called "text" and a number, so the name does
  // not tell them apart; in the player the "ura" prefix does.
  EXPECT_EQ(host.Tables().TextLineLabels[0]->Name(), designer ? "text1" : "uraTLine0");
  EXPECT_EQ(host.Tables().TextLineLabels[1]->Name(), designer ? "text2" : "uraTLine1");
  EXPECT_EQ(host.Tables().TextLineLabels[1]->Caption(), "last");
  // The map reaches up to the highest block with text and has an entry for each block before it,
  // so two labels go with 25 entries. Block 2 owns label 0 and block 25 owns label 1.
  ASSERT_EQ(host.TextLabelMap.size(), 25u);
  EXPECT_EQ(host.TextLabelMap[0].LabelCount, 0);
  EXPECT_EQ(host.TextLabelMap[1].FirstLabel, 0);
  EXPECT_EQ(host.TextLabelMap[24].FirstLabel, 1);
  EXPECT_EQ(host.TextLabelMap[24].LabelCount, 1);
}

TEST_P(TextsBothFlavours, CentredLinesEachByItsOwnWidth) {
  TestHost host(GetParam(), 1000, 700);
  host.Task().Write("allbacktexts.txt", {"*text1*leftindivision*#center#",
                                         "*text1*string1*A short line#",
                                         "*text1*string2*A much, much longer line of the same block#"});
  screen::BuildTexts(host);
  ASSERT_EQ(host.Tables().TextLineLabels.size(), 2u);
  vcl::TLabel* a = host.Tables().TextLineLabels[0].get();
  vcl::TLabel* b = host.Tables().TextLineLabels[1].get();
  // Each line is centred by its own width, not by the width of the block, so the shorter line
  // starts further to the right.
  EXPECT_EQ(a->Left(), (1000 - a->Width()) / 2);
  EXPECT_EQ(b->Left(), (1000 - b->Width()) / 2);
  EXPECT_LT(a->Width(), b->Width());
  EXPECT_GT(a->Left(), b->Left());
}

TEST_P(TextsBothFlavours, ListItemsSizeAndScrollWidth) {
  TestHost host(GetParam(), 1000, 700);
  host.Task().Write("allbacktexts.txt",
                    {"*list2*string1*# *list2*string2*first#",
                     "*list2*string3*the widest item of all# *list2*string4* mid #",
                     "*list2*leftindivision*#center# *list2*topinpixels*40#",
                     "*list2bold*yes# *list2color*clYellow#"});
  screen::BuildTextsAndLists(host);
  ASSERT_EQ(host.Tables().Lists.size(), 2u);
  // The table is indexed by list number minus one, so a list 2 without a list 1 leaves the first
  // slot empty.
  EXPECT_FALSE(host.Tables().Lists[0]);
  vcl::TListBox* list = host.Tables().Lists[1].get();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Name(), GetParam() == Flavour::Designer ? "list2" : "LIST1");
  // The empty first string gives no item, so "first" moves up to index 0; the blanks around "mid"
  // are kept.
  ASSERT_EQ(list->Items().Count(), 3);
  EXPECT_EQ(list->Items()[0], "first");
  EXPECT_EQ(list->Items()[2], " mid ");
  // Without a size item the list takes 900 of the 1000 pixels, and centring puts it at (1000 -
  // 900) / 2 = 50.
  EXPECT_EQ(list->Width(), 900);
  EXPECT_EQ(list->Height(), 500);  // half the client width
  EXPECT_EQ(list->Left(), 50);
  EXPECT_EQ(list->Top(), 40);
  EXPECT_EQ(list->BorderStyle(), vcl::TBorderStyle::bsNone);
  EXPECT_EQ(list->Color(), vcl::clYellow);
  EXPECT_TRUE(list->Font().Style() & vcl::fsBold);
  // Measures with a copy of the list's own font. The list is bold, and a plain Arial would give
  // too small a width.
  const vcl::TFont font = [&] {
    vcl::TFont f;
    f.Assign(list->Font());
    return f;
  }();
  // The scroll width is the width of the widest item, so that a long item can be scrolled into
  // view in full.
  EXPECT_EQ(list->ScrollWidth(), TextWidth(host, font, "the widest item of all"));
  EXPECT_TRUE(host.Tables().TextLineLabels.empty());
}

TEST_P(TextsBothFlavours, PresenceIgnoresCaseWhileValuesFollowTheKeyCaseRule) {
  TestHost host(GetParam());
  // "*text1*string1*" has 15 characters. Cutting the line in capitals at character 15 leaves
  // "*Upper", which is what the designer shows; the player does not find the key in this case and
  // drops the line.
  host.Task().Write("allbacktexts.txt", {"*TEXT1*STRING1*Upper#", "*text1*string2*lower#",
                                         "*LIST1*STRING1*Upper#", "*list1*string2*lower#"});
  screen::BuildTextsAndLists(host);
  ASSERT_EQ(host.Tables().Lists.size(), 1u);
  ASSERT_TRUE(host.Tables().Lists[0]);
  vcl::TListBox* list = host.Tables().Lists[0].get();
  std::vector<std::string> lines;
  for (const auto& ref : host.Tables().TextLineLabels) lines.push_back(ref->Caption());
  if (GetParam() == Flavour::Player) {
    // Found only in exactly this case: the block starts with its line 2.
    EXPECT_EQ(lines, (std::vector<std::string>{"lower"}));
    ASSERT_EQ(list->Items().Count(), 1);
    EXPECT_EQ(list->Items()[0], "lower");
  } else {
    // Found ignoring case, cut after the key as written: the text from the
    // key's length on, its last "*" included.
    EXPECT_EQ(lines, (std::vector<std::string>{"*Upper", "lower"}));
    ASSERT_EQ(list->Items().Count(), 2);
    EXPECT_EQ(list->Items()[0], "*Upper");
  }
}

TEST_P(TextsBothFlavours, KeysOfOneNeverMatchTen) {
  TestHost host(GetParam());
  // The number in a key is followed by "*" or by the flag's word, so "*text1*" does not occur in
  // "*text10*", and "*text1visible*" not in "*text10visible*".
  host.Task().Write("allbacktexts.txt", {"*text10*string1*Ten# *text10visible*no# *list10*string1*Ten#"});
  screen::BuildTextsAndLists(host);
  ASSERT_EQ(host.TextLabelMap.size(), 10u);
  // Blocks 1 to 9 only get empty entries in the map. The single label belongs to block 10 and
  // still has index 0, since empty blocks use up no index.
  EXPECT_EQ(host.TextLabelMap[0].LabelCount, 0);
  EXPECT_EQ(host.TextLabelMap[9].LabelCount, 1);
  EXPECT_EQ(host.TextLabelMap[9].FirstLabel, 0);
  EXPECT_FALSE(host.Tables().TextLineLabels[0]->Visible());
  ASSERT_EQ(host.Tables().Lists.size(), 10u);
  EXPECT_FALSE(host.Tables().Lists[0]);
  EXPECT_TRUE(host.Tables().Lists[9]);
}

TEST_P(TextsBothFlavours, MissingFileBuildsNothingAndEmptiesTheTables) {
  TestHost host(GetParam());
  host.Task().Write("allbacktexts.txt", {"*text1*string1*x#", "*list1*string1*y#"});
  screen::BuildTextsAndLists(host);
  ASSERT_EQ(host.Tables().TextLineLabels.size(), 1u);
  // The first build fills the tables, so the checks after the second one show that nothing of it
  // is left.
  host.FreeScreen();
  host.Task().Remove("allbacktexts.txt");
  screen::BuildTextsAndLists(host);
  EXPECT_TRUE(host.Tables().TextLineLabels.empty());
  EXPECT_TRUE(host.TextLabelMap.empty());
  EXPECT_TRUE(host.Tables().Lists.empty());
  // A task without a text file is normal and is not reported, unlike a picture that is named but
  // missing.
  EXPECT_TRUE(host.fileErrors.empty());
}

TEST_P(TextsBothFlavours, BadColourIsShownAndThatBlockLeftOut) {
  TestHost host(GetParam());
  host.Task().Write("allbacktexts.txt", {"*text1*string1*ok#", "*text2*string1*bad# *text2*string2*worse#",
                                         "*text2color*notacolour#", "*text3*string1*still built#",
                                         "*list1*string1*x# *list1fontcolor*nocolour#", "*list2*string1*y#"});
  testsupport::ShownMessages shown;
  EXPECT_NO_THROW(screen::BuildTextsAndLists(host));
  // The order is part of the check: the list's message arrives before the text block's, although
  // its line stands later in the file.
  EXPECT_EQ(shown.texts, (std::vector<std::string>{"'nocolour' is not a valid integer value.",
                                                   "'notacolour' is not a valid integer value."}));
  const auto& labels = host.Tables().TextLineLabels;
  // The bad colour drops the whole of block 2, both of its strings, while blocks 1 and 3 are
  // built.
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->Caption(), "ok");
  EXPECT_EQ(labels[1]->Caption(), "still built");
  ASSERT_EQ(host.TextLabelMap.size(), 3u);
  EXPECT_EQ(host.TextLabelMap[1].LabelCount, 0);
  // Block 3 starts at label 1, directly after block 1, because the dropped block takes up no
  // index.
  EXPECT_EQ(host.TextLabelMap[2].FirstLabel, 1);
  const auto& lists = host.Tables().Lists;
  ASSERT_EQ(lists.size(), 2u);
  // The failed list keeps an empty slot, so list 2 is still found at its own place.
  EXPECT_FALSE(lists[0]);
  EXPECT_TRUE(lists[1]);
}

// Each TEST_P above runs once per program, with "Designer" or "Player" at the end of its name; the
// plain TEST runs once.
INSTANTIATE_TEST_SUITE_P(Flavours, TextsBothFlavours, ::testing::Values(Flavour::Designer, Flavour::Player),
                         [](const auto& info) { return info.param == Flavour::Designer ? "Designer" : "Player"; });

}  // namespace
