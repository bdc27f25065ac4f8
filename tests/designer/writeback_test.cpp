/*
 * Checks, byte for byte, what writing fill-in cells back does to the description files of a task
 * folder. A cell goes in under a name such as "picture3_width" with the text the author left. The
 * tests then read back the description file, the cell's text, which may come back normalised, and
 * the folder where the rewrites put their temporary file. A table runs single cells through
 * WriteBackCell. The tests after it cover repeated writes, absent files, the victory and loss
 * screens and whole lists through WriteBackCells. The last ones make a rewrite fail and check
 * which files stay as they were.
 */
#include "designer/tarnwick_writeback.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "designer/tarnwick_editedscreen.h"
#include "designer/tarnwick_rows.h"
#include "platform/cp1251.h"
#include "platform/sysutils.h"
#include "screen/Stroki_functions.h"
#include "support/crlf.h"
#include "support/rename_fault.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using designer::PropertyCell;
using designer::WriteBackCell;
using designer::WriteBackCells;

// Lines as the designer writes them: CR LF after each.
std::string L(std::initializer_list<std::string> lines) { return testsupport::CrLfLines(lines); }

// Every cell of the edited screen's rows as the fill-in form shows them
// untouched.
std::vector<PropertyCell> RowCells(const std::string& folder, const std::string& screen) {
  // The two numbers take the places where the rows test passes the fill-in form's width and the
  // main form's client width, so the rows can be built here without opening a form.
  return designer::PropertyCellsOf(designer::BuildScreenRows({folder, screen, 1216, 1280}));
}

// A task folder and, as the current directory, another folder where the
// rewrites put "timtim.tim" (tests run side by side in processes of their own).
class WriteBack : public ::testing::Test {
 protected:
  // The temporary file goes into the current directory, so the process has to stand in "work"
  // before the first write. Otherwise the file would land where the test was started and the
  // checks on "work" would prove nothing.
  void SetUp() override { work.EnterAsCurrentDir(); }
  // The designer gets the path in code page 1251 and with its closing slash, while the tests reach
  // the same folder through the ScratchFolder itself.
  std::string Folder() const { return vcl::Utf8ToCp1251(task.Path()) + "/"; }
  // Every file of the task folder with its bytes.
  std::map<std::string, std::string> Files() const {
    // A directory is listed in no fixed order. The map sorts by file name, so two snapshots can be
    // compared with == and a difference means a changed, added or missing file.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(task.Path()))
      files[e.path().filename().string()] = task.Read(e.path().filename().string());
    return files;
  }
  // The task folder is kept apart from the current directory so that Files() counts description
  // files only and a leftover temporary file is looked for in "work".
  ScratchFolder task;
  ScratchFolder work;
};

// One row of the table: a single file, a single cell and what both must look like afterwards. The
// rows are filled by position, so a new field belongs at the end with a default, or the existing
// rows shift.
struct Case {
  const char* what;
  const char* file;     // the description file of the cell, written before
  std::string before;   // its bytes
  const char* cell;
  std::string text;     // the cell's text as the author left it
  std::string after;    // the file's bytes afterwards
  // WriteBackCell takes the text by reference and may change it. This differs from "text" only for
  // flags that are neither yes nor no: "maybe" for a visible flag ends as "yes", and an empty
  // transparent flag ends as "no". Blanks around a name are dropped in the file but stay in the
  // cell.
  std::string textAfter;
  // The screen decides which files are written. It comes last so that only the rows for the
  // victory and loss screens have to name it.
  const char* screen = designer::kEditingMain;
};

// On the main screen this file holds the background, frame, corner, sound, video, picture and
// shape items, and the next one holds the texts and lists. Text windows and buttons have files of
// their own.
const char* kPics = "allbackpictures.txt";
const char* kTexts = "allbacktexts.txt";

// Bytes that any rewrite would change (LF only, no line end at the end): a
// case that expects them back proves that nothing was written.
const std::string kRaw = "*picture3*name*a.bmp#\n";

// An ordinary item reads "*picture3*name*a.bmp#". Flags and colours have no asterisk between
// object and key, as in "*picture3visible*no# ". A size or place has two forms: pixels,
// "*picture3*widthinpixels*120#", and division, where the cell text "/10*3" is stored as
// "*picture3*widthindivision*10#3#". Storing a pixel form empties the division item to "##", while
// storing a division form leaves the pixel item alone. The table uses kRaw, so it must stay below
// it: objects of one source file are initialised in the order they are written.
const Case kCases[] = {
    {"width changed, blank and height item kept", kPics,
     L({"*picture3*name*a.bmp#", "*picture3*widthinpixels*80# *picture3*heightinpixels*60#"}), "picture3_width",
     "120", L({"*picture3*name*a.bmp#", "*picture3*widthinpixels*120# *picture3*heightinpixels*60#"}), "120"},
    {"width in pixels empties the division item", kPics,
     L({"*picture3*widthinpixels*80#", "*picture3*widthindivision*10#3# *picture3*topinpixels*5#"}),
     "picture3_width", "120",
     L({"*picture3*widthinpixels*120#", "*picture3*widthindivision*## *picture3*topinpixels*5#"}), "120"},
    {"top in division inserted after the object's first line", kPics,
     L({"---", "*picture3*name*a.bmp#", "*picture3*topinpixels*40#"}), "picture3_top", "/100*30",
     L({"---", "*picture3*name*a.bmp#", "*picture3*topindivision*100#30#", "*picture3*topinpixels*40#"}),
     "/100*30"},
    {"name inserted at the object's first line", kPics, L({"---", "*picture3*widthinpixels*80#"}), "picture3_name",
     " tree.bmp ", L({"---", "*picture3*name*tree.bmp#", "*picture3*widthinpixels*80#"}), " tree.bmp "},
    {"name of an object without lines goes first", kPics, L({"---", "*picture4*name*b.bmp#"}), "picture3_name",
     "tree.bmp", L({"*picture3*name*tree.bmp#", "---", "*picture4*name*b.bmp#"}), "tree.bmp"},
    {"centre form, pixel item untouched", kPics, L({"*picture3*leftindivision*10#2# *picture3*leftinpixels*7#"}),
     "picture3_left", "center", L({"*picture3*leftindivision*#center# *picture3*leftinpixels*7#"}), "center"},
    {"unchanged centre writes nothing", kPics, "*picture3*leftindivision*#center#\n*picture3*leftinpixels*7#",
     "picture3_left", "center", "*picture3*leftindivision*#center#\n*picture3*leftinpixels*7#", "center"},
    {"an empty name without a line writes nothing", kPics, kRaw, "picture4_name", "", kRaw, ""},
    {"an empty initial text without a line writes nothing", "alltextwindows.txt", "*textwindow1*fontsize*70#1#",
     "textwindow1_text", "", "*textwindow1*fontsize*70#1#", ""},
    {"an emptied colour replaces its item", kTexts, L({"*text1color*clRed# *text1font*Arial#"}), "text1_color", "",
     L({"*text1color*# *text1font*Arial#"}), ""},
    {"a property of no key writes nothing", kPics, kRaw, "picture3_hint", "x", kRaw, "x"},
    {"a width has no centre form", kPics, L({"*picture3*name*a.bmp#"}), "picture3_width", "center",
     L({"*picture3*name*a.bmp#", "*picture3*widthinpixels*center#"}), "center"},
    {"left in pixels empties its division item although the pixel item is unchanged", kPics,
     L({"*picture3*leftinpixels*37# *picture3*leftindivision*0#5#"}), "picture3_left", "37",
     L({"*picture3*leftinpixels*37# *picture3*leftindivision*##"}), "37"},
    {"an unchanged width leaves its division item", kPics, "*picture3*widthinpixels*37# *picture3*widthindivision*0#5#",
     "picture3_width", "37", "*picture3*widthinpixels*37# *picture3*widthindivision*0#5#", "37"},
    {"a slash without an asterisk", kPics, L({"*picture3*widthindivision*4#1#"}), "picture3_width", "/50",
     L({"*picture3*widthindivision*50#/50#"}), "/50"},
    {"No keeps its letter case", kPics, L({"*picture3*name*a.bmp# *picture3visible*yes# "}), "picture3_visible",
     "No ", L({"*picture3*name*a.bmp# *picture3visible*No# "}), "No "},
    {"anything but no is yes", kPics, kRaw + "*picture3visible*yes# ", "picture3_visible", "maybe",
     kRaw + "*picture3visible*yes# ", "yes"},
    {"Yes keeps its letter case", kPics, L({"*picture3transparent*no# "}), "picture3_transparent", "Yes",
     L({"*picture3transparent*Yes# "}), "Yes"},
    {"anything but yes is no", kPics, L({"*picture3transparent*yes# "}), "picture3_transparent", "",
     L({"*picture3transparent*no# "}), "no"},
    {"visible flag inserted after the object's first line, with its blank", kPics,
     L({"---", "*picture3*name*a.bmp#", "*picture3*widthinpixels*5#"}), "picture3_visible", "no",
     L({"---", "*picture3*name*a.bmp#", "*picture3visible*no# ", "*picture3*widthinpixels*5#"}), "no"},
    {"screen colour after the first line with *fon*", kPics, L({"*sound*a.wav#", "*fon*name*f.bmp#", "---"}),
     "fon_color", "clRed", L({"*sound*a.wav#", "*fon*name*f.bmp#", "*screencolor*clRed#", "---"}), "clRed"},
    {"screen colour replaced", kPics, L({"*screencolor*clBtnFace# *fon*name*f.bmp#"}), "fon_color", "clRed",
     L({"*screencolor*clRed# *fon*name*f.bmp#"}), "clRed"},
    {"intro sound as the first line", kPics, L({"*fon*name*f.bmp#", "*picture1*name*a.bmp#"}), "sound_sound",
     "s.wav", L({"*sound*s.wav#", "*fon*name*f.bmp#", "*picture1*name*a.bmp#"}), "s.wav"},
    {"replay after the video line, no blank", kPics, L({"*fon*name*f.bmp#", "*video*v.avi#", "---"}),
     "videoscreen_replay", "no", L({"*fon*name*f.bmp#", "*video*v.avi#", "*videoscreenreplay*no#", "---"}), "no"},
    {"video visible flag inserted without blank", kPics, L({"*videoscreen*widthinpixels*5#"}),
     "videoscreen_visible", "no", L({"*videoscreen*widthinpixels*5#", "*videoscreenvisible*no#"}), "no"},
    {"shape figure before the first line naming shape2, a line of shape20", kPics,
     L({"---", "*shape20*widthinpixels*5#", "*shape2*widthinpixels*9#"}), "shape2_form", "circle",
     L({"---", "*shape2*form*circle#", "*shape20*widthinpixels*5#", "*shape2*widthinpixels*9#"}), "circle"},
    {"font size inserted with one more #", kTexts, L({"*text2*string1*hi#"}), "text2_fontsize", "/40*1",
     L({"*text2*string1*hi#", "*text2*fontsize*40#1##"}), "/40*1"},
    {"font size replaced, the last # kept", kTexts, L({"*text2*string1*hi# *text2*fontsize*40#1##"}),
     "text2_fontsize", "/50*2", L({"*text2*string1*hi# *text2*fontsize*50#2##"}), "/50*2"},
    {"an unchanged font size writes nothing", kTexts, "*text2*string1*hi# *text2*fontsize*40#1##", "text2_fontsize",
     "/40*1", "*text2*string1*hi# *text2*fontsize*40#1##", "/40*1"},
    {"a missing font size stored from /*", kTexts, L({"*text2*string1*hi#"}), "text2_fontsize", "/*",
     L({"*text2*string1*hi#", "*text2*fontsize*###"}), "/*"},
    {"back colour found at its own key, not at the font colour before it", kTexts,
     L({"*text1*string1*a#", "*text1fontcolor*clRed# *text1color*clYellow#"}), "text1_color", "clAqua",
     L({"*text1*string1*a#", "*text1fontcolor*clRed# *text1color*clAqua#"}), "clAqua"},
    {"frame transparency without blank", kPics, L({"*frametransparent*no#"}), "frame_transparent", "yes",
     L({"*frametransparent*yes#"}), "yes"},
    {"common corner height in division after the corner line", kPics,
     L({"*upleftcorner*name*c.bmp#", "*corner*heightinpixels*40#"}), "corner_height", "/20*1",
     L({"*upleftcorner*name*c.bmp#", "*corner*heightinpixels*40#", "*corner*heightindivision*20#1#"}), "/20*1"},
    {"a line found in another letter case gets the item word as written", kPics, L({"*PICTURE3*Name*tree.bmp#"}),
     "picture3_name", "tree.bmp", L({"*PICTURE3*name*tree.bmp#"}), "tree.bmp"},
    {"a text window's initial text may hold asterisks", "alltextwindows.txt",
     L({"*textwindow1*text*a*b# *textwindow1*fontsize*70#1#"}), "textwindow1_text", "c*d",
     L({"*textwindow1*text*c*d# *textwindow1*fontsize*70#1#"}), "c*d"},
    {"button pressed picture after the button's first line", "allbuttons.txt",
     L({"*button2*name*b.png#", "*button2*click*picture1#visible^"}), "button2_pressedname", "d.png",
     L({"*button2*name*b.png#", "*button2*pressedname*d.png#", "*button2*click*picture1#visible^"}), "d.png"},

    // Flags of numbered objects act only with a blank after their "#".
    {"a replaced flag at the end of its line gets its blank", kPics, L({"*picture3visible*yes#"}), "picture3_visible",
     "no", L({"*picture3visible*no# "}), "no"},
    {"a replaced flag before another item gets its blank", kTexts,
     L({"*list1bold*no#*list1visible*yes# "}), "list1_bold", "yes", L({"*list1bold*yes# *list1visible*yes# "}),
     "yes"},
    // Items without their closing "#": completed, nothing else changed.
    {"a name without # at the line's end", kPics, L({"*picture3*name*tree.bmp"}), "picture3_name", "oak.bmp",
     L({"*picture3*name*oak.bmp#"}), "oak.bmp"},
    {"an unchanged name without # is closed", kPics, L({"*picture3*name*tree.bmp"}), "picture3_name", "tree.bmp",
     L({"*picture3*name*tree.bmp#"}), "tree.bmp"},
    {"a width without # before the height item", kPics,
     L({"*picture3*widthinpixels*80 *picture3*heightinpixels*60#"}), "picture3_width", "120",
     L({"*picture3*widthinpixels*120# *picture3*heightinpixels*60#"}), "120"},
    {"a division without its second # before the height item", kPics,
     L({"*picture3*widthindivision*4# *picture3*heightinpixels*60#"}), "picture3_width", "/10*3",
     L({"*picture3*widthindivision*10#3# *picture3*heightinpixels*60#"}), "/10*3"},
    {"a flag without # before another item", kPics, L({"*picture3visible*no *picture3transparent*yes# "}),
     "picture3_visible", "yes", L({"*picture3visible*yes# *picture3transparent*yes# "}), "yes"},
    // Only the lines equal to the found line are replaced.
    {"a longer line holding the found line stays", kPics,
     L({"*picture3*widthinpixels*80#", "*picture3*widthinpixels*80# *picture30*widthinpixels*80#",
        "*PICTURE3*WIDTHINPIXELS*80#"}),
     "picture3_width", "120",
     L({"*picture3*widthinpixels*120#", "*picture3*widthinpixels*80# *picture30*widthinpixels*80#",
        "*picture3*widthinpixels*120#"}),
     "120"},

    // The victory screen writes its own files.
    {"victory screen picture", "victorypictures.txt", L({"*picture1*name*old.bmp#"}), "picture1_name", "v.bmp",
     L({"*picture1*name*v.bmp#"}), "v.bmp", designer::kEditingVictory},
    {"victory screen text", "victorytexts.txt", L({"*text1*string1*a#"}), "text1_fontcolor", "clRed",
     L({"*text1*string1*a#", "*text1fontcolor*clRed#"}), "clRed", designer::kEditingVictory},
    {"loss screen button", "lostpictures.txt", L({"*button1*name*b.png#"}), "button1_transparent", "yes",
     L({"*button1*name*b.png#", "*button1transparent*yes# "}), "yes", designer::kEditingLost},
};

// Runs each row in an otherwise empty task folder. The checks are EXPECT and not ASSERT, so a
// failing row still reaches the removal at the end and the rows after it start clean.
TEST_F(WriteBack, CellsTable) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    task.Write(c.file, c.before);
    // A copy, because the row is const and the call may normalise the text it is given.
    std::string text = c.text;
    WriteBackCell(Folder(), c.screen, c.cell, text);
    EXPECT_EQ(task.Read(c.file), c.after);
    EXPECT_EQ(text, c.textAfter);
    EXPECT_EQ(Files().size(), 1u);  // no other file made
    EXPECT_FALSE(work.Exists("timtim.tim"));
    // Without this the file count would fail as soon as the next row uses another file: a leftover
    // allbackpictures.txt beside alltextwindows.txt makes two.
    fs::remove(task / c.file);
  }
}

// Clearing a width is stored, not skipped: the pixel item is written with no value and the
// division item is emptied with it. The three parts start from a missing pixel item, from an empty
// one beside a filled division, and from both empty.
TEST_F(WriteBack, EmptyWidthInsertedOnceThenStable) {
  task.Write(kPics, L({"*picture3*name*a.bmp#", "*picture3*widthindivision*10#3#"}));
  std::string text;
  WriteBackCell(Folder(), designer::kEditingMain, "picture3_width", text);
  // The new pixel item goes in after the object's first line, so it stands between the name line
  // and the division line, whose "10#3#" has become "##".
  const std::string once = L({"*picture3*name*a.bmp#", "*picture3*widthinpixels*#", "*picture3*widthindivision*##"});
  EXPECT_EQ(task.Read(kPics), once);
  // Cleared again, with the pixel item already empty: the division item goes
  // as well, so the picture falls back to its own size.
  task.Write(kPics, L({"*picture3*name*a.bmp#", "*picture3*widthinpixels*#", "*picture3*widthindivision*10#3#"}));
  // The pixel item already equals the empty cell, yet the division still has to go. This differs
  // from a filled width: in the table an unchanged 37 leaves its division "0#5#" in place.
  WriteBackCell(Folder(), designer::kEditingMain, "picture3_width", text);
  EXPECT_EQ(task.Read(kPics), once);
  // From now on nothing changes, not even the line ends of a rewrite.
  const std::string raw = "*picture3*name*a.bmp#\n*picture3*widthinpixels*#\n*picture3*widthindivision*##";
  // With LF ends and no end after the last line, even a rewrite with the same items would show,
  // since the designer writes CR LF after each line.
  task.Write(kPics, raw);
  WriteBackCell(Folder(), designer::kEditingMain, "picture3_width", text);
  EXPECT_EQ(task.Read(kPics), raw);
}

// A left in pixels always clears the division item, even if the pixel value is the one already
// stored. An unchanged width does not, so the two cannot share one "nothing changed, skip" rule.
TEST_F(WriteBack, LeftInPixelsEmptiesTheDivisionEveryTime) {
  task.Write(kPics, L({"*picture3*leftinpixels*37#"}));
  // The second round passes the same "37" again, so an earlier write of the same value must not
  // make the call skip the division item.
  for (int round = 0; round < 2; ++round) {
    // Something else wrote a division item since (a drag and a hand edit).
    task.Write(kPics, L({"*picture3*leftinpixels*37# *picture3*leftindivision*100#40#"}));
    std::string text = "37";
    WriteBackCell(Folder(), designer::kEditingMain, "picture3_left", text);
    EXPECT_EQ(task.Read(kPics), L({"*picture3*leftinpixels*37# *picture3*leftindivision*##"}));
  }
}

// Items are inserted into files that exist, but a write never creates a description file. The
// cells take one of each kind: a size, a name, the intro sound, a font size and a flag.
TEST_F(WriteBack, MissingFileWritesNothing) {
  for (const char* cell : {"picture1_width", "picture1_name", "sound_sound", "text1_fontsize", "button1_visible"}) {
    SCOPED_TRACE(cell);
    std::string text = "5";
    WriteBackCell(Folder(), designer::kEditingMain, cell, text);
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(work.Exists("timtim.tim"));
  }
  // A Ura screen has no text windows: its file is "nosuchfile".
  task.Write("alltextwindows.txt", L({"*textwindow1*text*a#"}));
  // The text differs from the stored "a", so a write to the main screen's file would show in its
  // bytes.
  std::string text = "b";
  WriteBackCell(Folder(), designer::kEditingVictory, "textwindow1_text", text);
  // Still one file, so nothing was created under the "nosuchfile" name either.
  EXPECT_EQ(Files().size(), 1u);
  EXPECT_EQ(task.Read("alltextwindows.txt"), L({"*textwindow1*text*a#"}));
}

// The three main screen files hold lines for picture1 and text1, the very objects the cells name,
// so a cell sent to the wrong screen's file would find its line there and change it.
TEST_F(WriteBack, VictoryScreenLeavesTheMainScreenFiles) {
  const std::string main = L({"*picture1*name*old.bmp#", "*text1*string1*a#"});
  task.Write(kPics, main);
  task.Write(kTexts, main);
  task.Write("allbuttons.txt", main);
  task.Write("victorypictures.txt", L({"*picture1*name*old.bmp#"}));
  task.Write("victorytexts.txt", L({"*text1*string1*a#"}));
  // On this screen the button and background cells go to victorypictures.txt along with the
  // picture. Only the text cell goes to victorytexts.txt.
  std::vector<PropertyCell> cells = {{"picture1_name", "v.bmp"}, {"text1_bold", "yes"}, {"button1_name", "b.png"},
                                     {"fon_color", "clRed"}};
  // The cells are applied in list order. The button's line is put at the top first, and the screen
  // colour then goes above it, which is why the expected file starts with the colour. Another cell
  // order would give another line order.
  WriteBackCells(Folder(), designer::kEditingVictory, cells);
  EXPECT_EQ(task.Read(kPics), main);
  EXPECT_EQ(task.Read(kTexts), main);
  EXPECT_EQ(task.Read("allbuttons.txt"), main);
  // No line of button 1 and none with "*fon*": both go first.
  EXPECT_EQ(task.Read("victorypictures.txt"),
            L({"*screencolor*clRed#", "*button1*name*b.png#", "*picture1*name*v.bmp#"}));
  // The flag was missing, so it is inserted after the object's first line, with the blank that
  // follows a numbered object's flag.
  EXPECT_EQ(task.Read("victorytexts.txt"), L({"*text1*string1*a#", "*text1bold*yes# "}));
}

// The third value of a cell says whether it is shown. Only shown cells are written, and a
// normalised text is put back into the list itself, where the caller sees it.
TEST_F(WriteBack, LoopSkipsHiddenCellsAndNormalisesInTheCells) {
  task.Write(kPics, L({"*picture1*name*a.bmp#", "*picture2*name*b.bmp#"}));
  std::vector<PropertyCell> cells = {
      {"picture1_visible", "nope", true},
      {"picture1_width", "50", false},  // its row was deleted: hidden, not freed
      {"picture2_transparent", "maybe", false},
      {"picture2_top", "/100*5", true},
  };
  // Two of the four cells act. "nope" is not "no", so picture1's visible flag is inserted as
  // "yes", and "/100*5" becomes picture2's top in division. The width 50 and the transparent
  // "maybe" leave no trace.
  WriteBackCells(Folder(), designer::kEditingMain, cells);
  EXPECT_EQ(task.Read(kPics), L({"*picture1*name*a.bmp#", "*picture1visible*yes# ", "*picture2*name*b.bmp#",
                                 "*picture2*topindivision*100#5#"}));
  EXPECT_EQ(cells[0].text, "yes");
  // Had this cell been processed, its text would now be "no", as a transparent flag that is not
  // "yes" becomes "no".
  EXPECT_EQ(cells[2].text, "maybe");  // a hidden cell is not touched at all
}

// A task of every row kind, as the author left it: some items missing, some
// written in other letter cases, flags without their blank.
void WriteRealisticTask(const ScratchFolder& task) {
  // Some lines are needed by the tests below. picture2 has a left both in pixels and in division,
  // and its first line is spelt "*Picture2*Name*". The video screen is centred. shape10 stands
  // beside shape1, so a search for the shorter name must not stop at the longer one.
  task.Write(kPics, L({"---background", "*screencolor*clCream#", "*fon*name*fon.bmp#", "*bigfon*name*big.jpg#",
                       "*framehoriz*name*h.bmp# *framehoriz*heightindivision*40#1#", "*framevert*name*v.bmp#",
                       "*frametransparent*yes#", "*upleftcorner*name*c1.bmp# *uprightcorner*name*c2.bmp#",
                       "*corner*heightinpixels*30#", "*sound*intro.wav#", "*video*clip.avi#",
                       "*videoscreen*widthindivision*5#1# *videoscreen*leftindivision*#center#",
                       "---pictures", "*picture1*name*a.bmp#",
                       "*picture1*widthinpixels*80# *picture1*heightinpixels*60# *picture1*topindivision*100#20#",
                       "*picture1visible*no# *picture1transparent*yes#", "*Picture2*Name*b.bmp#",
                       "*picture2*leftinpixels*15# *picture2*leftindivision*0#5#",
                       "*shape1*form*circle# *shape1*widthinpixels*40# *shape1color*clRed#",
                       "*shape10*form*square# *shape10*topindivision*10#1#"}));
  // The numbers skip text2, so numbering with a gap is covered. The Cyrillic word is stored as
  // code page 1251 bytes, which have to survive a rewrite unchanged.
  task.Write(kTexts, L({"*text1*string1*Hello#", "*text1*string2*world#",
                        "*text1*fontsize*90#1# *text1fontcolor*clNavy# *text1color*clYellow# *text1bold*yes# ",
                        "*text3*string1*" + vcl::Utf8ToCp1251("Привет") + "#", "*list1*string1*item#",
                        "*list1*widthindivision*10#1# *list1*fontsize*80#1#"}));
  task.Write("alltextwindows.txt",
             L({"*textwindow1*widthindivision*10#1# *textwindow1*text*type here#", "*textwindow2*noborder*yes#",
                ">>>*textwindow1*rightanswer*Paris#"}));
  // button2 has only a name line, so its place and size items have to be inserted.
  task.Write("allbuttons.txt",
             L({"*button1*name*btn.png# *button1*pressedname*down.png# *button1*widthinpixels*36#",
                "*button1*click*picture1#visible^", "*button2*name*b2.png#"}));
  // The victory screen gets its own small files, while no lostpictures.txt is written, so a test
  // that goes through the three screens also covers a loss screen without prepared files.
  task.Write("victorypictures.txt", L({"*picture1*name*win.bmp#", "*button1*name*ok.png#"}));
  task.Write("victorytexts.txt", L({"*text1*string1*Well done#"}));
}

// The first write may change the files, as it fills in missing items. What must hold is that the
// result is stable: writing the same cells again, or the cells read back from the result, changes
// nothing.
TEST_F(WriteBack, SecondWriteBackChangesNoByte) {
  WriteRealisticTask(task);
  for (const char* screen : {designer::kEditingMain, designer::kEditingVictory, designer::kEditingLost}) {
    SCOPED_TRACE(screen);
    std::vector<PropertyCell> cells = RowCells(Folder(), screen);
    // Guards against a pass that proves nothing: with an empty list the writes below would do
    // nothing and the comparisons would still hold.
    ASSERT_GT(cells.size(), 20u);
    WriteBackCells(Folder(), screen, cells);  // inserts what was missing
    // Taken after the first write and not before it, because that write is allowed to insert
    // items.
    const auto first = Files();
    // Again with the same cells, and with the cells the rebuilt rows show.
    WriteBackCells(Folder(), screen, cells);
    EXPECT_EQ(Files(), first);
    // Built from the files just written, so a text that is stored in one form and shown in another
    // would come out here as a changed file.
    std::vector<PropertyCell> rebuilt = RowCells(Folder(), screen);
    WriteBackCells(Folder(), screen, rebuilt);
    EXPECT_EQ(Files(), first);
    EXPECT_FALSE(work.Exists("timtim.tim"));
  }
}

// Gives each object with a place the same division values, through the whole list of cells, and
// then checks three things: the stored items, the texts the rebuilt rows show, and that writing
// those rows back changes nothing.
TEST_F(WriteBack, EveryObjectMovedThenStable) {
  WriteRealisticTask(task);
  std::vector<PropertyCell> cells = RowCells(Folder(), designer::kEditingMain);
  for (PropertyCell& c : cells) {
    // The property is the part of the name after the underscore: "picture1_top" gives "top".
    const std::string p = screen::TextAfter(c.name, "_");
    if (p == "top") c.text = "/100*37";
    if (p == "left") c.text = "/100*12";
  }
  WriteBackCells(Folder(), designer::kEditingMain, cells);
  const std::string pics = task.Read(kPics);
  EXPECT_NE(pics.find("*picture1*topindivision*100#37#"), std::string::npos);
  // The pixel value 15 stays beside the new division. The opposite move, from division to pixels,
  // would empty the division item.
  EXPECT_NE(pics.find("*picture2*leftinpixels*15# *picture2*leftindivision*100#12#"), std::string::npos);
  // The centre form "#center#" is replaced in its own item, so no second left item is needed for
  // the video screen.
  EXPECT_NE(pics.find("*videoscreen*leftindivision*100#12#"), std::string::npos);
  EXPECT_NE(task.Read("allbuttons.txt").find("*button2*leftindivision*100#12#"), std::string::npos);
  std::vector<PropertyCell> rebuilt = RowCells(Folder(), designer::kEditingMain);
  // picture2 is the telling case: its file line holds 15 pixels and "100#12#", and the cell must
  // show "/100*12". A filled division therefore wins over the pixel item when the rows are built.
  for (const PropertyCell& c : rebuilt) {
    const std::string p = screen::TextAfter(c.name, "_");
    if (p == "top" || p == "left") {
      EXPECT_EQ(c.text, p == "top" ? "/100*37" : "/100*12") << c.name;
    }
  }
  const auto written = Files();
  WriteBackCells(Folder(), designer::kEditingMain, rebuilt);
  EXPECT_EQ(Files(), written);
}

// A changed cell in each of two files, then one more.
std::vector<PropertyCell> TwoFileCells() {
  // The order matters: pictures file, texts file, pictures file again. The values differ from the
  // 80, clYellow and a.bmp of the realistic task, so each cell needs a rewrite, and the third one
  // shows whether the loop went on after an error in the second.
  return {{"picture1_width", "99"}, {"text1_color", "clRed"}, {"picture1_name", "z.bmp"}};
}

TEST_F(WriteBack, TempFileThatCannotBeMadeStopsBeforeAnyFile) {
  WriteRealisticTask(task);
  const auto before = Files();
  // A folder of that name in the current directory keeps the temporary file from being opened for
  // writing, so the error comes before a description file is touched.
  fs::create_directory(work / "timtim.tim");
  std::vector<PropertyCell> cells = TwoFileCells();
  EXPECT_THROW(WriteBackCells(Folder(), designer::kEditingMain, cells), vcl::EInOutError);
  EXPECT_EQ(Files(), before);
}

TEST_F(WriteBack, FailedReplaceLeavesTheFileWholeAndStops) {
  // A read-only file system, a refused permission and a busy target must lead to the same result,
  // so the replace has to treat them alike.
  for (int err : {EROFS, EACCES, EBUSY}) {
    SCOPED_TRACE(err);
    // Clears whatever the round before left under the temporary name, and the task is then written
    // afresh, since that round had changed the pictures file.
    fs::remove_all(work / "timtim.tim");
    WriteRealisticTask(task);
    const auto before = Files();
    {
      // The second rewrite (the texts file) fails: the first stays written,
      // the texts file whole, the third cell is not reached.
      rename_fault::Scope fault({0, err});
      std::vector<PropertyCell> cells = TwoFileCells();
      EXPECT_THROW(WriteBackCells(Folder(), designer::kEditingMain, cells), vcl::EInOutError);
      // Two renames and no third: the error ended the loop before the last cell.
      EXPECT_EQ(rename_fault::Calls(), 2);
    }
    auto after = Files();
    EXPECT_NE(after[kPics], before.at(kPics));
    EXPECT_NE(after[kPics].find("*picture1*widthinpixels*99#"), std::string::npos);
    // The third cell would have put z.bmp here. The old name shows that the pictures file was not
    // opened again after the texts file failed.
    EXPECT_NE(after[kPics].find("*picture1*name*a.bmp#"), std::string::npos);
    // The pictures file is the one allowed difference. With its old bytes put back, a single
    // comparison covers the texts file and the rest of the folder.
    after[kPics] = before.at(kPics);
    EXPECT_EQ(after, before);
  }
}

TEST_F(WriteBack, ReadOnlyTaskFolderShowsTheErrorAndKeepsTheFiles) {
  // Permission bits do not hold root back, so the write would succeed and the expected error would
  // not come.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders (the rename fault stands in)";
  WriteRealisticTask(task);
  const auto before = Files();
  // The folder can still be listed and read, but no entry in it can be made or replaced. The
  // current directory stays writable, so the temporary file itself is not the obstacle.
  fs::permissions(task.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  std::vector<PropertyCell> cells = TwoFileCells();
  EXPECT_THROW(WriteBackCells(Folder(), designer::kEditingMain, cells), vcl::EInOutError);
  // Write access is given back before the scratch folder has to be cleared away. EXPECT_THROW does
  // not leave the test when it fails, so this line is reached in that case too.
  fs::permissions(task.Path(), fs::perms::owner_all);
  EXPECT_EQ(Files(), before);
}

}  // namespace
