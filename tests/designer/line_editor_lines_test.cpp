// The line editor's loading and "WRITE" on fixture folders: text blocks,
// lists, right answers and button lines, the places they are written to, and
// keys in another letter case.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "designer/tarnwick_editedscreen.h"
#include "designer/tarnwick_editorlines.h"
#include "platform/cp1251.h"
#include "platform/sysutils.h"
#include "platform/sysutils.h"
#include "support/crlf.h"
#include "support/rename_fault.h"
#include "support/scratch_folder.h"

namespace {

using designer::LoadEditorLines;
using designer::WriteEditorLines;
using Lines = std::vector<std::string>;

// Memo lines and files are compared byte by byte in Windows-1251, where a Cyrillic letter is one
// byte; in UTF-8 it would be two.
std::string Cp(const char* utf8) { return vcl::Utf8ToCp1251(utf8); }

// A task folder; the current directory is another folder, where the
// rewrites put "timtim.tim".
class EditorLines : public ::testing::Test {
 public:
  void SetUp() override { work.EnterAsCurrentDir(); }
  std::string Folder() const { return vcl::Utf8ToCp1251(task.Path()) + "/"; }
  void Write(const std::string& name, const Lines& lines) {
    task.Write(name, testsupport::CrLfLines(lines));
  }
  // Splits strictly at CR LF and does not accept a bare last line. For "a\r\nb" the loop stops
  // with from at 3 while the size is 4, so the check fails; an empty file gives no lines and
  // passes.
  Lines Read(const std::string& name) const {
    Lines lines;
    const std::string bytes = task.Read(name);
    std::size_t from = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", from)) {
      lines.push_back(bytes.substr(from, at - from));
      from = at + 2;
    }
    EXPECT_EQ(from, bytes.size()) << "every line ends with CR LF";
    return lines;
  }
  // The folder is passed as well as the full file name, just as the editor does with its own two
  // values.
  Lines Load(const std::string& file, const std::string& object) {
    return LoadEditorLines(Folder(), Folder() + file, object);
  }
  void Store(const std::string& file, const std::string& object, const Lines& memo) {
    WriteEditorLines(Folder(), Folder() + file, object, memo);
  }
  ScratchFolder task;
  ScratchFolder work;
};

TEST_F(EditorLines, TextLinesWithAGapLoadAsThreeAndAreStoredAsOneToThreeWhereTheFirstStood) {
  // The numbering lacks string3, and string5 is empty. Loading must neither stop at the gap nor
  // return the empty line.
  Write("allbacktexts.txt", {"*text1*fontsize*/20*1#", "*text1*string1*one#", "*text1*string2*two#",
                             "*text2*string1*other#", "*text1*string4*four#", "*text1*string5*#"});
  const Lines memo = Load("allbacktexts.txt", "text1");
  EXPECT_EQ(memo, (Lines{"one", "two", "four"}));
  Store("allbacktexts.txt", "text1", memo);
  // The block is numbered afresh, so "four" moves from string4 to string3. It gathers where
  // string1 stood, ahead of text2, although two of the old lines came after it.
  EXPECT_EQ(Read("allbacktexts.txt"),
            (Lines{"*text1*fontsize*/20*1#", ">>>*text1*string1*one#", ">>>*text1*string2*two#",
                   ">>>*text1*string3*four#", "*text2*string1*other#"}));
  // The ">>>" mark does not hinder reading: a stored file loads to the same memo again.
  EXPECT_EQ(Load("allbacktexts.txt", "text1"), memo);
  // The working file is made in the current directory and must be gone once the rewrite has
  // succeeded.
  EXPECT_FALSE(work.Exists("timtim.tim"));
}

TEST_F(EditorLines, AListWhoseFirstItemIsEmptyKeepsTheOthers) {
  Write("allbacktexts.txt", {"*list1*top*5#", "*list1*string1*#", "*list1*string2*b#", "*list1*string3*c#"});
  const Lines memo = Load("allbacktexts.txt", "list1");
  // An empty string1 is skipped and does not end the list, so "b" and "c" survive and move up to
  // numbers 1 and 2.
  EXPECT_EQ(memo, (Lines{"b", "c"}));
  Store("allbacktexts.txt", "list1", memo);
  EXPECT_EQ(Read("allbacktexts.txt"), (Lines{"*list1*top*5#", ">>>*list1*string1*b#", ">>>*list1*string2*c#"}));
}

TEST_F(EditorLines, BlankMemoLinesAreDroppedAndTheNumberingHasNoGaps) {
  Write("allbacktexts.txt", {"*text1*string1*old#"});
  // A line of blanks counts as empty, but the blanks around "x" are content. The numbers count
  // stored lines, so "y" becomes string2 and not string4.
  Store("allbacktexts.txt", "text1", {" x ", "", "   ", "y"});
  EXPECT_EQ(Read("allbacktexts.txt"), (Lines{">>>*text1*string1* x #", ">>>*text1*string2*y#"}));
  // Loading does not trim a text line.
  EXPECT_EQ(Load("allbacktexts.txt", "text1"), (Lines{" x ", "y"}));
}

TEST_F(EditorLines, ATextLineWithAHashIsStoredWholeAndReadsBackCut) {
  Write("allbacktexts.txt", {"*text1*string1*old#"});
  // A value ends at its first "#" when read. "a#b" is written in full as "a#b#", but only "a"
  // comes back.
  Store("allbacktexts.txt", "text1", {"a#b"});
  EXPECT_EQ(Read("allbacktexts.txt"), (Lines{">>>*text1*string1*a#b#"}));
  EXPECT_EQ(Load("allbacktexts.txt", "text1"), (Lines{"a"}));
}

TEST_F(EditorLines, RightAnswersLoadTrimmedAndAreStoredWithTheirBlanksInMemoOrder) {
  // An answer of another text window and an empty answer are mixed in: the first must stay
  // untouched, the second must not appear in the memo.
  Write("alltextwindows.txt",
        {"*textwindow1*text*#", "*textwindow2*rightanswer*x#", "*textwindow1*rightanswer*  " + Cp("Конь") + " #",
         "*textwindow1*fontsize*/30*1#", "*textwindow1*rightanswer*#", "*textwindow1*rightanswer*zebra#"});
  EXPECT_EQ(Load("alltextwindows.txt", "textwindow1"), (Lines{Cp("Конь"), "zebra"}));
  Store("alltextwindows.txt", "textwindow1", {" A ", "", "B", "C"});
  // All three answers go where this window's first answer stood, before fontsize, although another
  // answer used to stand behind it. " A " keeps its blanks in the file and loses them only on
  // loading.
  EXPECT_EQ(Read("alltextwindows.txt"),
            (Lines{"*textwindow1*text*#", "*textwindow2*rightanswer*x#", ">>>*textwindow1*rightanswer* A #",
                   ">>>*textwindow1*rightanswer*B#", ">>>*textwindow1*rightanswer*C#",
                   "*textwindow1*fontsize*/30*1#"}));
  EXPECT_EQ(Load("alltextwindows.txt", "textwindow1"), (Lines{"A", "B", "C"}));
}

// Where new lines go when the object has none of them yet.
struct AnchorCase {
  // Becomes part of the test's name, so it has to be unique and consist of letters, digits and
  // underscores.
  const char* name;
  std::string file, object;
  Lines before;
  Lines memo;
  Lines after;
};

// Every parameter runs in a fixture object of its own, so each case starts with fresh folders.
class EditorAnchors : public EditorLines, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(EditorAnchors, NewLinesGoNextToTheObject) {
  const AnchorCase& c = GetParam();
  Write(c.file, c.before);
  Store(c.file, c.object, c.memo);
  // The whole file is compared, which also proves that the lines around the insertion kept their
  // order and content.
  EXPECT_EQ(Read(c.file), c.after);
}

// The stored form of the answer "A" for textwindow1, mark included, shared by the four answer
// cases.
const std::string kTw = ">>>*textwindow1*rightanswer*A#";

// The cases go from the strongest anchor to the weakest. Answers go after the text line, else
// after fontsize, else after the object's first line, else to the top. Texts go before the
// object's first line or to the top. Buttons go after the visible flag, else after the first line,
// else to the top. In the last case an existing click line comes before all of these.
INSTANTIATE_TEST_SUITE_P(
    Fallbacks, EditorAnchors,
    ::testing::Values(
        AnchorCase{"AnswerAfterText", "alltextwindows.txt", "textwindow1",
                   {"*textwindow1*top*1#", "*textwindow1*text*#", "*textwindow1*fontsize*/20*1#"}, {"A"},
                   {"*textwindow1*top*1#", "*textwindow1*text*#", kTw, "*textwindow1*fontsize*/20*1#"}},
        AnchorCase{"AnswerAfterFontSize", "alltextwindows.txt", "textwindow1",
                   {"*textwindow1*top*1#", "*textwindow1*fontsize*/20*1#", "*textwindow1*left*1#"}, {"A"},
                   {"*textwindow1*top*1#", "*textwindow1*fontsize*/20*1#", kTw, "*textwindow1*left*1#"}},
        AnchorCase{"AnswerAfterTheObjectsFirstLine", "alltextwindows.txt", "textwindow1",
                   {"*textwindow2*top*1#", "*textwindow1*top*1#", "*textwindow1*left*1#"}, {"A"},
                   {"*textwindow2*top*1#", "*textwindow1*top*1#", kTw, "*textwindow1*left*1#"}},
        AnchorCase{"AnswerAtLineOne", "alltextwindows.txt", "textwindow1", {"*textwindow2*top*1#"}, {"A"},
                   {kTw, "*textwindow2*top*1#"}},
        AnchorCase{"TextBeforeTheObjectsFirstLine", "allbacktexts.txt", "text1",
                   {"*text2*string1*x#", "*text1*top*1#", "*text1*left*1#"}, {"a", "b"},
                   {"*text2*string1*x#", ">>>*text1*string1*a#", ">>>*text1*string2*b#", "*text1*top*1#",
                    "*text1*left*1#"}},
        AnchorCase{"TextAtTheTop", "allbacktexts.txt", "text1", {"*text2*string1*x#", "*text2*top*1#"}, {"a", "b"},
                   {">>>*text1*string1*a#", ">>>*text1*string2*b#", "*text2*string1*x#", "*text2*top*1#"}},
        AnchorCase{"ButtonAfterItsVisibleFlag", "allbuttons.txt", "button1",
                   {"*button1*name*b.bmp#", "*button1visible*yes#", "*button1*top*1#"}, {"*button1*click*#VICTORY^"},
                   {"*button1*name*b.bmp#", "*button1visible*yes#", "*button1*click*#VICTORY^", "*button1*top*1#"}},
        AnchorCase{"ButtonAfterItsFirstLine", "allbuttons.txt", "button1",
                   {"*button1*name*b.bmp#", "*button1*top*1#"}, {"*button1*click*#VICTORY^"},
                   {"*button1*name*b.bmp#", "*button1*click*#VICTORY^", "*button1*top*1#"}},
        AnchorCase{"ButtonAtLineOne", "allbuttons.txt", "button1", {"*button2*name*b.bmp#"},
                   {"*button1*click*#VICTORY^"}, {"*button1*click*#VICTORY^", "*button2*name*b.bmp#"}},
        AnchorCase{"ButtonLinesWhereTheFirstClickLineStood", "allbuttons.txt", "button1",
                   {"*button1*name*b.bmp#", "*button1*click*#LOST^", "*button1*top*1#", "*button1*clickALLBAD*#LOST^"},
                   {"*button1*clickALLGOOD*#VICTORY^", "*button1*click*picture1#visible^"},
                   {"*button1*name*b.bmp#", "*button1*clickALLGOOD*#VICTORY^", "*button1*click*picture1#visible^",
                    "*button1*top*1#"}}),
    [](const ::testing::TestParamInfo<AnchorCase>& info) { return std::string(info.param.name); });

TEST_F(EditorLines, AnEmptyMemoRemovesEveryLineOfTheObject) {
  // The second text key is in capitals, since removal ignores letter case; the same is tried below
  // for an answer and a button key.
  Write("allbacktexts.txt", {"*text1*string1*a#", "*text1*top*1#", "*TEXT1*string2*b#", "*list1*string1*c#"});
  Write("alltextwindows.txt", {"*textwindow1*rightanswer*a#", "*textwindow1*top*1#", "*textwindow1*RIGHTANSWER*b#"});
  Write("allbuttons.txt", {"*button1*click*#VICTORY^", "*button1*clickALLGOOD*#LOST^", "*button1*CLICKALLBAD*x#",
                           "*button1*top*1#"});
  Store("allbacktexts.txt", "text1", {});
  // A memo of blank lines only has the same effect as an empty one.
  Store("allbacktexts.txt", "list1", {"", "  "});
  Store("alltextwindows.txt", "textwindow1", {});
  Store("allbuttons.txt", "button1", {});
  // Only the editable lines are removed; the object's other properties, such as top, stay in the
  // file.
  EXPECT_EQ(Read("allbacktexts.txt"), (Lines{"*text1*top*1#"}));
  EXPECT_EQ(Read("alltextwindows.txt"), (Lines{"*textwindow1*top*1#"}));
  EXPECT_EQ(Read("allbuttons.txt"), (Lines{"*button1*top*1#"}));
}

TEST_F(EditorLines, KeysInAnotherLetterCaseAreLoadedAsWriteRemovesThem) {
  Write("alltextwindows.txt", {"*textwindow1*top*1#", "*TextWindow1*RightAnswer* " + Cp("Кот") + "#"});
  EXPECT_EQ(Load("alltextwindows.txt", "textwindow1"), (Lines{Cp("Кот")}));
  // button30 begins with the same letters as button3, so this line shows that the name is compared
  // as a whole.
  Write("allbuttons.txt", {"*Button3*click*#VICTORY^", "*button3*CLICKALLGOOD*#LOST^", "*button30*click*#LOST^"});
  const Lines buttonMemo = Load("allbuttons.txt", "button3");
  EXPECT_EQ(buttonMemo, (Lines{"*Button3*click*#VICTORY^", "*button3*CLICKALLGOOD*#LOST^",
                               designer::ButtonHintLine("button3")}));
  Write("allbacktexts.txt", {"*TEXT1*String1*hello#", "*text1*string2*" + Cp("ПРИВЕТ") + "#"});
  EXPECT_EQ(Load("allbacktexts.txt", "text1"), (Lines{"hello", Cp("ПРИВЕТ")}));

  // What was loaded is what is stored: nothing vanishes unseen.
  Store("alltextwindows.txt", "textwindow1", Load("alltextwindows.txt", "textwindow1"));
  EXPECT_EQ(Read("alltextwindows.txt"), (Lines{"*textwindow1*top*1#", ">>>*textwindow1*rightanswer*" + Cp("Кот") + "#"}));
  // Their place is marked in exact case only: without an exact line they go
  // after the button's first line, here the end once they are removed.
  Store("allbuttons.txt", "button3", buttonMemo);
  // Button lines are whole lines of the memo, so they return with their own capitals. button30's
  // line was never part of the memo and now stands first.
  EXPECT_EQ(Read("allbuttons.txt"),
            (Lines{"*button30*click*#LOST^", "*Button3*click*#VICTORY^", "*button3*CLICKALLGOOD*#LOST^"}));
}

TEST_F(EditorLines, TheHintLineAndTypedLinesWithNewActionsAreNeverStored) {
  Write("allbuttons.txt", {"*button2*name*b.bmp#"});
  // The hint line contains the words for "new actions", and so does the typed line after it;
  // neither reaches the file, and the blank line is dropped as well.
  Store("allbuttons.txt", "button2",
        {"*button2*click*#VICTORY^", designer::ButtonHintLine("button2"),
         "*button2*click*" + Cp("новые действия") + "#", "  "});
  EXPECT_EQ(Read("allbuttons.txt"), (Lines{"*button2*name*b.bmp#", "*button2*click*#VICTORY^"}));
  EXPECT_EQ(designer::ButtonHintLine("button2"), "*button2*click..." + Cp("добавить новые действия для кнопки") + "...#");
}

TEST_F(EditorLines, MissingFilesLoadNothingOrFailAndAreNeverCreated) {
  // A missing text file counts as one without lines, whereas the files for text windows and
  // buttons must exist to be loaded.
  EXPECT_TRUE(Load("allbacktexts.txt", "text1").empty());
  EXPECT_THROW(Load("alltextwindows.txt", "textwindow1"), std::exception);
  EXPECT_THROW(Load("allbuttons.txt", "button1"), std::exception);
  // Storing differs from loading here: with a missing file it does nothing for all three kinds,
  // raises no error and creates neither the file nor a working copy.
  Store("allbacktexts.txt", "text1", {"a"});
  Store("alltextwindows.txt", "textwindow1", {"a"});
  Store("allbuttons.txt", "button1", {"*button1*click*#LOST^"});
  EXPECT_FALSE(task.Exists("allbacktexts.txt"));
  EXPECT_FALSE(task.Exists("alltextwindows.txt"));
  EXPECT_FALSE(task.Exists("allbuttons.txt"));
  EXPECT_FALSE(work.Exists("timtim.tim"));
}

TEST_F(EditorLines, TheEditedScreensFilesAreEdited) {
  const std::string f = Folder();
  EXPECT_EQ(designer::LinesFileFor(f, designer::kEditingMain, "textwindow4"), f + "alltextwindows.txt");
  EXPECT_EQ(designer::LinesFileFor(f, designer::kEditingMain, "text4"), f + "allbacktexts.txt");
  EXPECT_EQ(designer::LinesFileFor(f, designer::kEditingVictory, "list2"), f + "victorytexts.txt");
  EXPECT_EQ(designer::LinesFileFor(f, designer::kEditingLost, "text1"), f + "losttexts.txt");
  // The main screen has a separate file for buttons, while the victory and loss screens keep them
  // in their picture files.
  EXPECT_EQ(designer::LinesFileFor(f, designer::kEditingVictory, "button1"), f + "victorypictures.txt");
  EXPECT_EQ(designer::LinesFileFor(f, designer::kEditingLost, "button1"), f + "lostpictures.txt");
  // A picture has no lines for this editor, and the empty name says so.
  EXPECT_EQ(designer::LinesFileFor(f, designer::kEditingMain, "picture1"), "");

  // A loss screen's button lines live among its pictures.
  Write("lostpictures.txt", {"*button1*name*b.bmp#", "*button1*click*#LOST^"});
  const std::string file = designer::LinesFileFor(f, designer::kEditingLost, "button1");
  WriteEditorLines(f, file, "button1", {"*button1*click*#VICTORY^"});
  EXPECT_EQ(Read("lostpictures.txt"), (Lines{"*button1*name*b.bmp#", "*button1*click*#VICTORY^"}));
}

TEST_F(EditorLines, AWriteThatCannotBeFinishedKeepsTheOldFile) {
  const Lines before = {"*textwindow1*rightanswer*a#", "*textwindow1*rightanswer*b#"};
  Write("alltextwindows.txt", before);
  {
    // EXDEV is the error rename gives across file systems, EIO a plain input or output error. With
    // both injected the replacement cannot be completed, and the old file must still be whole.
    rename_fault::Scope fault({EXDEV, EIO});
    EXPECT_THROW(Store("alltextwindows.txt", "textwindow1", {"c"}), vcl::EInOutError);
  }
  EXPECT_EQ(Read("alltextwindows.txt"), before);
  // Whatever the failed attempt left under this name has to go first, or the directory could not
  // be created. A directory in that place then keeps the working file from being opened at all.
  std::filesystem::remove(std::filesystem::path(work.Path()) / "timtim.tim");
  std::filesystem::create_directory(std::filesystem::path(work.Path()) / "timtim.tim");
  // An empty memo would remove both answers, so finding them afterwards shows that the old file
  // was not touched before the working file was ready.
  EXPECT_THROW(Store("alltextwindows.txt", "textwindow1", {}), vcl::EInOutError);
  EXPECT_EQ(Read("alltextwindows.txt"), before);
}

TEST(EditorInstructions, TextsAsTheAuthorReadsThem) {
  using designer::LinesKind;
  const auto tw = designer::InstructionsFor(LinesKind::TextWindow, "textwindow2");
  EXPECT_EQ(tw.label2, Cp("   ВВОДИТЕ, ИЗМЕНЯЙТЕ И УДАЛЯЙТЕ ВАРИАНТЫ ПРАВИЛЬНЫХ ОТВЕТОВ ДЛЯ ЭТОГО ТЕКСТОВОГО ОКОШКА "
                          "(каждый вариант - на отдельной строчке)."));
  EXPECT_EQ(tw.label3, Cp("   ЧТОБЫ ЗАПОМНИТЬ ВВЕДЕННЫЕ ОТВЕТЫ, НАЖМИТЕ КНОПКУ WRITE.    "));
  // The object's own name is put into the sample line, so the author can copy it as it stands.
  EXPECT_EQ(tw.label5, Cp("[ОБРАЗЕЦ С РАЗДЕЛИТЕЛЯМИ ДЛЯ РУЧНОГО РЕЖИМА: *textwindow2*rightanswer*нужный ответ#).]"));
  const auto text = designer::InstructionsFor(LinesKind::Text, "text3");
  // Differs from the text window's version only in the blanks at the end, which is why the two are
  // checked separately.
  EXPECT_EQ(text.label3, Cp("   ЧТОБЫ ЗАПОМНИТЬ ВВЕДЕННЫЕ ОТВЕТЫ, НАЖМИТЕ КНОПКУ WRITE."));
  EXPECT_EQ(text.label5, Cp("[ОБРАЗЕЦ С РАЗДЕЛИТЕЛЯМИ ДЛЯ РУЧНОГО РЕЖИМА: *text3*stringx*текст строки# .]"));
  const auto list = designer::InstructionsFor(LinesKind::List, "list1");
  EXPECT_EQ(list.label2, Cp("   ВВОДИТЕ, ИЗМЕНЯЙТЕ, УДАЛЯЙТЕ СТРОКИ СПИСКА. "));
  const auto button = designer::InstructionsFor(LinesKind::Button, "button7");
  // rfind with position 0 looks at the very start only, so this is a test for "begins with".
  EXPECT_EQ(button.label5.rfind(Cp("[Инструкции для ручного режима:   НА ПЕРВОМ МЕСТЕ - *button7* и "), 0), 0u);
  EXPECT_NE(button.label5.find("(" + Cp("разделители") + ": ^  &&  +)."), std::string::npos);
  // The ending is 22 bytes long: eleven for the Cyrillic word and eleven for the signs and blanks
  // after it. That count holds because the text is in Windows-1251.
  EXPECT_EQ(button.label5.substr(button.label5.size() - 22), Cp("разделители: +  =  ~)."));
}

}  // namespace
