// The action check: object words of the edited screen's button lines tested
// against the design screen as the builders make it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "designer/tarnwick_editedscreen.h"
#include "designer/tarnwick_serving.h"
#include "platform/cp1251.h"
#include "screen/vostrel_serv_URA.h"
#include "screen/vostrel_serv_backpic.h"
#include "screen/vostrel_serv_edits.h"
#include "screen/vostrel_serv_knopki.h"
#include "screen/vostrel_serv_nadpisi.h"
#include "support/scratch_folder.h"
#include "support/test_host.h"

namespace {

using screen::Flavour;
using testsupport::TestHost;

// The messages and component names compared here are cp1251 bytes while these literals are UTF-8,
// so Russian text is converted first. ASCII text has the same bytes in both encodings and needs no
// conversion.
std::string Cp(const std::string& utf8) { return vcl::Utf8ToCp1251(utf8); }

// The error window's text for one unknown word, as the designer passes it.
std::string Report(const std::string& word, int button, const std::string& line) {
  // The word and the line go in as they are, since the cases hold plain ASCII. The double blanks
  // belong to the message: the tests compare whole strings, so one blank fewer makes them fail.
  return Cp("Не существующий объект  ") + word + Cp("  в действиях кнопки ") + std::to_string(button) +
         Cp(".  Следует удалить строку:  ") + line;
}

// A design screen of every kind: pictures 1 and 2, shape 1, text block 1 of
// three lines, text block 2 without lines (text block 3 stands after it),
// list 1, text window 1 and buttons 1 and 2.
void BuildDesignScreen(TestHost& host) {
  // The files go to disk before the builders run. A test that changes allbuttons.txt afterwards
  // does not change the form, so the check meets new action lines on a screen that still has just
  // these objects.
  auto& task = host.Task();
  task.Picture("p.bmp", 40, 30);
  task.Picture("b.bmp", 20, 10);
  task.Write("allbackpictures.txt", {"*picture1*name*p.bmp#", "*picture2*name*p.bmp#", "*shape1*form*circle#"});
  // No line names text2, and this gap gives the map an entry without labels: text1 has three,
  // text2 none, text3 one, so text4 lies beyond the map.
  task.Write("allbacktexts.txt", {"*text1*string1*a# *text1*string2*b# *text1*string3*c#", "*text3*string1*d#",
                                  "*list1*string1*x#"});
  task.Write("alltextwindows.txt", {"*textwindow1*text*t#"});
  task.Write("allbuttons.txt", {"*button1*name*b.bmp#", "*button2*name*b.bmp#"});
  screen::BuildMainScreen(host);
  screen::BuildTextsAndLists(host);
  screen::BuildTextWindows(host);
  screen::BuildButtons(host);
}

// Collects the texts passed to the callback, one entry per error window, in the order of the
// calls. The host's form and text map must have been built before.
std::vector<std::string> RunCheck(TestHost& host, const std::string& screenCaption) {
  std::vector<std::string> reports;
  designer::CheckButtonActionObjects(host.TaskFolder, screenCaption, host.TextLabelMap, host.Form1(),
                                     [&](const std::string& text) { reports.push_back(text); });
  return reports;
}

TEST(ActionCheck, ReportsEveryWordThatNamesNoObjectOfTheDesignScreen) {
  // The third value of a report is an index into buttonLines, counted from 0, and not a line
  // number of allbuttons.txt, where two name lines stand in front.
  struct Case {
    const char* what;
    std::vector<std::string> buttonLines;  // added to allbuttons.txt
    // (word, button, index into buttonLines) per expected window, in order
    std::vector<std::tuple<std::string, int, int>> reports;
  };
  // In the first case textwindow1 and picture2 are on the form and picture5 is not, so one window
  // is expected. It names button 3 after the line's own tag, although no button 3 was built.
  const Case cases[] = {
      {"all three words: only the missing one",
       {"*button3*click*textwindow1#checktext^picture2&visible+picture5=visible~"},
       {{"picture5", 3, 0}}},
      {"three unknown words: three windows in the order A, B, C",
       {"*button2*click*picture7#visible^shape9&visible+list4=visible~"},
       {{"picture7", 2, 0}, {"shape9", 2, 0}, {"list4", 2, 0}}},
      {"all-good and all-bad lines: the word after the tag",
       {"*button3*clickALLGOOD*picture1#visible^", "*button3*clickALLBAD*picture3#visible^"},
       {{"picture3", 3, 1}}},
      {"actions without an object word",
       {"*button1*click*#VICTORY^", "*button1*click*#pause 5^+", "*button1*click*textwindow1#checktext^+=LOST~"},
       {}},
      {"video words in any letter case",
       {"*button1*click*video#visible^Video1&invisible+VIDEOSCREEN=visible~", "*button2*click*vIdEo#invisible^"},
       {}},
      {"a picture word with a capital P, and kind words in capitals",
       {"*button1*click*Picture1#visible^", "*button2*click*SHAPE1#visible^"},
       {{"Picture1", 1, 0}, {"SHAPE1", 2, 1}}},
      {"text words: lines, an empty block, 0 and beyond the map",
       {"*button1*click*text1#visible^text3&visible+", "*button1*click*text2#visible^",
        "*button1*click*text0#visible^", "*button1*click*text4#visible^"},
       {{"text2", 1, 1}, {"text0", 1, 2}, {"text4", 1, 3}}},
      {"main-screen buttons, shapes, lists",
       {"*button1*click*button2#invisible^shape1&visible+list1=visible~", "*button1*click*button3#visible^"},
       {{"button3", 1, 1}}},
      {"button 11's line is not one of button 1",
       {"*button11*click*picture8#visible^"},
       {{"picture8", 11, 0}}},
      {"words that are no object at all, blanks trimmed",
       {"*button30*click*  sound1 #visible^"},
       {{"sound1", 30, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestHost host(Flavour::Designer);
    BuildDesignScreen(host);
    std::vector<std::string> buttons = {"*button1*name*b.bmp#", "*button2*name*b.bmp#"};
    buttons.insert(buttons.end(), c.buttonLines.begin(), c.buttonLines.end());
    host.Task().Write("allbuttons.txt", buttons);
    std::vector<std::string> expected;
    for (const auto& [word, button, line] : c.reports)
      expected.push_back(Report(word, button, c.buttonLines[static_cast<std::size_t>(line)]));
    EXPECT_EQ(RunCheck(host, designer::kEditingMain), expected);
  }
}

TEST(ActionCheck, ReportsInButtonOrderThenFileOrder) {
  TestHost host(Flavour::Designer);
  BuildDesignScreen(host);
  // The file names button 2, then 1, then 2 again. The expected order 7, 6, 8 shows that the
  // buttons are gone through by number and that file order counts only among the lines of one
  // button.
  host.Task().Write("allbuttons.txt", {"*button2*click*picture6#visible^", "*button1*click*picture7#visible^",
                                       "*button2*clickALLGOOD*picture8#visible^"});
  EXPECT_EQ(RunCheck(host, designer::kEditingMain),
            (std::vector<std::string>{Report("picture7", 1, "*button1*click*picture7#visible^"),
                                      Report("picture6", 2, "*button2*click*picture6#visible^"),
                                      Report("picture8", 2, "*button2*clickALLGOOD*picture8#visible^")}));
}

TEST(ActionCheck, MissingButtonsFileReportsNothingAndTheFileIsOnlyRead) {
  TestHost host(Flavour::Designer);
  BuildDesignScreen(host);
  host.Task().Remove("allbuttons.txt");
  EXPECT_TRUE(RunCheck(host, designer::kEditingMain).empty());

  // The last line has no CR LF, so a check that wrote the file back with every line ended would
  // change the bytes and be noticed.
  const std::string bytes = "*button1*click*picture9#visible^\r\n*button1*name*b.bmp#";
  host.Task().WriteRaw("allbuttons.txt", bytes);
  EXPECT_EQ(RunCheck(host, designer::kEditingMain).size(), 1u);
  std::ifstream in(host.Task().File("allbuttons.txt"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
}

// On a victory screen the buttons' lines come from "victorypictures.txt" and
// button words name Ura buttons, of which the designer builds 1 to 10.
TEST(ActionCheck, UraScreenButtonsBeyondTenAreReported) {
  ScratchFolder cwd;  // the Ura build writes "tim.txt" into the current directory
  cwd.EnterAsCurrentDir();
  TestHost host(Flavour::Designer);
  host.Task().Picture("b.bmp", 20, 10);
  std::vector<std::string> lines;
  // All twelve buttons have a name line, yet button12 is reported below: what counts is the built
  // form, not the description file.
  for (int n = 1; n <= 12; ++n) lines.push_back("*button" + std::to_string(n) + "*name*b.bmp#");
  const std::string actions = "*button1*click*button4#invisible^button10&visible+button12=visible~";
  lines.push_back(actions);
  host.Task().Write("victorypictures.txt", lines);
  // The main screen's buttons file names a button the Ura screen lacks too:
  // it is not read on the victory screen.
  host.Task().Write("allbuttons.txt", {"*button1*click*button20#visible^"});
  screen::ShowUraScreen(host, screen::UraChoice::Victory);
  EXPECT_EQ(RunCheck(host, designer::kEditingVictory), (std::vector<std::string>{Report("button12", 1, actions)}));
  // The same words on the loss screen, which has no such file: nothing.
  EXPECT_TRUE(RunCheck(host, designer::kEditingLost).empty());
}

// The function gets a word, a screen and the map but no form, so it can only work out a name.
// Whether a component of that name exists is a separate question: picture12 and list3 get names
// here although nothing was built.
TEST(ActionCheck, ObjectToComponentName) {
  // In each pair the first number is how many labels stand before the block and the second is its
  // own line count. text3 has {3, 2}, so its first label is 3 + 1 = text4; text2 has {3, 0} and no
  // label to name.
  const std::vector<screen::TextBlockInfo> map = {{0, 3}, {3, 0}, {3, 2}};
  struct Case {
    std::string word, screen, name;
  };
  // Kind words must be in lower case, apart from the video words, which match in any case. A
  // button number that can't be read counts as 0, whereas a text number must lie within the map's
  // 1 to 3. The word textwindow7 must not be taken for a text block although it starts with text.
  const Case cases[] = {
      {"", designer::kEditingMain, ""},
      {"textwindow7", designer::kEditingMain, "textwindow7"},
      {"text1", designer::kEditingMain, "text1"},
      {"text3", designer::kEditingMain, "text4"},  // its first line label
      {"text2", designer::kEditingMain, Cp("пустой текст")},
      {"text0", designer::kEditingMain, "no such object"},
      {"text4", designer::kEditingMain, "no such object"},
      {"text-1", designer::kEditingMain, "no such object"},
      {"textx", designer::kEditingMain, "no such object"},
      {"picture12", designer::kEditingMain, "picture12"},
      {"list3", designer::kEditingMain, "list3"},
      {"shape2", designer::kEditingMain, "shape2"},
      {"button7", designer::kEditingMain, "Nazhimalka7"},
      {"button7", designer::kEditingVictory, "URANazhimalka7"},
      {"button7", designer::kEditingLost, "URANazhimalka7"},
      {"buttonx", designer::kEditingMain, "Nazhimalka0"},
      {"VIDEOSCREEN", designer::kEditingMain, "VideoWindow1"},
      {"Video1", designer::kEditingLost, "VideoWindow1"},
      {"Picture1", designer::kEditingMain, "no such object"},
      {"vide", designer::kEditingMain, "no such object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word + " / " + c.screen);
    EXPECT_EQ(designer::ObjectToComponentName(c.word, c.screen, map), c.name);
  }
}

}  // namespace
