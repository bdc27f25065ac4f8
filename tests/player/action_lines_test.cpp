// Reading action lines: segments, marks, object words.
#include <gtest/gtest.h>

#include <string>

#include "player/vostrel_serv_serv.h"

namespace {

using player::ActionLine;
using player::ParseActionLine;
using player::WordKind;

// The six strings of expected stand in the order first word and action, success word and action,
// failure word and action.
struct LineCase {
  const char* what;
  std::string line;
  std::string tag;
  ActionLine expected;
};

const std::string kClick3 = "*button3*click*";

// The first word runs from the tag to '#', the first action from '#' to '^', the success word to
// '&', its action to '+', the failure word to '=' and its action to '~'. Each segment is found on
// its own, so one missing mark empties only the segments that need it. An opening mark counts
// where it first occurs in the whole line: in "a&b.wav^picture1&visible+" the success action
// starts after the first '&' and becomes "b.wav^picture1&visible".
TEST(ActionLines, Segments) {
  const LineCase cases[] = {
      {"complete line", "*button3*click* textwindow1 # checktext ^ picture2 & visible + video = LOST ~ tail",
       kClick3, {"textwindow1", "checktext", "picture2", "visible", "video", "LOST"}},
      {"no object word", "*button3*click*#VICTORY^", kClick3, {"", "VICTORY", "", "", "", ""}},
      {"empty success branch, no failure", "*button3*click*textwindow1#checktext^+", kClick3,
       {"textwindow1", "checktext", "", "", "", ""}},
      {"failure without '+': its word needs the '+'", "*button3*click*textwindow1#checktext^=lost~", kClick3,
       {"textwindow1", "checktext", "", "", "", "lost"}},
      {"editor mark and text before the tag", ">>>*button3*click*picture1#visible^", kClick3,
       {"picture1", "visible", "", "", "", ""}},
      {"missing '^': no first action", "*button3*click*picture1#visible", kClick3, {"picture1", "", "", "", "", ""}},
      {"missing '#': no word, no first action", "*button3*click*picture1 visible^", kClick3,
       {"", "", "", "", "", ""}},
      {"success without '+'", "*button3*click*#pause 1^picture1&visible", kClick3,
       {"", "pause 1", "picture1", "", "", ""}},
      {"'&' inside a file name moves the success action", "*button2*click*#playsound a&b.wav^picture1&visible+",
       "*button2*click*", {"", "playsound a&b.wav", "picture1", "b.wav^picture1&visible", "", ""}},
      {"'~' inside a failure path ends it", "*button1*click*#checktext^&x+=startprogram ..\\a~b.exe~",
       "*button1*click*", {"", "checktext", "", "x", "", "startprogram ..\\a"}},
      {"tag in other case: the line's word is empty", "*Button3*Click*picture1#visible^", kClick3,
       {"", "visible", "", "", "", ""}},
      {"all-good line", "*button3*clickALLGOOD*#pause 5^", "*button3*clickALLGOOD*",
       {"", "pause 5", "", "", "", ""}},
      {"a '#' before the tag takes the first action's place", "x#y *button3*click*picture1#visible^", kClick3,
       {"picture1", "y *button3*click*picture1#visible", "", "", "", ""}},
  };
  for (const LineCase& c : cases) {
    // The tag affects only firstWord. With a tag in other case that word is empty, while the
    // action between '#' and '^' is still returned.
    const ActionLine a = ParseActionLine(c.line, c.tag);
    EXPECT_EQ(a.firstWord, c.expected.firstWord) << c.what;
    EXPECT_EQ(a.firstAction, c.expected.firstAction) << c.what;
    EXPECT_EQ(a.successWord, c.expected.successWord) << c.what;
    EXPECT_EQ(a.successAction, c.expected.successAction) << c.what;
    EXPECT_EQ(a.failureWord, c.expected.failureWord) << c.what;
    EXPECT_EQ(a.failureAction, c.expected.failureAction) << c.what;
  }
}

// The asterisks closing the number and the kind keep "*button1*click*" from matching inside
// "*button11*click*", and "*button3*click*" from matching inside the clickALLGOOD tag.
TEST(ActionLines, TagsOfOtherButtonsAndKindsDoNotMatch) {
  // The first action's word is searched after the line's own tag only.
  EXPECT_EQ(ParseActionLine("*button11*click*picture1#visible^", "*button1*click*").firstWord, "");
  EXPECT_EQ(ParseActionLine("*button1*click*picture1#visible^", "*button11*click*").firstWord, "");
  EXPECT_EQ(ParseActionLine("*button3*clickALLGOOD*picture1#visible^", "*button3*click*").firstWord, "");
}

// No closing mark anywhere gives an empty result, but one standing only before the opening mark
// gives everything after the opening one. Blanks around the segment are trimmed in both forms.
TEST(ActionLines, SegmentNeedsBothMarks) {
  EXPECT_EQ(player::SegmentText("a^ b &c", "^", "&"), "b");
  EXPECT_EQ(player::SegmentText("a^ b c", "^", "&"), "");
  EXPECT_EQ(player::SegmentText("a b &c", "^", "&"), "");
  // A closing mark that stands only before the opening one leaves the rest.
  EXPECT_EQ(player::SegmentText("&a^ b c ", "^", "&"), "b c");
}

// The start of the word decides its kind, and case matters except for video: "VIDEO" is accepted,
// "Picture2" is not. "textwindow11" also starts with "text", so the longer name has to win over
// the text block.
TEST(ObjectWords, KindsAndNumbers) {
  // A word without a usable number gives 0, as "textwindow" and "picture2x" do. "picture$A" gives
  // 10 because the rest is read as hexadecimal, and "picturepicture2" gives 2 because the repeated
  // kind name is dropped too.
  struct Case {
    const char* word;
    WordKind kind;
    int number;
  } cases[] = {
      {"text3", WordKind::TextBlock, 3},        {"textwindow11", WordKind::TextWindow, 11},
      {"textwindow", WordKind::TextWindow, 0},  {"picture2", WordKind::Picture, 2},
      {"list10", WordKind::List, 10},           {"button7", WordKind::Button, 7},
      {"shape30", WordKind::Shape, 30},         {"video", WordKind::Video, 0},
      {"VIDEO", WordKind::Video, 0},            {"Videoscreen", WordKind::Video, 0},
      {"videoXYZ", WordKind::Video, 0},         {"Picture2", WordKind::None, 0},
      {"TEXT1", WordKind::None, 0},             {"vid", WordKind::None, 0},
      {"picture2x", WordKind::Picture, 0},      {"picture$A", WordKind::Picture, 10},
      {"picturepicture2", WordKind::Picture, 2},
      {"", WordKind::None, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(player::KindOfWord(c.word), c.kind) << c.word;
    // Words of no kind and video words carry no number to check, so the 0 in those rows is only a
    // filler.
    if (c.kind != WordKind::None && c.kind != WordKind::Video) {
      EXPECT_EQ(player::NumberOfWord(c.word, c.kind), c.number) << c.word;
    }
  }
}

}  // namespace
