/*
 * Checks the functions that find, count, delete, replace and insert lines in cp1251 description
 * files, down to the exact bytes left on disk. Most tests write a file with File(), hand the
 * returned path to a function and compare its result, or the file read back through Content(),
 * with the expected text. The fixture keeps two folders apart: the description file lives in one,
 * while the other is the current directory, where a rewrite makes its temporary file before that
 * takes the old file's place. The failure tests therefore look at both folders, for an unchanged
 * description and for no leftovers.
 */
#include "screen/File_functions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/cp1251.h"
#include "platform/sysutils.h"
#include "screen/Stroki_functions.h"
#include "support/rename_fault.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace screen;

// String literals here are UTF-8, while the functions under test take keys, lines and paths in
// cp1251. Russian text passed without this conversion would match nothing.
std::string Cp(const std::string& utf8) { return vcl::Utf8ToCp1251(utf8); }

// A task folder with one description file; the current directory is another
// folder, where the rewrites put "timtim.tim".
class FileFunctions : public ::testing::Test {
 protected:
  // The temporary file's name is relative, so the current directory has to be changed before a
  // rewrite runs; otherwise it would land wherever the test was started.
  void SetUp() override { work.EnterAsCurrentDir(); }
  // Writes the file (cp1251 bytes) and returns its path as callers give it.
  std::string File(const std::string& bytes, const std::string& name = "desc.txt") {
    // The file is made under the UTF-8 name, and the returned path holds the same name in cp1251.
    task.Write(name, bytes);
    return Cp(task.Path()) + "/" + Cp(name);
  }
  std::string Content(const std::string& name = "desc.txt") { return task.Read(name); }
  ScratchFolder task;
  ScratchFolder work;
};

const std::string kDesc =
    "---pictures\r\n"
    "*picture1*name*a.bmp# *picture1visible*no# \r\n"
    "*PICTURE1*Name*pic.bmp#\r\n"
    "*picture10*name*b.bmp# *picture10*name*again#\r\n"
    ">>>*text1*string1*\xCF\xD0\xC8\xC2\xC5\xD2#\r\n"  // ПРИВЕТ
    "*text2*string1*\xA8\xCB\xCA\xC0#\r\n"               // ЁЛКА
    "last line without end";

TEST_F(FileFunctions, Readers) {
  const std::string f = File(kDesc);
  // A hit returns the whole line, with its trailing blank but without the line end. When several
  // lines match, the first one wins.
  EXPECT_EQ(FindLine(f, "*picture1*name*"), "*picture1*name*a.bmp# *picture1visible*no# ");
  EXPECT_EQ(FindLine(f, "*PICTURE1*"), "*PICTURE1*Name*pic.bmp#");
  EXPECT_EQ(FindLine(f, "*picture10*"), "*picture10*name*b.bmp# *picture10*name*again#");
  EXPECT_EQ(FindLine(f, "nothing"), "");
  // An empty key matches no line, although a plain substring search would find it in every one.
  EXPECT_EQ(FindLine(f, ""), "");
  EXPECT_EQ(FindLine(f, "without end"), "last line without end");

  EXPECT_EQ(FindLineNoCase(f, "*Picture1*NAME*"), "*picture1*name*a.bmp# *picture1visible*no# ");
  EXPECT_EQ(FindNthLineNoCase(f, "*picture1*name*", 2), "*PICTURE1*Name*pic.bmp#");
  EXPECT_EQ(FindNthLineNoCase(f, "*picture1*name*", 3), "");
  EXPECT_EQ(FindNthLineNoCase(f, "*picture1", 3), "*picture10*name*b.bmp# *picture10*name*again#");
  EXPECT_EQ(FindNthLineNoCase(f, "*picture1", 0), "");
  EXPECT_EQ(FindNthLineNoCase(f, "*picture1", -1), "");
  // Russian letters ignore case as well, Ё with ё.
  EXPECT_EQ(FindLineNoCase(f, Cp("*text1*string1*привет")), ">>>*text1*string1*\xCF\xD0\xC8\xC2\xC5\xD2#");
  EXPECT_EQ(FindLineNoCase(f, Cp("ёлка")), "*text2*string1*\xA8\xCB\xCA\xC0#");
  // Ё and Е are different letters here: folding case joins Ё with ё but does not turn either into
  // е.
  EXPECT_EQ(FindLineNoCase(f, Cp("елка")), "");
  EXPECT_EQ(FindLine(f, Cp("*text1*string1*привет")), "");

  EXPECT_EQ(CountLines(f, "*picture1"), 2);         // picture 10 too
  EXPECT_EQ(CountLinesNoCase(f, "*picture1"), 3);
  EXPECT_EQ(CountLines(f, "*picture10*name*"), 1);  // twice in one line counts once
  EXPECT_EQ(CountLines(f, "*picture1*name*"), 1);
  EXPECT_EQ(CountLinesNoCase(f, "*picture1*name*"), 2);
  EXPECT_EQ(CountLinesNoCase(f, "*PICTURE1VISIBLE*NO# "), 1);
  EXPECT_EQ(CountLinesNoCase(f, ""), 0);

  EXPECT_EQ(LineNumber(f, "---"), 1);
  EXPECT_EQ(LineNumber(f, "*picture10"), 4);
  // Lines are numbered from 1, which leaves 0 free to mean "not found".
  EXPECT_EQ(LineNumber(f, "*picture1*name*pic"), 0);  // exact
  EXPECT_EQ(LineNumber(f, "without end"), 7);
}

// A missing file reads as one without matches: the readers return an empty string or 0 and do not
// throw.
TEST_F(FileFunctions, ReadersOfMissingFilesAndFolders) {
  const std::string missing = Cp(task.Path()) + "/none.txt";
  EXPECT_EQ(FindLine(missing, "a"), "");
  EXPECT_EQ(FindLineNoCase(missing, "a"), "");
  EXPECT_EQ(FindNthLineNoCase(missing, "a", 1), "");
  EXPECT_EQ(CountLines(missing, "a"), 0);
  EXPECT_EQ(CountLinesNoCase(missing, "a"), 0);
  EXPECT_EQ(LineNumber(missing, "a"), 0);
  EXPECT_EQ(CountLinesNormalized(missing, "a"), 0);
  fs::create_directory(task / "folder.txt");
  EXPECT_EQ(CountLines(Cp(task / "folder.txt"), "a"), 0);  // a folder is not a file
}

// Backslashes and a different letter case still lead to the file on disk. The rewrite must keep
// the spelling found there: creating a file under the caller's spelling would leave two files on a
// case-sensitive file system.
TEST_F(FileFunctions, WindowsStyleFileNames) {
  File("*screencolor*clRed#\r\n", "AllBackPictures.txt");
  EXPECT_EQ(FindLine(Cp(task.Path()) + "\\allbackpictures.TXT", "*screencolor*"), "*screencolor*clRed#");
  DeleteLinesNoCase(Cp(task.Path()) + "\\ALLBACKPICTURES.txt", "screencolor");
  EXPECT_EQ(Content("AllBackPictures.txt"), "");
  EXPECT_FALSE(task.Exists("ALLBACKPICTURES.txt"));
}

TEST_F(FileFunctions, LineEndsCtrlZAndLoneCr) {
  const std::string f = File("a\nb\r\nkey\rword\r\nc\x1A" "key after end\r\n");
  EXPECT_EQ(FindLine(f, "keyword"), "keyword");
  EXPECT_EQ(CountLines(f, "key"), 1);
  EXPECT_EQ(LineNumber(f, "c"), 4);
  DeleteLinesNoCase(f, "KEYWORD");
  EXPECT_EQ(Content(), "a\r\nb\r\nc\r\n");  // CR LF everywhere, nothing after Ctrl+Z
}

TEST_F(FileFunctions, DeleteAndReplaceIgnoreCase) {
  const std::string f = File("*a*1#\r\n*A*2#\r\n*b*3#\r\n" + Cp("*Ёж*4#") + "\r\n");
  // The key only selects lines; the whole line is then replaced. Both "*a*1#" and "*A*2#" become
  // the new text, and their old values are gone.
  ReplaceLinesNoCase(f, "*a*", "*a*new#");
  EXPECT_EQ(Content(), "*a*new#\r\n*a*new#\r\n*b*3#\r\n" + Cp("*Ёж*4#") + "\r\n");
  DeleteLinesNoCase(f, Cp("*ёЖ*"));
  EXPECT_EQ(Content(), "*a*new#\r\n*a*new#\r\n*b*3#\r\n");
  DeleteLinesNoCase(f, "*A*");
  EXPECT_EQ(Content(), "*b*3#\r\n");
  DeleteLinesNoCase(f, "");  // an empty key is in no line
  EXPECT_EQ(Content(), "*b*3#\r\n");
  EXPECT_FALSE(work.Exists("timtim.tim"));  // it took the file's place
}

TEST_F(FileFunctions, ReplaceEqualLinesLeavesLongerLinesAlone) {
  const std::string f = File("*shape2*form*circle#\r\n*shape2*form*circle# *shape20*form*square#\r\n"
                             "*SHAPE2*Form*Circle#\r\n" + Cp("*Ёж*4#") + "\r\n*shape2*form*circle#");
  // The whole line has to equal the key, apart from case. The second line merely contains it, and
  // replacing that one would lose the shape20 entry behind it. The last line matches without a
  // line end and gets one in the rewrite.
  ReplaceEqualLinesNoCase(f, "*shape2*form*circle#", "*shape2*form*ellipse#");
  EXPECT_EQ(Content(), "*shape2*form*ellipse#\r\n*shape2*form*circle# *shape20*form*square#\r\n"
                       "*shape2*form*ellipse#\r\n" + Cp("*Ёж*4#") + "\r\n*shape2*form*ellipse#\r\n");
  ReplaceEqualLinesNoCase(f, Cp("*ёЖ*4#"), "x");
  EXPECT_EQ(Content(), "*shape2*form*ellipse#\r\n*shape2*form*circle# *shape20*form*square#\r\n"
                       "*shape2*form*ellipse#\r\nx\r\n*shape2*form*ellipse#\r\n");
  const std::string missing = Cp(task.Path()) + "/none.txt";
  ReplaceEqualLinesNoCase(missing, "a", "b");
  EXPECT_FALSE(task.Exists("none.txt"));
  EXPECT_FALSE(work.Exists("timtim.tim"));
}

TEST_F(FileFunctions, RewritesOfAnEmptyFile) {
  const std::string f = File("");
  DeleteLinesNoCase(f, "x");
  EXPECT_EQ(Content(), "");
  ReplaceLinesNoCase(f, "x", "y");
  EXPECT_EQ(Content(), "");
  // A position past the end appends, so in an empty file 5 and 0 lead to the same single line.
  InsertLine(f, "only", 5);
  EXPECT_EQ(Content(), "only\r\n");
  const std::string g = File("", "g.txt");
  InsertLine(g, "only", 0);
  EXPECT_EQ(Content("g.txt"), "only\r\n");
}

TEST_F(FileFunctions, InsertLinePositions) {
  struct Case {
    int n;
    std::string result;
  };
  // The new line goes in front of line n, counted from 1, and 0 acts like 1. With three lines, 4
  // and 9 both append. A negative n inserts nothing but still rewrites the file, which gives
  // "three" its missing line end.
  const Case cases[] = {
      {0, "new\r\none\r\ntwo\r\nthree\r\n"},
      {1, "new\r\none\r\ntwo\r\nthree\r\n"},
      {2, "one\r\nnew\r\ntwo\r\nthree\r\n"},
      {3, "one\r\ntwo\r\nnew\r\nthree\r\n"},
      {4, "one\r\ntwo\r\nthree\r\nnew\r\n"},
      {9, "one\r\ntwo\r\nthree\r\nnew\r\n"},
      {-1, "one\r\ntwo\r\nthree\r\n"},  // rewritten unchanged (the line end added)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Written afresh for each case, since the insertion before it has changed the file.
    const std::string f = File("one\r\ntwo\r\nthree");
    InsertLine(f, "new", c.n);
    EXPECT_EQ(Content(), c.result);
  }
}

// A rewrite of a missing file does nothing: it neither creates the target, even for an insertion
// at 0, nor leaves a temporary file.
TEST_F(FileFunctions, RewritersLeaveMissingFilesAlone) {
  const std::string missing = Cp(task.Path()) + "/none.txt";
  DeleteLinesNoCase(missing, "a");
  ReplaceLinesNoCase(missing, "a", "b");
  InsertLine(missing, "a", 0);
  EXPECT_FALSE(task.Exists("none.txt"));
  EXPECT_FALSE(work.Exists("timtim.tim"));
}

TEST_F(FileFunctions, TempFileThatCannotBeMadeKeepsTheOldFile) {
  const std::string f = File("keep\r\nme\r\n");
  // A folder of that name cannot be opened for writing as a file, so the rewrite fails before the
  // description file is touched.
  fs::create_directory(work / "timtim.tim");
  EXPECT_THROW(InsertLine(f, "x", 0), vcl::EInOutError);
  EXPECT_EQ(Content(), "keep\r\nme\r\n");
}

TEST_F(FileFunctions, FailedRenameKeepsTheOldFile) {
  const std::string f = File("keep\r\nme\r\n");
  // The two errors fail at different steps. EBUSY stops the rewrite at its first rename, while
  // EXDEV sends it on to copying across file systems, where the second rename then fails with EIO.
  for (int err : {EBUSY, EXDEV}) {
    SCOPED_TRACE(err);
    // EXDEV: the copy next to the target is made, but its rename fails.
    rename_fault::Scope fault({err, EIO});
    EXPECT_THROW(DeleteLinesNoCase(f, "me"), vcl::EInOutError);
    EXPECT_EQ(Content(), "keep\r\nme\r\n");
    EXPECT_FALSE(work.Exists("timtim.tim"));  // no temporary file outlives the rewrite
    // One entry means that desc.txt is alone in its folder, so the copy made beside it was removed
    // too.
    EXPECT_EQ(std::distance(fs::directory_iterator(task.Path()), fs::directory_iterator()), 1);
  }
}

TEST_F(FileFunctions, TempNameTakenByALinkIsRefused) {
  const std::string f = File("keep\r\nme\r\n");
  work.Write("victim.txt", "precious");
  // Opening the temporary file through this link would overwrite victim.txt, and renaming the link
  // over the target would turn desc.txt into a link. The rewrite has to throw and leave all three
  // as they were.
  fs::create_symlink(work / "victim.txt", work / "timtim.tim");
  EXPECT_THROW(DeleteLinesNoCase(f, "me"), vcl::EInOutError);
  EXPECT_EQ(work.Read("victim.txt"), "precious");
  EXPECT_TRUE(fs::is_symlink(work / "timtim.tim"));
  EXPECT_EQ(Content(), "keep\r\nme\r\n");
  EXPECT_FALSE(fs::is_symlink(task / "desc.txt"));
  // An old plain file of that name (a run that was killed) is simply replaced.
  fs::remove(work / "timtim.tim");
  // The old content must not survive: a temporary file opened without being emptied would carry
  // "left over" into the result.
  work.Write("timtim.tim", "left over");
  DeleteLinesNoCase(f, "me");
  EXPECT_EQ(Content(), "keep\r\n");
  EXPECT_FALSE(work.Exists("timtim.tim"));
}

TEST_F(FileFunctions, RewriteKeepsTheModeAndRefusesReadOnlyFiles) {
  const std::string f = File("a\r\nb\r\n");
  ::chmod((task / "desc.txt").c_str(), 0640);
  ReplaceLinesNoCase(f, "b", "c");
  EXPECT_EQ(Content(), "a\r\nc\r\n");
  // The rewrite puts a new file in place of the old one, so the mode has to be carried over;
  // otherwise it would follow the process's defaults.
  EXPECT_EQ(fs::status(task / "desc.txt").permissions() & fs::perms::all, static_cast<fs::perms>(0640));
  ::chmod((task / "desc.txt").c_str(), 0444);
  // Renaming over a file needs write permission on the folder, not on the file, so a read-only
  // description would be replaced unless the rewrite checks for it.
  EXPECT_THROW(InsertLine(f, "x", 0), vcl::EInOutError);
  EXPECT_EQ(Content(), "a\r\nc\r\n");
  EXPECT_EQ(fs::status(task / "desc.txt").permissions() & fs::perms::all, static_cast<fs::perms>(0444));
  EXPECT_FALSE(work.Exists("timtim.tim"));
}

TEST(FileFunctionsAcrossFileSystems, RewriteFromAnotherFileSystem) {
  struct stat a, b;
  // Different device numbers show that the two folders lie on separate file systems. There a
  // rename really fails with EXDEV and the rewrite has to copy, with no injected fault.
  if (::stat("/dev/shm", &a) != 0 || ::stat(fs::temp_directory_path().c_str(), &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system at hand";
  ScratchFolder work("/dev/shm");
  ScratchFolder task;
  work.EnterAsCurrentDir();
  task.Write("d.txt", "a\r\nb\r\n");
  ReplaceLinesNoCase(Cp(task / "d.txt"), "B", "c");
  EXPECT_EQ(task.Read("d.txt"), "a\r\nc\r\n");
  EXPECT_FALSE(work.Exists("timtim.tim"));
}

TEST_F(FileFunctions, CountLinesNormalizedMatchesAnswers) {
  struct Case {
    const char* stored;  // the right answer as the line editor writes it
    const char* typed;
    bool matches;
  };
  const Case cases[] = {
      {"Paris", "paris", true},
      {"Paris", "PARIS", true},
      {"Paris", "  Paris  ", true},
      {"Paris", "Paris!", true},
      {"Paris", "Paris.", true},
      {"Paris", "Pari", false},
      {"Paris", "Paris France", false},
      {"Москва", "МОСКВА", true},
      {"Ёлка", "Елка", false},
      {"Ёлка", "ёЛКА", true},
      {"Hello, world", "hello world", true},
      {"Hello, world", "hello,world", true},
      {"Hello, world", "hello   world", true},
      {"a - b", "a b", true},
      {"a - b", "a – b", true},
      {"a - b", "a-b", false},
      {"Paris!", "Paris!", false},  // the stored line keeps a blank before "#"
      {"Paris.", "Paris", false},
      {" Paris", "Paris", false},
      {"a* b", "a* b", false},      // the key loses the blank after "*"
      {"", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " / " + c.typed);
    // The textwindow11 line is a decoy: the key's "*" right after "textwindow1" must keep it from
    // counting.
    const std::string f = File(">>>*textwindow1*rightanswer*" + Cp(c.stored) + "#\r\n" +
                               ">>>*textwindow11*rightanswer*other#\r\n");
    // The key as the answer check builds it from the typed text.
    std::string t = TrimSpaces(NormalizeAnswer(Cp(c.typed) + "#"));
    // The blank after "*" goes first, then the one before "#". Typed "Paris!" ends up as "paris#"
    // and matches a stored "Paris#", but a stored "Paris!" keeps its blank as "paris #", so even
    // the same typed text misses it.
    std::string key = ReplaceAll(" #", "#", ReplaceAll("* ", "*", "textwindow1*rightanswer*" + t));
    EXPECT_EQ(CountLinesNormalized(f, key) > 0, c.matches);
  }
}

TEST_F(FileFunctions, CountLinesNormalizedCountsEveryAnswerLine) {
  const std::string f = File(">>>*textwindow1*rightanswer*One#\r\n>>>*textwindow1*rightanswer*Two#\r\n"
                             ">>>*textwindow11*rightanswer*One#\r\n");
  // The "One" of textwindow11 is not counted. Only the bare "TEXTWINDOW1" below, without the
  // closing "*", reaches all three lines.
  EXPECT_EQ(CountLinesNormalized(f, "textwindow1*rightanswer*one#"), 1);
  EXPECT_EQ(CountLinesNormalized(f, "textwindow1*rightanswer*two#"), 1);
  EXPECT_EQ(CountLinesNormalized(f, "textwindow1*rightanswer*"), 2);
  EXPECT_EQ(CountLinesNormalized(f, "TEXTWINDOW1"), 3);
  EXPECT_EQ(CountLinesNormalized(f, "..."), 0);  // nothing left of the key
}

}  // namespace
