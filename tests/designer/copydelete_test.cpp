// Deleting, copying and adding objects: the description files before and
// after, on every edited screen, and rewrites that fail.
#include "designer/tarnwick_copydelete.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "designer/tarnwick_editedscreen.h"
#include "platform/cp1251.h"
#include "platform/sysutils.h"
#include "support/crlf.h"
#include "support/rename_fault.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using designer::kEditingLost;
using designer::kEditingMain;
using designer::kEditingVictory;

// One such line with its CR LF is 83 bytes, a length used below to cut separators off the front of
// a file.
const std::string kSep(81, '-');

// Lines as a file holds them, each ended by CR LF.
std::string Lines(const std::vector<std::string>& lines) { return testsupport::CrLfLines(lines); }

// A task folder; the current directory is another folder, where the
// rewrites put "timtim.tim".
class ObjectFiles : public ::testing::Test {
 public:
  // The rewrites put their temporary file into the current directory. With work entered first, the
  // listing of the task folder shows just the task's files, and a leftover timtim.tim can be
  // looked for in work.
  void SetUp() override { work.EnterAsCurrentDir(); }
  // The designer functions take the folder as cp1251 text, and file names are appended straight to
  // it, so the slash at the end is needed.
  std::string Folder() const { return vcl::Utf8ToCp1251(task.Path()) + "/"; }
  void Write(const std::string& name, const std::vector<std::string>& lines) { task.Write(name, Lines(lines)); }
  std::string Read(const std::string& name) const { return task.Read(name); }
  // Sorted because directory_iterator gives the names in no particular order and the tests compare
  // the whole list.
  std::vector<std::string> TaskFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(task.Path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Delete(const std::string& object, const std::string& screen = kEditingMain) {
    designer::DeleteObjectLines(Folder(), screen, object);
    return object;
  }
  std::string Copy(const std::string& object, const std::string& screen = kEditingMain) {
    return designer::CopyObjectToFreeNumber(Folder(), screen, object);
  }
  std::string Add(const std::string& kind, const std::string& screen = kEditingMain) {
    // The callback gets the name of a missing template file. The names pile up in reports over all
    // additions of one test, and each test starts with a new fixture and an empty list.
    return designer::AddObjectFromTemplate(Folder(), screen, kind,
                                           [&](const std::string& text) { reports.push_back(text); });
  }
  ScratchFolder task;
  ScratchFolder work;
  std::vector<std::string> reports;
};

// The nine keys are the object between two stars, and the object followed by visible, transparent,
// bold, color, font, fontcolor, pencolor or noborder. The star that closes a key keeps picture1
// apart from picture10, and a key without its opening star does not count.
TEST_F(ObjectFiles, ObjectLinesAreTheLinesOfTheNineKeysIgnoringCase) {
  struct Case {
    std::string line, object;
    bool belongs;
  };
  // A line belongs to the object whose key it holds, not to one named within an action: the
  // button3 click line is button3's and not picture2's. Marks such as >>> before the key do not
  // matter.
  const Case cases[] = {
      {"*picture1*name*a.bmp#", "picture1", true},
      {"*picture10*name*a.bmp#", "picture1", false},
      {"*picture1visible*no# ", "picture1", true},
      {"*picture10visible*no# ", "picture1", false},
      {"*PICTURE1TRANSPARENT*YES# ", "picture1", true},
      {">>>*text2*string1*Hi#", "text2", true},
      {"*text2bold*yes# *text2color*clRed#", "text2", true},
      {"*text2font*Arial#", "text2", true},
      {"*text2fontcolor*clRed#", "text2", true},
      {"*shape4pencolor*clRed#", "shape4", true},
      {"*textwindow3noborder*yes# ", "textwindow3", true},
      {"*textwindow3*text*x#", "text3", false},
      {"*button3*click*picture2#visible^", "button3", true},
      {"*button3*click*picture2#visible^", "picture2", false},
      {"*picture1italic*yes#", "picture1", false},
      {"picture1*name*a.bmp#", "picture1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + " / " + c.object);
    EXPECT_EQ(designer::IsObjectLine(c.line, c.object), c.belongs);
  }
}

TEST_F(ObjectFiles, DeleteRemovesTheObjectsLinesOnly) {
  struct Case {
    const char* what;
    std::string object;
    std::vector<std::string> before, after;
  };
  const std::string heading = "---pictures";
  // A line goes whole unless it holds an item of another object. With picture30 and picture3 on
  // one line, just the picture3 item is cut out and the blank before it stays, hence the blank at
  // the end of the expected line. A screencolor item is no object's item and does not keep its
  // line.
  const Case cases[] = {
      {"picture1 beside picture10, flag lines and every letter case",
       "picture1",
       {heading, "*picture1*name*a.bmp#", "*picture10*name*b.bmp#", "*picture1visible*no# ", "*picture10visible*no# ",
        "*PICTURE1*WidthInPixels*5#", kSep, ">>>*Picture1Transparent*yes# "},
       {heading, "*picture10*name*b.bmp#", "*picture10visible*no# ", kSep}},
      {"a text block: string lines, editor lines, bold, colour and font items",
       "text2",
       {"*text2*string1*Hi#", ">>>*text2*string2*there#", "*text2bold*yes# ", "*text2color*clRed#",
        "*text2font*Arial#", "*text2fontcolor*clBlue#", "*text2*fontsize*40#1##", "*text20*string1*x#",
        "*text1*string1*y#"},
       {"*text20*string1*x#", "*text1*string1*y#"}},
      {"a button's action lines, also one that names another object",
       "button3",
       {"*button3*name*b.bmp#", "*button3*click*picture2#visible^", ">>>*button3*clickALLGOOD*#VICTORY^",
        "*button4*click*button3#invisible^", "*button30*name*c.bmp#"},
       {"*button4*click*button3#invisible^", "*button30*name*c.bmp#"}},
      {"an object named in another button's action line keeps that line",
       "picture2",
       {"*picture2*name*a.bmp#", "*button3*click*picture2#visible^picture2&invisible+"},
       {"*button3*click*picture2#visible^picture2&invisible+"}},
      {"picture3 beside picture30 on one line",
       "picture3",
       {"*picture30*name*x.bmp# *picture3*name*y.bmp#", "*picture3*widthinpixels*5#"},
       {"*picture30*name*x.bmp# "}},
      {"a line of the object alone goes whole, text after its items too",
       "picture1",
       {"*picture1*name*a.bmp# ---- my picture", "*picture1*name*a.bmp# *screencolor*clRed#", "*picture2*name*b#"},
       {"*picture2*name*b#"}},
      {"no line of the object: nothing changes",
       "picture7",
       {"*picture1*name*a.bmp#", "", kSep},
       {"*picture1*name*a.bmp#", "", kSep}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same lines go into all three files, so that a deletion in a file of another kind would
    // show.
    Write("allbackpictures.txt", c.before);
    Write("allbacktexts.txt", c.before);
    Write("allbuttons.txt", c.before);
    Delete(c.object);
    const std::string kindFile = c.object.rfind("text", 0) == 0    ? "allbacktexts.txt"
                                 : c.object.rfind("button", 0) == 0 ? "allbuttons.txt"
                                                                    : "allbackpictures.txt";
    EXPECT_EQ(Read(kindFile), Lines(c.after));
    for (const char* other : {"allbackpictures.txt", "allbacktexts.txt", "allbuttons.txt"})
      if (other != kindFile) {
        EXPECT_EQ(Read(other), Lines(c.before)) << other;
      }
    EXPECT_FALSE(work.Exists("timtim.tim"));
  }
}

// Hand-written files put items of several objects on one line: deleting one
// object keeps the others' items.
TEST_F(ObjectFiles, DeleteKeepsAnotherObjectsItemsOnASharedLine) {
  struct Case {
    std::string object, before, after;
  };
  // What is cut runs from the item's opening star, or the editor marks before it, to its closing
  // #; blanks outside the items stay. In the first case that leaves one blank before the picture2
  // item and two after it: the one that followed it and the one that ended the line.
  const Case cases[] = {
      {"picture1", "*picture1*name*a.bmp# *picture2*name*b.bmp# *picture1visible*no# ", " *picture2*name*b.bmp#  "},
      {"picture1", "*Picture1*Name*a.bmp#*PICTURE2*name*b.bmp#", "*PICTURE2*name*b.bmp#"},
      // division items to their second "#", a centred place to its "#center#"
      {"picture1", "*picture1*leftindivision*100#37# *picture2*name*b.bmp#", " *picture2*name*b.bmp#"},
      {"picture1", "*picture1*topindivision*#center#*shape1*form*circle#", "*shape1*form*circle#"},
      {"picture1", "*picture1*widthinpixels*5#5#*shape1*form*circle#", "5#*shape1*form*circle#"},
      // the font size with the extra "#" it is inserted with, and without it
      {"text1", "*text1*fontsize*40#1##*list1*string1*x#", "*list1*string1*x#"},
      {"text1", "*text1*fontsize*40#1#*list1*string1*x#", "*list1*string1*x#"},
      // editor marks go with the item they stand before
      {"text1", ">>>*text1*string1*Hi#>>>*text2*string1*Ho#", ">>>*text2*string1*Ho#"},
      {"text2", ">>>*text1*string1*Hi#>>>*text2*string1*Ho#", ">>>*text1*string1*Hi#"},
      // an item without its closing "#" runs to the end of the line
      {"picture1", "*picture2*name*b.bmp# *picture1*name*a.bmp", "*picture2*name*b.bmp# "},
      // picture30's items are not picture3's
      {"picture3", "*picture3*name*y.bmp# *picture30*name*x.bmp# *picture3visible*no# ", " *picture30*name*x.bmp#  "},
      {"picture30", "*picture3*name*y.bmp# *picture30*name*x.bmp#", "*picture3*name*y.bmp# "},
      // a text window beside a text of the same number
      {"text1", "*text1*string1*a# *textwindow1*text*b#", " *textwindow1*text*b#"},
      // a button's action line that also holds a picture's item: the click
      // item ends at its "#" like any other, the action after it is no item
      {"button1", "*button1*click*picture2#visible^ *picture2visible*no# ", "visible^ *picture2visible*no# "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object + " in " + c.before);
    const std::string file = c.object.rfind("text", 0) == 0    ? "allbacktexts.txt"
                             : c.object.rfind("button", 0) == 0 ? "allbuttons.txt"
                                                                : "allbackpictures.txt";
    // The neighbours first and last must come through unchanged, which also shows that an item
    // without its closing # ends with its own line and does not take in the next.
    Write(file, {"first", c.before, "last"});
    Delete(c.object);
    EXPECT_EQ(Read(file), Lines({"first", c.after, "last"}));
  }
}

TEST_F(ObjectFiles, DeleteWorksOnTheEditedScreensFile) {
  const std::vector<std::string> lines = {"*shape1*form*circle#", "*picture1*name*a#", "*button1*name*b#"};
  Write("allbackpictures.txt", lines);
  Write("victorypictures.txt", lines);
  Write("lostpictures.txt", lines);
  // A final screen keeps its shapes and buttons in one file, while on the main screen buttons have
  // allbuttons.txt. The same word therefore leads to another file for another screen, and the main
  // file must stay as it was.
  Delete("shape1", kEditingVictory);
  Delete("button1", kEditingLost);
  EXPECT_EQ(Read("allbackpictures.txt"), Lines(lines));
  EXPECT_EQ(Read("victorypictures.txt"), Lines({"*picture1*name*a#", "*button1*name*b#"}));
  EXPECT_EQ(Read("lostpictures.txt"), Lines({"*shape1*form*circle#", "*picture1*name*a#"}));
}

TEST_F(ObjectFiles, DeleteLeavesAMissingFileAlone) {
  Delete("picture1");
  Delete("textwindow1", kEditingVictory);  // no text windows on a final screen
  EXPECT_TRUE(TaskFiles().empty());
  EXPECT_FALSE(work.Exists("timtim.tim"));
}

TEST_F(ObjectFiles, DeleteWritesEveryLineEndAsCrLf) {
  // A lone LF counts as a line end and the byte 1A ends the text, so picture2's item after it is
  // not read and b is the last line. The escape stops at the star, which is no hex digit; a digit
  // or a letter from a to f in its place would become part of it.
  task.Write("allbackpictures.txt", "a\n*picture1*name*x#\r\nb\x1a*picture2*name*y#");
  Delete("picture1");
  EXPECT_EQ(Read("allbackpictures.txt"), "a\r\nb\r\n");
}

TEST_F(ObjectFiles, CopyTakesTheSmallestFreeNumber) {
  Write("allbackpictures.txt", {"*picture1*name*a#", "*picture3*name*c# *picture3visible*no# ",
                                "*picture3*widthinpixels*5#", "*picture4*name*d#"});
  // Numbers 1, 3 and 4 are taken, so the copy becomes picture2. The old lines keep their order,
  // the copied ones follow them, and one separator goes to the top of the file and another to its
  // end.
  EXPECT_EQ(Copy("picture3"), std::string(designer::kCopied));
  EXPECT_EQ(Read("allbackpictures.txt"),
            Lines({kSep, "*picture1*name*a#", "*picture3*name*c# *picture3visible*no# ", "*picture3*widthinpixels*5#",
                   "*picture4*name*d#",
                   // a line with two items of the object: both are renamed
                   "*picture2*name*c# *picture2visible*no# ", "*picture2*widthinpixels*5#", kSep}));
  // Twice: two separator lines at the top, and the next free number.
  EXPECT_EQ(Copy("picture4"), std::string(designer::kCopied));
  // Two separators of 81 dashes and CR LF each make 2 * 83 bytes. The second copy finds 1 to 4 in
  // use and takes 5.
  EXPECT_EQ(Read("allbackpictures.txt").substr(0, 2 * 83), Lines({kSep, kSep}));
  EXPECT_NE(Read("allbackpictures.txt").find(Lines({"*picture5*name*d#", kSep})), std::string::npos);
  EXPECT_FALSE(work.Exists("timtim.tim"));
}

TEST_F(ObjectFiles, CopyRenamesTheObjectsKeyFoundIgnoringCase) {
  // Picture 1 is taken in capitals; picture 3 has only a stray flag line,
  // which goes before the copy takes its number.
  Write("allbackpictures.txt", {"*PICTURE1*Name*a#", "*Picture2*Name*b# *picture20*name*t#", "*picture2VISIBLE*no# ",
                                "*picture3visible*no# ", "*picture30*name*p30#"});
  // A flag line alone does not take a number, so 3 is free although picture3visible is there. That
  // line is removed first, or it would go on applying to the new picture. Each key gets the new
  // name in lower case while the rest keeps its letters: Picture2 turns into picture3, Name and
  // VISIBLE stay.
  EXPECT_EQ(Copy("picture2"), std::string(designer::kCopied));
  EXPECT_EQ(Read("allbackpictures.txt"),
            Lines({kSep, "*PICTURE1*Name*a#", "*Picture2*Name*b# *picture20*name*t#", "*picture2VISIBLE*no# ",
                   "*picture30*name*p30#", "*picture3*Name*b# *picture20*name*t#", "*picture3VISIBLE*no# ", kSep}));

  // "*picture3" within "*picture30" is not picture 3's key.
  Write("allbacktexts.txt", {"*text30*string1*x# *text3*string1*y#", "*text1*string1*z#"});
  // Whole lines are copied, so text30's item comes along unchanged; only the text3 key becomes
  // text2, the smallest number not in use.
  EXPECT_EQ(Copy("text3"), std::string(designer::kCopied));
  EXPECT_EQ(Read("allbacktexts.txt"), Lines({kSep, "*text30*string1*x# *text3*string1*y#", "*text1*string1*z#",
                                             "*text30*string1*x# *text2*string1*y#", kSep}));
}

// Lines that "Renew" writes hold several items of one object; a hand-written
// line may hold another object's items too.
TEST_F(ObjectFiles, EveryItemOfACopyOrAnAdditionCarriesTheNewName) {
  // Numbers 1 and 3 are in use here, so both the copy and the addition get the number 2. Items of
  // shape1 and picture30 must come through with their own names.
  const std::vector<std::string> pictures = {
      "*picture3*name*a.bmp# *picture3*leftinpixels*40# *picture3*topindivision*/100*5# *PICTURE3visible*no# ",
      "*picture3color*clRed# *shape1*form*circle# *picture3noborder*yes# *picture30*name*t#",
      "*picture1*name*b.bmp#"};
  // The template's picture1, picture7 and Picture12 all become the one new picture2: the numbers
  // in a template do not make separate objects.
  const std::vector<std::string> templateLines = {
      "*picture1*name*a.bmp# *picture1*leftinpixels*40# *picture7*topinpixels*5#",
      "*Picture12Visible*no# *shape2*form*circle#"};
  struct Case {
    const char* what;
    bool copy;  // a copy puts a separator line at the top, an addition one after the old lines
    std::function<std::string()> act;
    std::vector<std::string> added;  // the lines after the old ones, between the separators
  };
  const Case cases[] = {
      {"copy of picture3", true, [&] { return Copy("picture3"); },
       {"*picture2*name*a.bmp# *picture2*leftinpixels*40# *picture2*topindivision*/100*5# *picture2visible*no# ",
        "*picture2color*clRed# *shape1*form*circle# *picture2noborder*yes# *picture30*name*t#"}},
      {"addition of a picture", false, [&] { return Add("picture"); },
       {"*picture2*name*a.bmp# *picture2*leftinpixels*40# *picture2*topinpixels*5#",
        "*picture2Visible*no# *shape2*form*circle#"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("allbackpictures.txt", pictures);
    Write(designer::kTemplateFile, templateLines);
    EXPECT_NE(c.act(), std::string());
    std::vector<std::string> expected;
    if (c.copy) expected.push_back(kSep);
    expected.insert(expected.end(), pictures.begin(), pictures.end());
    if (!c.copy) expected.push_back(kSep);
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    expected.push_back(kSep);
    EXPECT_EQ(Read("allbackpictures.txt"), Lines(expected));
    EXPECT_EQ(Read(designer::kTemplateFile), Lines(templateLines));
  }
}

TEST_F(ObjectFiles, CopyIsRefusedWhenEveryNumberIsTaken) {
  std::vector<std::string> lines;
  for (int n = 1; n <= 50; ++n) lines.push_back("*picture" + std::to_string(n) + "*name*p#");
  Write("allbackpictures.txt", lines);
  // The limit is 50 pictures. A refusal leaves the file untouched, so not even a separator is
  // added.
  EXPECT_EQ(Copy("picture7"), std::string(designer::kTooManyToCopy));
  EXPECT_EQ(Read("allbackpictures.txt"), Lines(lines));
  // Shapes share the file and have numbers of their own.
  EXPECT_EQ(Copy("shape1"), std::string(designer::kCopied));
}

TEST_F(ObjectFiles, CopyOfAMissingFileSaysNothingWasCopied) {
  EXPECT_EQ(Copy("picture1"), std::string(designer::kNothingCopied));
  Write("allbackpictures.txt", {"*button1*name*b#"});
  // The button is in the main screen's file, but the victory screen looks just at its own, which
  // does not exist. The copy neither falls back to another file nor makes one.
  EXPECT_EQ(Copy("button1", kEditingVictory), std::string(designer::kNothingCopied));
  EXPECT_EQ(TaskFiles(), std::vector<std::string>{"allbackpictures.txt"});
  EXPECT_FALSE(work.Exists("timtim.tim"));
}

TEST_F(ObjectFiles, CopyOnAFinalScreenUsesItsFile) {
  Write("allbuttons.txt", {"*button1*name*main#"});
  Write("lostpictures.txt", {"*button1*name*b# *button1*click*#VICTORY^"});
  EXPECT_EQ(Copy("button1", kEditingLost), std::string(designer::kCopied));
  EXPECT_EQ(Read("lostpictures.txt"), Lines({kSep, "*button1*name*b# *button1*click*#VICTORY^",
                                             "*button2*name*b# *button2*click*#VICTORY^", kSep}));
  EXPECT_EQ(Read("allbuttons.txt"), Lines({"*button1*name*main#"}));
}

TEST_F(ObjectFiles, CopyObjectLinesLeavesAMissingFileAlone) {
  // This function takes a full path and both names, so the caller chooses the free number. A
  // missing file is passed over without an error.
  designer::CopyObjectLines(Folder() + "none.txt", "picture1", "picture2");
  EXPECT_TRUE(TaskFiles().empty());
  EXPECT_FALSE(work.Exists("timtim.tim"));
}

// A template of every kind, as an author writes it.
const std::vector<std::string> kTemplate = {
    "---pictures",
    "*picture12*name*a.bmp# *picture12*widthinpixels*40#",
    "*PICTURE12Visible*no# ",
    "*picture7*name*b.bmp#",
    "*shape3*form*circle# *shape3color*clRed#",
    "*text1*string1*Hello#",
    ">>>*text1*string2*there#",
    "*textwindow1*text*answer#",
    "*textwindow1*widthinpixels*100# *text1bold*yes# ",
    "*list2*string1*item#",
    "*button5*name*b.bmp#",
};

TEST_F(ObjectFiles, AddAppendsTheKindsTemplateLinesUnderTheFreeNumber) {
  Write(designer::kTemplateFile, kTemplate);
  Write("allbackpictures.txt", {"*picture1*name*x.bmp#"});
  // Picture 1 is in use, so the lines of both picture12 and picture7 go in as picture2. The
  // heading and the lines of other kinds are left out.
  EXPECT_EQ(Add("picture"), std::string(designer::kAdded));
  EXPECT_EQ(Read("allbackpictures.txt"),
            Lines({"*picture1*name*x.bmp#", kSep, "*picture2*name*a.bmp# *picture2*widthinpixels*40#",
                   "*picture2Visible*no# ", "*picture2*name*b.bmp#", kSep}));
  EXPECT_TRUE(reports.empty());

  EXPECT_EQ(Add("text"), std::string(designer::kAdded));  // no text file yet: it is made
  EXPECT_EQ(Read("allbacktexts.txt"), Lines({kSep, "*text1*string1*Hello#", ">>>*text1*string2*there#", kSep}));
  // The kind of a template line is that of its first item, after any editor marks. The line that
  // starts with textwindow1 goes in here with its text1bold item unchanged, and it was not among
  // the lines added for the text.
  EXPECT_EQ(Add("textwindow"), std::string(designer::kAdded));
  EXPECT_EQ(Read("alltextwindows.txt"),
            Lines({kSep, "*textwindow1*text*answer#", "*textwindow1*widthinpixels*100# *text1bold*yes# ", kSep}));
  // The first text addition has made the file with text1 in it, so this one takes number 2; the
  // order of the additions matters here.
  EXPECT_EQ(Add("text"), std::string(designer::kAdded));
  EXPECT_NE(Read("allbacktexts.txt").find(Lines({kSep, "*text2*string1*Hello#", ">>>*text2*string2*there#", kSep})),
            std::string::npos);
  EXPECT_EQ(Add("button"), std::string(designer::kAdded));
  EXPECT_EQ(Read("allbuttons.txt"), Lines({kSep, "*button1*name*b.bmp#", kSep}));
  EXPECT_EQ(Read(designer::kTemplateFile), Lines(kTemplate));
  EXPECT_FALSE(work.Exists("timtim.tim"));
}

TEST_F(ObjectFiles, AddOnAFinalScreen) {
  Write(designer::kTemplateFile, kTemplate);
  EXPECT_EQ(Add("textwindow", kEditingVictory), std::string(designer::kNoFinalScreenObjects));
  EXPECT_EQ(Add("textwindow", kEditingLost), std::string(designer::kNoFinalScreenObjects));
  EXPECT_EQ(TaskFiles(), std::vector<std::string>{designer::kTemplateFile});
  EXPECT_FALSE(work.Exists("timtim.tim"));

  // The template's shape3 and list2 both become number 1, as neither final-screen file exists yet;
  // the addition makes it. Lists of a final screen go into a file apart from its shapes.
  EXPECT_EQ(Add("shape", kEditingVictory), std::string(designer::kAdded));
  EXPECT_EQ(Read("victorypictures.txt"), Lines({kSep, "*shape1*form*circle# *shape1color*clRed#", kSep}));
  EXPECT_EQ(Add("list", kEditingLost), std::string(designer::kAdded));
  EXPECT_EQ(Read("losttexts.txt"), Lines({kSep, "*list1*string1*item#", kSep}));
  EXPECT_TRUE(reports.empty());
}

TEST_F(ObjectFiles, AddWithoutTemplateReportsItAndWritesNothing) {
  EXPECT_EQ(Add("picture"), std::string(designer::kTemplateNeeded));
  // The callback gets the bare file name; the wording around it is up to the caller.
  EXPECT_EQ(reports, std::vector<std::string>{"allobjectstocopy.txt"});
  // On a final screen a text window is refused before the template is
  // looked for; the dialog still asks for it.
  EXPECT_EQ(Add("textwindow", kEditingLost), std::string(designer::kTemplateNeeded));
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_TRUE(TaskFiles().empty());
}

TEST_F(ObjectFiles, AddIsRefusedWhenEveryNumberIsTaken) {
  Write(designer::kTemplateFile, kTemplate);
  std::vector<std::string> lines;
  for (int n = 1; n <= 10; ++n) lines.push_back("*LIST" + std::to_string(n) + "*string1*x#");
  Write("allbacktexts.txt", lines);
  EXPECT_EQ(Add("list"), std::string(designer::kTooManyToAdd));
  EXPECT_EQ(Read("allbacktexts.txt"), Lines(lines));
}

TEST_F(ObjectFiles, AddRemovesStrayLinesOfTheNewNumberFirst) {
  Write(designer::kTemplateFile, {"*Picture5*Name*a.bmp#"});
  // The new number is 2, as a flag does not take a number. The stray picture2visible item is cut
  // out first, so the added picture does not inherit its no; picture1visible on the same line
  // stays, with the blank before it.
  Write("allbackpictures.txt", {"*picture1*name*x#", "*picture2visible*no# *picture1visible*no# "});
  EXPECT_EQ(Add("picture"), std::string(designer::kAdded));
  EXPECT_EQ(Read("allbackpictures.txt"),
            Lines({"*picture1*name*x#", " *picture1visible*no# ", kSep, "*picture2*Name*a.bmp#", kSep}));
}

// A rewrite that cannot be finished leaves every file as it was and raises
// the error.
TEST_F(ObjectFiles, FailedRewritesKeepTheFiles) {
  const std::string pictures = Lines({"*picture1*name*a#", "*picture2*name*b# *shape1*form*circle#"});
  const std::string templ = Lines(kTemplate);
  struct Operation {
    const char* what;
    void (*run)(ObjectFiles&);
  };
  const Operation operations[] = {
      {"delete", [](ObjectFiles& t) { t.Delete("picture2"); }},
      {"copy", [](ObjectFiles& t) { t.Copy("picture2"); }},
      {"add", [](ObjectFiles& t) { t.Add("picture"); }},
      {"copy lines",
       [](ObjectFiles& t) { designer::CopyObjectLines(t.Folder() + "allbackpictures.txt", "picture1", "picture9"); }},
  };
  for (const Operation& op : operations) {
    SCOPED_TRACE(op.what);
    // Written once per operation: the rounds below do not restore the files, because each one has
    // to leave them as they were.
    task.Write("allbackpictures.txt", pictures);
    task.Write(designer::kTemplateFile, templ);
    // EXDEV: the copy next to the target is made, but its rename fails.
    for (int err : {EBUSY, EXDEV}) {
      // The errors are for successive renames. The first one fails with err; after EXDEV the copy
      // placed beside the target is renamed in turn, and EIO stops that as well.
      rename_fault::Scope fault({err, EIO});
      EXPECT_THROW(op.run(*this), vcl::EInOutError);
      EXPECT_EQ(Read("allbackpictures.txt"), pictures);
    }
    // A folder with the temporary file's name keeps that file from being opened, so the rewrite
    // fails before it gets to any rename. A leftover file has to go first, or the folder can't be
    // made; remove does nothing when there is none.
    fs::remove(work / "timtim.tim");
    fs::create_directory(work / "timtim.tim");
    EXPECT_THROW(op.run(*this), vcl::EInOutError);
    EXPECT_EQ(Read("allbackpictures.txt"), pictures);
    EXPECT_EQ(Read(designer::kTemplateFile), templ);
    // Without this the next operation would fail at the temporary file and never reach the failing
    // renames.
    fs::remove(work / "timtim.tim");
    EXPECT_EQ(TaskFiles(), (std::vector<std::string>{"allbackpictures.txt", designer::kTemplateFile}));
  }
}

// A copy and an addition rewrite twice (stray lines of the new number go
// first): when the second rewrite fails, the file is as the first left it.
TEST_F(ObjectFiles, FailedSecondRewriteOfACopyOrAnAddition) {
  const std::string pictures = Lines({"*picture1*name*a#", "*picture2visible*no# "});
  Write(designer::kTemplateFile, kTemplate);
  for (bool copy : {true, false}) {
    SCOPED_TRACE(copy);
    task.Write("allbackpictures.txt", pictures);
    // The 0 lets the first rename through and EBUSY fails the second. So the stray line is gone,
    // but neither the new lines nor a separator have been added.
    rename_fault::Scope fault({0, EBUSY});
    EXPECT_THROW(copy ? Copy("picture1") : Add("picture"), vcl::EInOutError);
    EXPECT_EQ(Read("allbackpictures.txt"), Lines({"*picture1*name*a#"}));
  }
}

TEST_F(ObjectFiles, AddToAMissingFileThatCannotBeWrittenMakesNoFile) {
  Write(designer::kTemplateFile, kTemplate);
  // The addition would have to make allbacktexts.txt. As it can't open its temporary file, the
  // error is raised and no empty file stays in the task folder.
  fs::create_directory(work / "timtim.tim");
  EXPECT_THROW(Add("list"), vcl::EInOutError);
  EXPECT_EQ(TaskFiles(), std::vector<std::string>{designer::kTemplateFile});
}

}  // namespace

namespace {

// The demo task's template offers one object of each kind: each addition
// takes the kind's next free number and every template line of the kind.
TEST_F(ObjectFiles, TheDemoTaskTemplateAddsOneObjectOfEachKind) {
  const std::string demo = std::string(PELMORA_SOURCE_DIR) + "/examples/data_Pelmora/";
  for (const auto& e : fs::directory_iterator(demo))
    if (e.path().extension() == ".txt") fs::copy_file(e.path(), fs::path(task.Path()) / e.path().filename());
  struct Case {
    const char* kind;
    const char* file;
    const char* newObject;
    int lines;  // the template's lines of the kind
  };
  // The cases follow one another on the same files, so pictures and shapes both add to
  // allbackpictures.txt. That does not disturb the numbers, because each kind counts its own.
  const Case cases[] = {{"picture", "allbackpictures.txt", "picture5", 2},
                        {"shape", "allbackpictures.txt", "shape4", 2},
                        {"text", "allbacktexts.txt", "text5", 3},
                        {"list", "allbacktexts.txt", "list2", 4},
                        {"textwindow", "alltextwindows.txt", "textwindow2", 2},
                        {"button", "allbuttons.txt", "button6", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string before = Read(c.file);
    EXPECT_EQ(Add(c.kind), std::string(designer::kAdded));
    const std::string after = Read(c.file);
    // An addition may only append, so the old text must be the start of the new one. A mismatch
    // ends the test here, because the block below is cut out by the old length.
    ASSERT_EQ(after.compare(0, before.size(), before), 0);
    std::string block = after.substr(before.size());
    int count = 0;
    for (std::size_t p = block.find("\r\n"); p != std::string::npos; p = block.find("\r\n", p + 2)) ++count;
    EXPECT_EQ(count, c.lines + 2) << block;  // between two separator lines
    // The stars on both sides keep picture5 from being found in a longer number such as picture50.
    EXPECT_NE(block.find("*" + std::string(c.newObject) + "*"), std::string::npos) << block;
  }
  EXPECT_TRUE(reports.empty());
}

}  // namespace
