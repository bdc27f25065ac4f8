// Builds of the background part of the main screen on fixture task folders:
// screen colour, tiles, big background, frames, pictures, corners, shapes,
// intro sound and video, in both programs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/sysutils.h"
#include "screen/vostrel_serv_URA.h"
#include "screen/vostrel_serv_backpic.h"
#include "support/shown_messages.h"
#include "support/test_host.h"

namespace {

using screen::Flavour;
using testsupport::TestHost;

// Nearly every test repeats its checks for both values, because the two programs share the
// builders but differ in object names, event handlers, key lookup and what they report as missing.
constexpr Flavour kBoth[] = {Flavour::Designer, Flavour::Player};

// The text only labels failures. Without it a failed check inside a loop over kBoth would not tell
// which program it belongs to.
const char* FlavourName(Flavour f) { return f == Flavour::Designer ? "designer" : "player"; }

// Expected bounds in pixels within the parent, in the order of SetBounds, so a case can be written
// as {left, top, width, height}.
struct Box {
  int left, top, width, height;
};

// ASSERT_NE needs a void function and leaves only this helper, so after a missing object the
// calling test goes on with its next check. A failure is located here and not in the caller, which
// is why every message carries the caller's text.
void ExpectBox(const vcl::TControl* c, Box b, const std::string& what) {
  ASSERT_NE(c, nullptr) << what;
  EXPECT_EQ(c->Left(), b.left) << what << " left";
  EXPECT_EQ(c->Top(), b.top) << what << " top";
  EXPECT_EQ(c->Width(), b.width) << what << " width";
  EXPECT_EQ(c->Height(), b.height) << what << " height";
}

// Counts the entries that hold an object. The size of a table is no substitute: a table reaches up
// to the highest number built, so with only picture 7 present it has 7 entries and 1 filled.
template <class T>
int Filled(const screen::Table<T>& table) {
  int n = 0;
  for (const auto& r : table) n += r ? 1 : 0;
  return n;
}

// ---------------------------------------------------------------- colour --

TEST(ScreenColour, SetFromTheFileOrKept) {
  // The second build reads a file without any key, here "---". The form must then keep the red of
  // the first build: neither freeing the screen nor a missing key puts the earlier colour back.
  for (Flavour f : kBoth) {
    TestHost host(f);
    host.Form1().SetColor(vcl::clBtnFace);
    host.Task().Write("allbackpictures.txt", {"*screencolor* clRed #"});
    screen::BuildMainScreen(host);
    EXPECT_EQ(host.Form1().Color(), vcl::clRed) << FlavourName(f);
    host.FreeScreen();
    host.Task().Write("allbackpictures.txt", {"---"});
    screen::BuildMainScreen(host);
    EXPECT_EQ(host.Form1().Color(), vcl::clRed) << FlavourName(f);
  }
}

// The colour error is caught within the build. The message appears once, the form keeps the colour
// it had, and the tiles, which need nothing from that line, are still made.
TEST(ScreenColour, BadColourIsShownAndTheBuildGoesOn) {
  for (Flavour f : kBoth) {
    TestHost host(f);
    host.Task().Picture("fon.bmp", 50, 50);
    host.Task().Write("allbackpictures.txt", {"*screencolor*notacolour#"});
    const vcl::TColor before = host.Form1().Color();
    // Has to exist before the build starts, since the texts it gathers are compared afterwards.
    testsupport::ShownMessages shown;
    EXPECT_NO_THROW(screen::BuildMainScreen(host));
    EXPECT_EQ(shown.texts, std::vector<std::string>{"'notacolour' is not a valid integer value."});
    EXPECT_EQ(host.Form1().Color(), before);
    EXPECT_FALSE(host.Tables().FonTiles.empty());
  }
}

// ----------------------------------------------------------------- tiles --

struct TileCase {
  // The tile counts follow from the picture size and the 1000 by 700 client area: columns = 1000
  // div picW + 1 and rows = 700 div picH + 1. Tiles are numbered row by row, so tile k stands in
  // row k div columns and column k mod columns.
  int picW, picH;
  int columns, rows;
  std::vector<std::pair<int, Box>> tiles;  // tile k and its box
};

class Tiles : public ::testing::TestWithParam<TileCase> {};

// Checks the count, the boxes picked by the case, and the name and handlers of every tile. The
// tiles are never stretched: those at the right and bottom edges are cut off instead.
TEST_P(Tiles, CoverTheClientArea) {
  const TileCase& c = GetParam();
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    host.Task().Picture("fon.bmp", c.picW, c.picH);
    host.Task().Write("allbackpictures.txt", {"---"});
    screen::BuildMainScreen(host);
    const auto& tiles = host.Tables().FonTiles;
    // Stops the test on a wrong count, because the boxes below are looked up by index and would
    // otherwise reach past the end of the table.
    ASSERT_EQ(static_cast<int>(tiles.size()), c.columns * c.rows) << FlavourName(f);
    EXPECT_EQ(Filled(tiles), c.columns * c.rows);
    for (const auto& [k, box] : c.tiles) ExpectBox(tiles[k].get(), box, "tile " + std::to_string(k));
    for (size_t k = 0; k < tiles.size(); ++k) {
      EXPECT_EQ(tiles[k]->Name(), "BP" + std::to_string(k));
      EXPECT_FALSE(tiles[k]->Stretch());
      // Only the designer lets things be dropped on the background. The player's tiles must have
      // no handler whatever, so the expected mask is 0.
      EXPECT_EQ(TestHost::HandlersOf(*tiles[k]),
                f == Flavour::Designer ? TestHost::kDragOver | TestHost::kDragDrop : 0u);
    }
  }
}

// Example of the counting: a picture of 300 by 200 gives 1000 div 300 + 1 = 4 columns and 700 div
// 200 + 1 = 4 rows. Tile 7 is then row 1, column 3, at left 900 and top 200, with the 100 pixels
// of width that remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, Tiles,
    ::testing::Values(
        // 11 columns, 9 rows: the last column is 0 wide, the last row 60 high.
        TileCase{100, 80, 11, 9,
                 {{0, {0, 0, 100, 80}},
                  {9, {900, 0, 100, 80}},
                  {10, {1000, 0, 0, 80}},
                  {88, {0, 640, 100, 60}},
                  {97, {900, 640, 100, 60}},
                  {98, {1000, 640, 0, 60}}}},
        TileCase{300, 200, 4, 4,
                 {{0, {0, 0, 300, 200}},
                  {2, {600, 0, 300, 200}},
                  {3, {900, 0, 100, 200}},
                  {7, {900, 200, 100, 200}},
                  {12, {0, 600, 300, 100}},
                  {15, {900, 600, 100, 100}}}},
        // Wider than the client area: one column; tile 0 keeps its size.
        TileCase{1200, 300, 1, 3, {{0, {0, 0, 1200, 300}}, {1, {0, 300, 1000, 300}}, {2, {0, 600, 1000, 100}}}},
        // Taller only: one row, every tile cut to the client height.
        TileCase{400, 900, 3, 1, {{0, {0, 0, 400, 700}}, {1, {400, 0, 400, 700}}, {2, {800, 0, 200, 700}}}},
        // Wider and taller: the single tile covers the client area.
        TileCase{1200, 800, 1, 1, {{0, {0, 0, 1000, 700}}}}));

// A named picture that is missing gives way to "fon.bmp" in both programs, but only the designer
// reports the name. With 500 by 350 the count is (1000 div 500 + 1) * (700 div 350 + 1) = 9,
// though the last column and row have no size left.
TEST(Tiles, MissingNamedPictureFallsBackToFon) {
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    host.Task().Picture("fon.bmp", 500, 350);
    host.Task().Write("allbackpictures.txt", {"*fon*name*gone.bmp#"});
    screen::BuildMainScreen(host);
    EXPECT_EQ(host.Tables().FonTiles.size(), 9u) << FlavourName(f);
    EXPECT_EQ(host.fileErrors, f == Flavour::Designer ? std::vector<std::string>{"gone.bmp"}
                                                       : std::vector<std::string>{});
  }
}

// Three builds with one source less each time: the named picture, then the default without any
// description file, then nothing. A missing default is no error, so the list of file errors stays
// empty to the end.
TEST(Tiles, NamedPictureAndNoDescriptionFile) {
  TestHost host(Flavour::Player, 1000, 700);
  host.Task().Picture("fon.bmp", 500, 350);
  host.Task().Picture("Sky.PNG", 1000, 700);
  // The blanks around the name are not part of it, and its capitals matter where the file system
  // tells them apart.
  host.Task().Write("allbackpictures.txt", {"*fon*name* Sky.PNG #"});
  screen::BuildMainScreen(host);
  EXPECT_EQ(host.Tables().FonTiles.size(), 4u);  // 1000 div 1000 + 1 squared
  host.FreeScreen();
  host.Task().Remove("allbackpictures.txt");
  screen::BuildMainScreen(host);
  EXPECT_EQ(host.Tables().FonTiles.size(), 9u);  // "fon.bmp" still tiled
  host.FreeScreen();
  host.Task().Remove("fon.bmp");
  screen::BuildMainScreen(host);
  EXPECT_TRUE(host.Tables().FonTiles.empty());
  EXPECT_TRUE(host.fileErrors.empty());
}

// -------------------------------------------------------- big background --

TEST(BigFon, ScreenRatioChoice) {
  using V = screen::BigFonVariant;
  // The choice depends on width divided by height. The pairs around the limits pin them down: 1299
  // by 1000 is still Square and 1300 by 1000 is Normal; 1470 by 1000 is still Normal and 1471 by
  // 1000 is Long.
  const std::tuple<int, int, V> cases[] = {
      {1280, 1024, V::Square}, {800, 800, V::Square},  {1024, 768, V::Normal}, {800, 600, V::Normal},
      {1600, 1200, V::Normal}, {1300, 1000, V::Normal}, {1470, 1000, V::Normal}, {1280, 800, V::Long},
      {1440, 900, V::Long},    {1366, 768, V::Long},    {1920, 1080, V::Long},  {1299, 1000, V::Square},
      {1471, 1000, V::Long},
  };
  for (const auto& [w, h, v] : cases) EXPECT_EQ(screen::BigFonVariantFor(w, h), v) << w << "x" << h;
}

// The builds below run on the test process's screen; they are written for a
// square one (the offscreen platform's 800 x 800).
bool SquareScreen() {
  // The variant is chosen from the screen and not from the host's client area. At 800 by 800 the
  // ratio is 1.0, below the 1.3 where Normal begins.
  return screen::BigFonVariantFor(vcl::Screen->Width(), vcl::Screen->Height()) == screen::BigFonVariant::Square;
}

// One set of description lines and picture files with the outcome in each program. There is no
// error list for the player because it is expected to report nothing about the big background in
// any case.
struct BigFonCase {
  std::vector<std::string> lines;
  std::vector<std::string> files;  // pictures in the task folder; each a distinct width
  const char* designerShows;       // picture file shown, or "" for none
  std::vector<std::string> designerErrors;
  const char* playerShows;
};

// The programs agree while the files exist and part when a name leads nowhere. The designer
// reports the name and does not fall back to "bigfon.bmp"; the player stays silent and does.
TEST(BigFon, NamesPerProgram) {
  if (!SquareScreen()) GTEST_SKIP() << "needs a square screen";
  const BigFonCase cases[] = {
      {{"*bigfon*name*normal.bmp#", "*bigfon*squarename*square.bmp#"},
       {"normal.bmp", "square.bmp", "bigfon.bmp"}, "square.bmp", {}, "square.bmp"},
      {{"*bigfon*name*normal.bmp#"}, {"normal.bmp", "bigfon.bmp"}, "normal.bmp", {}, "normal.bmp"},
      // The long name is not asked for on a square screen.
      {{"*bigfon*name*normal.bmp#", "*bigfon*longname*long.bmp#"},
       {"normal.bmp", "long.bmp"}, "normal.bmp", {}, "normal.bmp"},
      // A missing square name: the designer reports it and shows nothing; the
      // player falls back to "bigfon.bmp", not to the normal name.
      {{"*bigfon*name*normal.bmp#", "*bigfon*squarename*gone.bmp#"},
       {"normal.bmp", "bigfon.bmp"}, "", {"gone.bmp"}, "bigfon.bmp"},
      // A missing normal name: the designer reports it and still takes the
      // square name; the player never looks at the square name.
      {{"*bigfon*name*gone.bmp#", "*bigfon*squarename*square.bmp#"},
       {"square.bmp", "bigfon.bmp"}, "square.bmp", {"gone.bmp"}, "bigfon.bmp"},
      // The square name is looked up exactly in both programs.
      {{"*bigfon*name*normal.bmp#", "*BigFon*SquareName*square.bmp#"},
       {"normal.bmp", "square.bmp"}, "normal.bmp", {}, "normal.bmp"},
      {{"---"}, {"bigfon.bmp"}, "bigfon.bmp", {}, "bigfon.bmp"},
      {{"*bigfon*name*#"}, {"normal.bmp"}, "", {}, ""},
  };
  // The position in this list sets the picture's width: "normal.bmp" is 10 wide, "square.bmp" 20,
  // "long.bmp" 30 and "bigfon.bmp" 40. The width of the loaded picture therefore tells which file
  // was taken. A file name used in a case must be in this list.
  const std::string all[] = {"normal.bmp", "square.bmp", "long.bmp", "bigfon.bmp"};
  for (const BigFonCase& c : cases) {
    for (Flavour f : kBoth) {
      TestHost host(f, 1000, 700);
      for (const std::string& file : c.files) {
        const int width = 10 + 10 * static_cast<int>(std::find(std::begin(all), std::end(all), file) - all);
        host.Task().Picture(file, width, 10);
      }
      host.Task().Write("allbackpictures.txt", c.lines);
      screen::BuildMainScreen(host);
      const std::string shows = f == Flavour::Designer ? c.designerShows : c.playerShows;
      const std::string what = c.lines.front() + " / " + FlavourName(f);
      vcl::TImage* fon = host.Tables().BigFonImage.get();
      if (shows.empty()) {
        EXPECT_EQ(fon, nullptr) << what;
      } else {
        ASSERT_NE(fon, nullptr) << what;
        // The same formula as for the files above; the two must stay alike or the comparison of
        // widths loses its meaning.
        const int width = 10 + 10 * static_cast<int>(std::find(std::begin(all), std::end(all), shows) - all);
        EXPECT_EQ(fon->Picture().Width(), width) << what;
        EXPECT_EQ(fon->Name(), "FON");
        // The image leaves one pixel free on each side of the 1000 by 700 client area, hence 1000
        // - 2 and 700 - 2. It is stretched to that box whatever the picture's own size.
        ExpectBox(fon, {1, 1, 998, 698}, what);
        EXPECT_TRUE(fon->Stretch());
        EXPECT_FALSE(fon->AutoSize());
        EXPECT_TRUE(fon->Visible());
      }
      EXPECT_EQ(host.fileErrors, f == Flavour::Designer ? c.designerErrors : std::vector<std::string>{}) << what;
    }
  }
}

// On the main screen the default "bigfon.bmp" needs a description file to exist, even one without
// keys. This differs from "fon.bmp", which is tiled without the file, and from the Ura screen,
// which shows "bigfon.bmp" without its file.
TEST(BigFon, NoneWithoutTheDescriptionFile) {
  TestHost host(Flavour::Player);
  host.Task().Picture("bigfon.bmp", 20, 20);
  screen::BuildMainScreen(host);
  EXPECT_EQ(host.Tables().BigFonImage.get(), nullptr);
}

// ---------------------------------------------------------------- frames --

TEST(FrameTileLength, Adjustment) {
  // Each case is edge, starting length, expected length. The tile is lengthened until the piece
  // left for the last tile is nearly a whole one: on an edge of 1000, 90 becomes 91, since 10 * 91
  // = 910 leaves 90. A start of 50 becomes 53: 18 * 53 = 954 leaves 46. A start of 0 or less gives
  // 0, which means no frame on that edge.
  const std::tuple<int, int, int> cases[] = {
      {1000, 90, 91},     {1000, 50, 53},     {1000, 1000, 1001}, {1000, 1254, 1254},
      {1000, 1255, 1001},  // the lengthening would never end: one tile over the edge
      {1000, 3500, 1001}, {1000, 0, 0},       {1000, -50, 0},     {700, 90, 101},
      {0, 3, 3},          {0, 10, 1},         {3, 4, 4},          {1000, 1, 1},
  };
  for (const auto& [edge, start, expected] : cases)
    EXPECT_EQ(screen::AdjustFrameTileLength(edge, start), expected) << edge << " " << start;
}

// The expected numbers are tied together: (across - 1) * length + lastLength is the client width
// of 1000, and (down - 1) * tileH + lastTileH is the client height of 700. An edge without a frame
// has zeros throughout.
struct FrameCase {
  const char* what;
  int hW, hH;  // horizontal picture, 0: none
  int vW, vH;  // vertical picture, 0: none
  std::vector<std::string> lines;
  int across, down;  // tiles per row / column
  int length, thick, lastLength;
  int wide, tileH, lastTileH;
};

class Frames : public ::testing::TestWithParam<FrameCase> {};

// The table holds the tiles in one run: top, bottom, left, right. With 11 across and 7 down these
// are 0 to 10, 11 to 21, 22 to 28 and 29 to 35. The names use the same running number, so the
// first side tile is RV22 and not RV0.
TEST_P(Frames, Arithmetic) {
  const FrameCase& c = GetParam();
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    if (c.hW) host.Task().Picture("ramkahor.bmp", c.hW, c.hH);
    if (c.vW) host.Task().Picture("ramkavert.bmp", c.vW, c.vH);
    host.Task().Write("allbackpictures.txt", c.lines);
    screen::BuildMainScreen(host);
    const std::string what = std::string(c.what) + " / " + FlavourName(f);
    const auto& t = host.Tables().FrameTiles;
    // Must hold before the loops below, which index the table up to this count.
    ASSERT_EQ(static_cast<int>(t.size()), 2 * c.across + 2 * c.down) << what;
    const int B = c.across, C = c.down;
    for (int k = 0; k < 2 * B; ++k) {
      const bool top = k < B;
      const int col = top ? k : k - B;
      // Only the last tile of a row differs in length. With 11 tiles of 91 it starts at 910 and
      // gets the remaining 90, so the frame ends exactly at the client edge.
      const int width = col == B - 1 ? c.lastLength : c.length;
      ExpectBox(t[k].get(), {col * c.length, top ? 0 : 700 - c.thick, width, c.thick}, what + " RH" + std::to_string(k));
      EXPECT_EQ(t[k]->Name(), "RH" + std::to_string(k));
      EXPECT_TRUE(t[k]->Stretch());
      // On the main screen the horizontal frame takes no drops in either program, while the
      // designer's vertical frame does. On the Ura screen it is the other way round.
      EXPECT_EQ(TestHost::HandlersOf(*t[k]), 0u);
    }
    for (int k = 2 * B; k < 2 * B + 2 * C; ++k) {
      const bool left = k < 2 * B + C;
      // Row within its own side: the tiles of the top and bottom come first in the table and are
      // subtracted, then those of the left side for the right one.
      const int row = left ? k - 2 * B : k - 2 * B - C;
      const int height = row == C - 1 ? c.lastTileH : c.tileH;
      ExpectBox(t[k].get(), {left ? 0 : 1000 - c.wide, row * c.tileH, c.wide, height}, what + " RV" + std::to_string(k));
      EXPECT_EQ(t[k]->Name(), "RV" + std::to_string(k));
      EXPECT_EQ(TestHost::HandlersOf(*t[k]),
                f == Flavour::Designer ? TestHost::kDragOver | TestHost::kDragDrop : 0u);
    }
    EXPECT_TRUE(host.fileErrors.empty());
  }
}

// The scaling goes through the picture's ratio. A picture of 100 by 20 at thickness 10 starts from
// a length of 100 * 10 / 20 = 50, lengthened to 53, which makes 19 tiles. A side picture of 20 by
// 100 at width 40 starts from 200 and ends at 234: two tiles of 234 and one of 232 fill the 700.
INSTANTIATE_TEST_SUITE_P(
    Cases, Frames,
    ::testing::Values(
        FrameCase{"derived thickness", 100, 20, 0, 0, {"---"}, 11, 0, 91, 18, 90, 0, 0, 0},
        FrameCase{"thickness in pixels", 100, 20, 0, 0, {"*framehoriz*heightinpixels*10#"}, 19, 0, 53, 10, 46, 0, 0, 0},
        // 700 / 70 * 1 = 10, the same as 10 pixels.
        FrameCase{"thickness in division", 100, 20, 0, 0, {"*framehoriz*heightindivision*70#1#"}, 19, 0, 53, 10, 46, 0, 0, 0},
        FrameCase{"longer than the client width", 1200, 20, 0, 0, {"---"}, 1, 0, 1001, 17, 1000, 0, 0, 0},
        // The vertical frame is as wide as the horizontal one is thick.
        FrameCase{"both", 100, 20, 20, 100, {"---"}, 11, 7, 91, 18, 90, 18, 101, 94},
        FrameCase{"vertical width in pixels", 100, 20, 20, 100, {"*framevert*widthinpixels*40#"}, 11, 3, 91, 18, 90, 40, 234, 232},
        // Without a horizontal frame: the vertical picture's own width; names from RV0.
        FrameCase{"vertical only", 0, 0, 20, 100, {"---"}, 0, 7, 0, 0, 0, 20, 101, 94},
        // Scaled to 700 the tile would be 3500 long: one tile over each edge.
        FrameCase{"tile far longer than the edge", 100, 20, 0, 0, {"*framehoriz*heightinpixels*700#"}, 1, 0, 1001, 700, 1000, 0, 0, 0},
        // A picture one pixel long gives a length of 0: no top and bottom frame,
        // and the side frame takes its picture's width.
        FrameCase{"length of 0", 1, 1, 20, 100, {"---"}, 0, 7, 0, 0, 0, 20, 101, 94},
        // A negative thickness leaves every edge without frame.
        FrameCase{"negative thickness", 100, 20, 20, 100, {"*framehoriz*heightinpixels*-10#"}, 0, 0, 0, 0, 0, 0, 0, 0}));

// Combines a missing name, which falls back to "ramkahor.bmp", with a transparency key in capitals
// that does not begin its line. Both must still lead to a full, transparent frame.
TEST(Frames, NamedMissingTransparentAndStacking) {
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    host.Task().Picture("ramkahor.bmp", 100, 20);
    host.Task().Picture("fon.bmp", 500, 350);
    host.Task().Picture("bigfon.bmp", 50, 50);
    host.Task().Picture("p.bmp", 50, 50);
    host.Task().Write("allbackpictures.txt",
                      {"*framehoriz*name*gone.bmp#", "*picture1*name*p.bmp#", "x *FRAMETRANSPARENT*YES#"});
    screen::BuildMainScreen(host);
    const auto& t = host.Tables().FrameTiles;
    // 11 tiles at the top and 11 at the bottom. There is no "ramkavert.bmp", so the sides add
    // nothing.
    ASSERT_EQ(t.size(), 22u);
    for (const auto& tile : t) EXPECT_TRUE(tile->Transparent());
    // The designer reports the missing "gone.bmp" once; the player uses the default without a
    // word.
    EXPECT_EQ(host.fileErrors.size(), f == Flavour::Designer ? 1u : 0u);
    // Over the tiles and the big background, under the pictures.
    const int frame = host.StackIndex(t[0].get());
    EXPECT_GT(frame, host.StackIndex(host.Tables().BigFonImage.get()));
    EXPECT_GT(frame, host.StackIndex(host.Tables().FonTiles[0].get()));
    // Tile 21 is the last of the frame and so the topmost one; if it lies under the first picture,
    // the whole frame does.
    EXPECT_LT(host.StackIndex(t[21].get()), host.StackIndex(host.Tables().Pictures[0].get()));
  }
}

// --------------------------------------------------------------- corners --

TEST(Corners, OnlyBottomRight) {
  // One corner picture is enough for a table of four, in the order upper left, upper right, bottom
  // left, bottom right, with empty entries for the others. Code that walks this table has to
  // expect gaps.
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    host.Task().Picture("cornerbottomright.bmp", 40, 30);
    host.Task().Write("allbackpictures.txt", {"---"});
    screen::BuildMainScreen(host);
    const auto& c = host.Tables().Corners;
    ASSERT_EQ(c.size(), 4u);
    EXPECT_FALSE(c[0] || c[1] || c[2]);
    // Placed from the far edges by its own size: 1000 - 40 = 960 and 700 - 30 = 670.
    ExpectBox(c[3].get(), {960, 670, 40, 30}, "bottom right");
    EXPECT_EQ(c[3]->Name(), "UGOL3");
    EXPECT_FALSE(c[3]->Transparent());
    EXPECT_EQ(TestHost::HandlersOf(*c[3]), f == Flavour::Designer ? TestHost::kDragOver | TestHost::kDragDrop : 0u);
  }
}

// All corners share one size, worked out from the last picture found. At a height of 30 the 80 by
// 20 picture gives a width of 80 * 30 / 20 = 120. The upper left picture is square and would be 30
// wide by itself, but is stretched to 120 as well.
TEST(Corners, OneSizeFromTheLastPicture) {
  TestHost host(Flavour::Player, 1000, 700);
  host.Task().Picture("cornerupleft.bmp", 40, 40);
  host.Task().Picture("cornerbottomright.bmp", 80, 20);
  host.Task().Write("allbackpictures.txt", {"*corner*heightinpixels*30#", "*cornertransparent*yes#"});
  screen::BuildMainScreen(host);
  const auto& c = host.Tables().Corners;
  ASSERT_EQ(c.size(), 4u);
  ExpectBox(c[0].get(), {0, 0, 120, 30}, "upper left");
  ExpectBox(c[3].get(), {880, 670, 120, 30}, "bottom right");
  EXPECT_TRUE(c[0]->Transparent() && c[3]->Transparent());
  EXPECT_EQ(Filled(c), 2);
}

// Two name keys may share a line. The height is 700 / 70 * 2 = 20, and the pictures of 20 by 10
// make that a width of 40. For the missing "d.bmp" the default "cornerbottomright.bmp" steps in,
// so all four corners exist although the designer reports the name.
TEST(Corners, NamedAllFourAndMissing) {
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    for (const char* n : {"a.bmp", "b.bmp", "c.bmp", "cornerbottomright.bmp"}) host.Task().Picture(n, 20, 10);
    host.Task().Write("allbackpictures.txt", {"*upleftcorner*name*a.bmp# *uprightcorner*name*b.bmp#",
                                              "*bottomleftcorner*name*c.bmp#", "*bottomrightcorner*name*d.bmp#",
                                              "*corner*heightindivision*70#2#"});
    screen::BuildMainScreen(host);
    const auto& c = host.Tables().Corners;
    ASSERT_EQ(Filled(c), 4);
    ExpectBox(c[1].get(), {960, 0, 40, 20}, "upper right");
    ExpectBox(c[2].get(), {0, 680, 40, 20}, "bottom left");
    EXPECT_EQ(host.fileErrors, f == Flavour::Designer ? std::vector<std::string>{"d.bmp"} : std::vector<std::string>{});
  }
}

// A size alone makes no corner. The table stays empty in that case, unlike the four entries it has
// as soon as one picture is found.
TEST(Corners, NoneWithoutPictures) {
  TestHost host(Flavour::Designer);
  host.Task().Write("allbackpictures.txt", {"*corner*heightinpixels*30#"});
  screen::BuildMainScreen(host);
  EXPECT_TRUE(host.Tables().Corners.empty());
  EXPECT_TRUE(host.fileErrors.empty());
}

// -------------------------------------------------------------- pictures --

TEST(Pictures, OnlyPictureSeven) {
  // The number in the key fixes the place in the table: picture 7 is entry 6, and entries 0 to 5
  // stay empty. The designer names objects by the number counted from 1, the player by the index
  // counted from 0.
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    host.Task().Picture("tree.bmp", 200, 100);
    host.Task().Write("allbackpictures.txt", {"*picture7*name* tree.bmp #*picture7*heightinpixels*50#",
                                              "*picture7*leftindivision*#center#*picture7*topinpixels*12#"});
    screen::BuildMainScreen(host);
    const auto& p = host.Tables().Pictures;
    ASSERT_EQ(p.size(), 7u) << FlavourName(f);
    EXPECT_EQ(Filled(p), 1);
    vcl::TImage* img = p[6].get();
    // The width follows from the ratio, 200 * 50 / 100 = 100, and has to be known before centring:
    // (1000 - 100) / 2 = 450.
    ExpectBox(img, {450, 12, 100, 50}, "picture7");
    EXPECT_EQ(img->Name(), f == Flavour::Designer ? "picture7" : "RIS6");
    EXPECT_TRUE(img->Stretch());
    EXPECT_FALSE(img->AutoSize());
    EXPECT_FALSE(img->Transparent());
    EXPECT_TRUE(img->Visible());
    EXPECT_EQ(img->Picture().Width(), 200);
    if (f == Flavour::Designer) {
      // The hint shows the name with the blanks around it already removed. Only the designer sets
      // one.
      EXPECT_EQ(img->Hint(), " picture7 (tree.bmp) ");
      EXPECT_TRUE(img->ShowHint());
      EXPECT_EQ(TestHost::HandlersOf(*img), TestHost::kDragOver | TestHost::kDragDrop | TestHost::kEndDrag |
                                                TestHost::kMouseDown | TestHost::kClick);
    } else {
      EXPECT_EQ(img->Hint(), "");
      EXPECT_EQ(TestHost::HandlersOf(*img), 0u);
    }
  }
}

// Each line isolates one rule: flags and sizes, a missing file, an empty name, and a number beyond
// the others that stretches the table to 11 entries.
TEST(Pictures, FlagsSizesAndMissingFiles) {
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    host.Task().Picture("a.bmp", 200, 100);
    host.Task().Write("allbackpictures.txt",
                      {"*picture1*name*a.bmp# *picture1transparent*yes# *picture1visible*no# ",
                       "*picture2*name*a.bmp#*picture2*widthinpixels*50#*picture2visible*no#",
                       "*picture3*name*gone.bmp#",
                       "*picture4*name*a.bmp#*picture4*widthindivision*10#3#*picture4*heightinpixels*20#",
                       "*PICTURE2TRANSPARENT*YES# ", "*picture5*name*#", "*picture11*name*a.bmp#"});
    screen::BuildMainScreen(host);
    const auto& p = host.Tables().Pictures;
    ASSERT_EQ(p.size(), 11u) << FlavourName(f);
    EXPECT_TRUE(p[0]->Transparent());
    EXPECT_FALSE(p[0]->Visible());
    ExpectBox(p[0].get(), {0, 0, 200, 100}, "picture1");
    EXPECT_TRUE(p[1]->Transparent());  // counted ignoring case
    EXPECT_TRUE(p[1]->Visible());      // flag at the line end is not seen
    // Only the width is given, so the height keeps the ratio: 100 * 50 / 200 = 25.
    ExpectBox(p[1].get(), {0, 0, 50, 25}, "picture2");
    EXPECT_FALSE(p[2]);
    // With both sizes given the ratio is dropped: the width is 1000 / 10 * 3 = 300 and the height
    // stays at 20.
    ExpectBox(p[3].get(), {0, 0, 300, 20}, "picture4");
    // An empty name makes no picture and is no missing file either, which is why "gone.bmp" is the
    // only error below.
    EXPECT_FALSE(p[4]);
    EXPECT_TRUE(p[10]);
    EXPECT_EQ(host.fileErrors, std::vector<std::string>{"gone.bmp"});  // both programs
  }
}

// The player looks for the key exactly and so finds no picture here, and nothing to report. The
// designer finds the line whatever its case, but the value it cuts out still has the key's closing
// asterisk in front, so no such file exists and the picture is left out.
TEST(Pictures, KeyCaseOfTheNameLine) {
  for (Flavour f : kBoth) {
    TestHost host(f);
    host.Task().Picture("tree.bmp", 20, 10);
    host.Task().Write("allbackpictures.txt", {"*Picture3*Name*tree.bmp#"});
    screen::BuildMainScreen(host);
    EXPECT_TRUE(host.Tables().Pictures.empty());
    // The designer finds the line and takes what follows position 15.
    EXPECT_EQ(host.fileErrors, f == Flavour::Designer ? std::vector<std::string>{"*tree.bmp"}
                                                       : std::vector<std::string>{});
  }
}

// A file that exists but cannot be decoded ends only its own picture. The error is shown, and the
// later pictures, the corners, the shapes and the sound are all still handled.
TEST(Pictures, UndecodablePictureIsShownAndSkipped) {
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    host.Task().Picture("good.bmp", 20, 10);
    // Two ways to fail: content that does not fit the ending, and an ending without a decoder. The
    // first message names the file, the second the ending.
    host.Task().WriteRaw("bad.bmp", "this is no picture");
    host.Task().WriteRaw("bad.xyz", "no decoder at all");
    host.Task().Picture("cornerupleft.bmp", 20, 10);
    host.Task().Write("allbackpictures.txt", {"*picture1*name*good.bmp#", "*picture2*name*bad.bmp#",
                                              "*picture3*name*good.bmp#", "*picture4*name*bad.xyz#",
                                              "*shape1*form*circle#", "*sound*good.bmp#"});
    testsupport::ShownMessages shown;
    EXPECT_NO_THROW(screen::BuildMainScreen(host)) << FlavourName(f);
    ASSERT_EQ(shown.texts.size(), 2u);
    EXPECT_NE(shown.texts[0].find("bad.bmp"), std::string::npos) << shown.texts[0];
    EXPECT_NE(shown.texts[1].find(".xyz"), std::string::npos) << shown.texts[1];
    const auto& p = host.Tables().Pictures;
    // Picture 4 failed and nothing above it was built, so the table ends at picture 3. The failed
    // picture 2 lies below that and shows as an empty entry.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_TRUE(p[0]);
    EXPECT_FALSE(p[1]);
    EXPECT_TRUE(p[2]);
    EXPECT_NE(host.Find(f == Flavour::Designer ? "picture3" : "RIS2"), nullptr);
    EXPECT_EQ(host.Find(f == Flavour::Designer ? "picture2" : "RIS1"), nullptr);
    EXPECT_EQ(host.Tables().Corners.size(), 4u);
    EXPECT_EQ(host.Tables().Shapes.size(), 1u);
    // The sound line names a picture file on purpose: the builder only needs the file to exist
    // before it hands the name to the host, and being called shows that the build reached its
    // sound part.
    EXPECT_EQ(host.audioCalls.size(), 1u);
  }
}

// The second build has fewer pictures than the first. The table must shrink to 3 entries and entry
// 1 must be empty; an entry left from the first build would refer to an object that FreeScreen has
// destroyed.
TEST(Pictures, RebuildLeavesNoFreedObjectInTheTable) {
  TestHost host(Flavour::Designer);
  host.Task().Picture("a.bmp", 20, 10);
  std::vector<std::string> lines;
  for (int n = 1; n <= 5; ++n) lines.push_back("*picture" + std::to_string(n) + "*name*a.bmp#");
  host.Task().Write("allbackpictures.txt", lines);
  screen::BuildMainScreen(host);
  EXPECT_EQ(Filled(host.Tables().Pictures), 5);
  host.FreeScreen();
  host.Task().Write("allbackpictures.txt", {lines[0], lines[2]});
  screen::BuildMainScreen(host);
  const auto& p = host.Tables().Pictures;
  ASSERT_EQ(p.size(), 3u);
  EXPECT_TRUE(p[0] && p[2]);
  EXPECT_FALSE(p[1]);
  EXPECT_EQ(p[2]->Name(), "picture3");
}

// ---------------------------------------------------------------- shapes --

struct ShapeCase {
  // The word as written in the description file; blanks around it and its case must not matter.
  const char* form;
  vcl::TShapeType type;
  int width, height;
};

// All shapes ask for a width of 100 and a height of 700 / 70 * 6 = 60. Circle, square and
// roundsquare are made equal-sided with the larger value, so they become 100 by 100. An unknown
// word such as "triangle" draws a circle but keeps its 100 by 60, since only the known words
// trigger the equalising.
TEST(Shapes, FormWords) {
  const ShapeCase cases[] = {
      {" Circle ", vcl::TShapeType::stCircle, 100, 100},
      {"ellipse", vcl::TShapeType::stEllipse, 100, 60},
      {"square", vcl::TShapeType::stSquare, 100, 100},
      {"RECTANGLE", vcl::TShapeType::stRectangle, 100, 60},
      {"roundrect", vcl::TShapeType::stRoundRect, 100, 60},
      {"roundrectangle", vcl::TShapeType::stRoundRect, 100, 60},
      {"roundsquare", vcl::TShapeType::stRoundSquare, 100, 100},
      {"triangle", vcl::TShapeType::stCircle, 100, 60},
  };
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    std::vector<std::string> lines;
    for (int i = 0; i < 8; ++i) {
      const std::string p = "*shape" + std::to_string(i + 1);
      lines.push_back(p + "*form*" + cases[i].form + "#" + p + "*widthinpixels*100#" + p + "*heightindivision*70#6#");
    }
    host.Task().Write("allbackpictures.txt", lines);
    screen::BuildMainScreen(host);
    const auto& s = host.Tables().Shapes;
    ASSERT_EQ(s.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      ASSERT_TRUE(s[i]) << cases[i].form;
      EXPECT_EQ(s[i]->Shape(), cases[i].type) << cases[i].form;
      ExpectBox(s[i].get(), {0, 0, cases[i].width, cases[i].height}, cases[i].form);
      EXPECT_EQ(s[i]->Name(), f == Flavour::Designer ? "shape" + std::to_string(i + 1) : "SHAP" + std::to_string(i));
      // The outline grows with the screen and not with the client area: a screen 800 high gives a
      // pen 2 pixels wide.
      EXPECT_EQ(s[i]->Pen().Width(), vcl::Screen->Height() / 400);
    }
    if (f == Flavour::Designer) {
      EXPECT_EQ(s[0]->Hint(), " shape1");
      EXPECT_EQ(TestHost::HandlersOf(*s[0]),
                TestHost::kDragOver | TestHost::kDragDrop | TestHost::kEndDrag | TestHost::kMouseDown);
    } else {
      // The player's shapes must not react to the mouse, so no handler may be attached.
      EXPECT_EQ(TestHost::HandlersOf(*s[0]), 0u);
    }
  }
}

// The sides are made equal before the shape is centred. The height goes from 60 to 100 and the top
// is (700 - 100) / 2 = 300; centring first would have given 320.
TEST(Shapes, CentredWithEqualisedSizeColoursAndFlags) {
  TestHost host(Flavour::Player, 1000, 700);
  host.Task().Write("allbackpictures.txt",
                    {"*shape2*form*circle#*shape2*widthinpixels*100#*shape2*heightinpixels*60#",
                     "*shape2*leftindivision*#center#*shape2*topindivision*#center#",
                     "*shape2color*clRed#*shape2pencolor* $00FF00 #*shape2visible*no# ",
                     "*shape3*form*square#", "*shape3visible*no#"});
  screen::BuildMainScreen(host);
  const auto& s = host.Tables().Shapes;
  ASSERT_EQ(s.size(), 3u);
  // No shape 1 is described, so its entry is empty and shape 2 keeps its own number.
  EXPECT_FALSE(s[0]);
  ExpectBox(s[1].get(), {450, 300, 100, 100}, "shape2");
  EXPECT_EQ(s[1]->Brush().Color(), vcl::clRed);
  // A colour may be a name or a number after "$", and the blanks around it are dropped.
  EXPECT_EQ(s[1]->Pen().Color(), 0x00FF00);
  EXPECT_FALSE(s[1]->Visible());
  // No size keys: it exists, 0 by 0; its flag is at the line end.
  ExpectBox(s[2].get(), {0, 0, 0, 0}, "shape3");
  EXPECT_TRUE(s[2]->Visible());
  EXPECT_EQ(s[2]->Brush().Color(), vcl::TBrush().Color());
}

// A colour that cannot be converted costs the whole shape, even though its form, size and fill
// colour were fine. The next shape keeps its number, and the sound after the shapes is still
// played.
TEST(Shapes, BadColourIsShownAndTheShapeLeftOut) {
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    host.Task().Write("allbackpictures.txt",
                      {"*shape1*form*ellipse#*shape1*widthinpixels*80#*shape1*heightinpixels*40#*shape1visible*no# ",
                       "*shape1color*clBlue#*shape1pencolor*nocolour#", "*shape2*form*circle#", "*sound*x.wav#"});
    host.Task().WriteRaw("x.wav", "RIFF");
    testsupport::ShownMessages shown;
    EXPECT_NO_THROW(screen::BuildMainScreen(host));
    EXPECT_EQ(shown.texts, std::vector<std::string>{"'nocolour' is not a valid integer value."});
    const auto& s = host.Tables().Shapes;
    ASSERT_EQ(s.size(), 2u);
    EXPECT_FALSE(s[0]);
    ASSERT_TRUE(s[1]);
    EXPECT_EQ(s[1]->Name(), f == Flavour::Designer ? "shape2" : "SHAP1");
    EXPECT_EQ(host.audioCalls.size(), 1u);
  }
}

// ----------------------------------------------------------------- sound --

TEST(Sound, PlayedOrReported) {
  // The host receives the full path, while an error names the file as it stands in the
  // description. For a missing sound the player stays silent, unlike for a missing picture or
  // video, which both programs report.
  for (Flavour f : kBoth) {
    TestHost host(f);
    host.Task().WriteRaw("intro.wav", "RIFF");
    host.Task().Write("allbackpictures.txt", {"*sound* intro.wav #"});
    screen::BuildMainScreen(host);
    EXPECT_EQ(host.audioCalls, std::vector<std::string>{host.TaskFolder + "intro.wav"});
    host.FreeScreen();
    // Cleared so that the check after the second build sees only that build's calls.
    host.audioCalls.clear();
    host.Task().Write("allbackpictures.txt", {"*sound*gone.wav#"});
    screen::BuildMainScreen(host);
    EXPECT_TRUE(host.audioCalls.empty());
    EXPECT_EQ(host.fileErrors, f == Flavour::Designer ? std::vector<std::string>{"gone.wav"}
                                                       : std::vector<std::string>{});
  }
}

// The sound and video that the build will play are told to the host before
// anything else is built; what it will not play is not told.
TEST(Sound, MediaToldAheadOfTheBuild) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    // First the sound, then the video. An entry is empty when the file is missing or, for the
    // video, when the window is hidden by its flag.
    std::pair<std::string, std::string> told;  // names in the task folder; "" none
  };
  const Case cases[] = {
      {"both", {"*sound* intro.wav #", "*video*clip.mp4#"}, {"intro.wav", "clip.mp4"}},
      {"video hidden", {"*sound*intro.wav#", "*video*clip.mp4#", "*videoscreenvisible*no#"}, {"intro.wav", ""}},
      {"sound missing", {"*sound*gone.wav#", "*video*clip.mp4#"}, {"", "clip.mp4"}},
      {"neither there", {"*sound*gone.wav#", "*video*gone.mp4#"}, {"", ""}},
      {"no media", {"*screencolor*clRed#"}, {"", ""}},
  };
  for (Flavour f : kBoth) {
    for (const Case& c : cases) {
      TestHost host(f);
      host.Task().WriteRaw("intro.wav", "RIFF");
      host.Task().WriteRaw("clip.mp4", "....");
      host.Task().Write("allbackpictures.txt", c.lines);
      screen::BuildMainScreen(host);
      // Leaves an empty name empty. With the folder put in front it would look like a path and
      // never match what the host is told.
      auto full = [&](const std::string& name) { return name.empty() ? name : host.TaskFolder + name; };
      if (c.told.first.empty() && c.told.second.empty()) {
        // With neither medium to play, the host is not called at all, not even with two empty
        // names.
        EXPECT_TRUE(host.prepareCalls.empty()) << c.what;
      } else {
        // Both names arrive in a single call, and the one that will not be played is empty.
        ASSERT_EQ(host.prepareCalls.size(), 1u) << c.what;
        EXPECT_EQ(host.prepareCalls[0].first, full(c.told.first)) << c.what;
        EXPECT_EQ(host.prepareCalls[0].second, full(c.told.second)) << c.what;
      }
    }
  }
}

// ----------------------------------------------------------------- video --

struct VideoCase {
  const char* what;
  std::vector<std::string> lines;
  // Where the video window must end up in a client area of 1280 by 960, whether or not the video
  // plays.
  Box box;
  bool plays;
};

// Without size keys the window is a quarter of the client area each way, 320 by 240, and centred:
// (1280 - 320) / 2 = 480 and (960 - 240) / 2 = 360. With a height of 1280 / 4 = 320 the top
// becomes (960 - 320) / 2 = 320. A left in pixels wins over a centred one.
TEST(Video, MainScreenGeometry) {
  const VideoCase cases[] = {
      {"no size keys", {"*video*intro.avi#"}, {480, 360, 320, 240}, true},
      // The height in division counts against the client width.
      {"height in division", {"*video*intro.avi#*videoscreen*heightindivision*4#1#"}, {480, 320, 320, 320}, true},
      {"pixels", {"*video*intro.avi#*videoscreen*widthinpixels*200#*videoscreen*heightinpixels*100#",
                  "*videoscreen*topinpixels*5#*videoscreen*leftindivision*4#1#"}, {320, 5, 200, 100}, true},
      // A top that computes to 0 is centred.
      {"top of 0", {"*video*intro.avi#*videoscreen*topindivision*4#0#"}, {480, 360, 320, 240}, true},
      {"centred keys", {"*video*intro.avi#*videoscreen*topindivision*#center#*videoscreen*widthinpixels*1280#",
                        "*videoscreen*leftindivision*#center#*videoscreen*leftinpixels*7#"}, {7, 360, 1280, 240}, true},
      // Capitals, no blank after "#": still keeps the video from starting.
      {"hidden", {"*video*intro.avi#", "*VIDEOSCREENVISIBLE*NO#"}, {480, 360, 320, 240}, false},
  };
  for (const VideoCase& c : cases) {
    for (Flavour f : kBoth) {
      TestHost host(f, 1280, 960);
      host.Task().WriteRaw("intro.avi", "video");
      host.Task().Write("allbackpictures.txt", c.lines);
      screen::BuildMainScreen(host);
      const std::string what = std::string(c.what) + " / " + FlavourName(f);
      ExpectBox(&host.VideoWindow1(), c.box, what);
      ASSERT_EQ(host.videoCalls.size(), c.plays ? 1u : 0u) << what;
      if (c.plays) {
        EXPECT_EQ(host.videoCalls[0].fileName, host.TaskFolder + "intro.avi");
        // The top recorded with the call must be the final one: the window has to be placed before
        // the playback starts.
        EXPECT_EQ(host.videoCalls[0].top, c.box.top);
      }
      // The player keeps the intro video for a later "visible" action.
      if (f == Flavour::Player) {
        // Holds for the hidden case too, where nothing was played: the name is kept all the same.
        EXPECT_EQ(host.VideoFileName, host.TaskFolder + "intro.avi") << what;
      }
      EXPECT_TRUE(host.fileErrors.empty());
    }
  }
}

// Three builds on one host: no video line, a missing file, an empty value. The window starts with
// odd bounds and visible, so that it shows what each program touches.
TEST(Video, WithoutVideoLineAndMissingFile) {
  for (Flavour f : kBoth) {
    TestHost host(f, 1280, 960);
    host.VideoWindow1().SetBounds(1, 2, 3, 4);
    host.VideoWindow1().SetVisible(true);
    host.Task().Write("allbackpictures.txt", {"---"});
    screen::BuildMainScreen(host);
    const std::string what = FlavourName(f);
    if (f == Flavour::Designer) {
      // Hidden at its earlier place.
      EXPECT_FALSE(host.VideoWindow1().Visible());
      ExpectBox(&host.VideoWindow1(), {1, 2, 3, 4}, what);
    } else {
      // Sized for later videos all the same.
      ExpectBox(&host.VideoWindow1(), {480, 360, 320, 240}, what);
      EXPECT_EQ(host.VideoFileName, "");
    }
    host.FreeScreen();
    host.Task().Write("allbackpictures.txt", {"*video*gone.avi#*videoscreen*widthinpixels*100#"});
    screen::BuildMainScreen(host);
    // The whole list is compared, which also proves that the first build reported nothing. A
    // missing video is reported by both programs.
    EXPECT_EQ(host.fileErrors, std::vector<std::string>{"gone.avi"}) << what;
    EXPECT_EQ(host.VideoWindow1().Width(), 100) << what;
    EXPECT_TRUE(host.videoCalls.empty()) << what;
    host.FreeScreen();
    // Without this the error of the build before would still be in the list and the check for an
    // empty list would fail.
    host.fileErrors.clear();
    // An empty value plays and reports nothing; the geometry is set.
    host.Task().Write("allbackpictures.txt", {"*video*#*videoscreen*widthinpixels*120#"});
    screen::BuildMainScreen(host);
    EXPECT_TRUE(host.fileErrors.empty());
    EXPECT_EQ(host.VideoWindow1().Width(), 120) << what;
    EXPECT_TRUE(host.videoCalls.empty()) << what;
  }
}

// The Ura screen computes the height in division from the client height, 960 / 4 * 1 = 240, where
// the main screen takes the width. A size or place that is not given stays 0 here and is neither
// filled in nor centred.
TEST(Video, UraScreenGeometry) {
  for (Flavour f : kBoth) {
    TestHost host(f, 1280, 960);
    host.Task().WriteRaw("win.avi", "video");
    const std::string file = host.Task().File("victorypictures.txt");
    screen::MeasureReader& reader = screen::UraMeasures(host);
    const std::string what = FlavourName(f);
    // Against the client height, and no defaults: 0 stays 0.
    host.Task().Write("victorypictures.txt", {"*video*win.avi#*videoscreen*heightindivision*4#1#"});
    screen::PlaceScreenVideo(screen::UraScreenBuild(host, reader, file));
    ExpectBox(&host.VideoWindow1(), {0, 0, 0, 240}, what);
    ASSERT_EQ(host.videoCalls.size(), 1u) << what;
    host.Task().Write("victorypictures.txt", {"*video*win.avi#*videoscreen*widthinpixels*200#",
                                              "*videoscreen*leftindivision*#center#*videoscreenvisible*no#"});
    screen::PlaceScreenVideo(screen::UraScreenBuild(host, reader, file));
    // Centred with the width just read: (1280 - 200) / 2 = 540.
    ExpectBox(&host.VideoWindow1(), {540, 0, 200, 0}, what);
    // Still the one call from the build before: the visible flag keeps this video from starting,
    // although its window is placed.
    EXPECT_EQ(host.videoCalls.size(), 1u) << what;
    EXPECT_EQ(host.VideoFileName, host.TaskFolder + "win.avi");
    // No video named: nothing changes.
    host.Task().Write("victorypictures.txt", {"*videoscreen*widthinpixels*300#"});
    screen::PlaceScreenVideo(screen::UraScreenBuild(host, reader, file));
    // Without a video line the window's keys are not applied, so the width stays 200 and does not
    // become 300.
    EXPECT_EQ(host.VideoWindow1().Width(), 200) << what;
  }
}

// Runs the four combinations of screen and program with a real clip already playing in the host's
// graph, because a stop can only be seen on a graph that runs.
TEST(Video, DesignerStopsAPlayingVideoBeforeItStartsAgain) {
  const std::string clip = std::string(PELMORA_SOURCE_DIR) + "/tests/fixtures/media/clip_vp8.webm";
  for (bool ura : {false, true}) {
    for (Flavour f : kBoth) {
      TestHost host(f, 1280, 960);
      QFile::copy(QString::fromStdString(clip), QString::fromStdString(host.Task().File("intro.webm")));
      const char* file = ura ? "victorypictures.txt" : "allbackpictures.txt";
      host.Task().Write(file, {"*video*intro.webm#*videoscreen*widthinpixels*64#*videoscreen*heightinpixels*48#"});
      vcl::TFilterGraph& graph = host.FilterGraph1();
      graph.SetActive(true);
      graph.RenderFile(clip);
      graph.Play();
      // Checks the precondition: if the graph were not running here, the designer's part would
      // pass without any stop.
      ASSERT_TRUE(graph.Playing());
      if (ura) {
        screen::MeasureReader& reader = screen::UraMeasures(host);
        screen::PlaceScreenVideo(screen::UraScreenBuild(host, reader, host.Task().File(file)));
      } else {
        screen::BuildMainScreen(host);
      }
      const std::string what = std::string(ura ? "ura / " : "main / ") + FlavourName(f);
      // The player's builders never stop the graph (on the Ura screen its
      // entry has done so before).
      EXPECT_EQ(graph.Playing(), f == Flavour::Player) << what;
      if (ura && f == Flavour::Designer) {
        // On the Ura screen the designer also makes the graph inactive, which goes further than
        // stopping it.
        EXPECT_FALSE(graph.Active()) << what;
      }
      ASSERT_EQ(host.videoCalls.size(), 1u) << what;
      EXPECT_EQ(host.videoCalls[0].fileName, host.TaskFolder + "intro.webm");
      // In the player's rounds the graph is still running at this point, so it is stopped before
      // the host goes away.
      graph.Stop();
    }
  }
}

// ------------------------------------------------- pictures decoded ahead --

// What a screen's build will load, listed before it begins so that those
// pictures can be decoded meanwhile: in the order the builders load them,
// the defaults where no name is given, and nothing missing, which only the
// builders report.
TEST(PicturesAhead, AreTheBuildsFilesInItsOrderAndNothingIsReported) {
  for (Flavour f : kBoth) {
    TestHost host(f);
    for (const char* n : {"tile.bmp", "big.bmp", "ramkavert.bmp", "p1.bmp", "p3.bmp", "cornerupleft.bmp", "ul.bmp"})
      host.Task().Picture(n, 40, 30);
    // Three names lead nowhere. "gone.bmp" for the horizontal frame and the upper right corner has
    // no default file to fall back on, and "lost.bmp" is a picture, which has no default. The
    // vertical frame has no name and takes "ramkavert.bmp". "cornerupleft.bmp" exists but is not
    // listed, since "ul.bmp" is named in its place.
    host.Task().Write("allbackpictures.txt",
                      {"*fon*name*tile.bmp# *bigfon*name*big.bmp# *framehoriz*name*gone.bmp#",
                       "*picture1*name*p1.bmp# *picture2*name*lost.bmp# *picture3*name*p3.bmp#",
                       "*upleftcorner*name*ul.bmp# *uprightcorner*name*gone.bmp#"});
    const screen::ScreenBuild b = screen::MainScreenBuild(host, screen::BackpicMeasures(host));
    const std::string t = host.TaskFolder;
    EXPECT_EQ(screen::BackgroundPictureFiles(b),
              (std::vector<std::string>{t + "tile.bmp", t + "big.bmp", t + "ramkavert.bmp", t + "p1.bmp",
                                        t + "p3.bmp", t + "ul.bmp"}))
        << FlavourName(f);
    // Listing must stay silent even in the designer; otherwise the builders that run afterwards
    // would report the same name a second time.
    EXPECT_TRUE(host.fileErrors.empty()) << FlavourName(f);
  }
}

// ------------------------------------------------------------ Ura builds --

TEST(UraBuild, BackgroundWithoutItsFileNamesAndHandlers) {
  // No "lostpictures.txt" is written, so everything comes from the default files. Tiles of 600 by
  // 400 make 2 columns and 2 rows, and the frame has 2 * 11 + 2 * 7 = 36 tiles.
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    for (const char* n : {"fon.bmp", "bigfon.bmp", "cornerupleft.bmp"}) host.Task().Picture(n, 600, 400);
    host.Task().Picture("ramkahor.bmp", 100, 20);
    host.Task().Picture("ramkavert.bmp", 20, 100);
    screen::MeasureReader& reader = screen::UraMeasures(host);
    const screen::ScreenBuild b = screen::UraScreenBuild(host, reader, host.Task().File("lostpictures.txt"));
    // The builders are called one by one because only the background parts are wanted. They share
    // the one ScreenBuild, which carries the host, the reader and the file.
    screen::BuildFonTiles(b);
    screen::BuildBigFon(b);
    screen::BuildFrames(b);
    screen::BuildPictures(b);
    screen::BuildCorners(b);
    const auto& t = host.Tables();
    const std::string what = FlavourName(f);
    ASSERT_EQ(t.FonTiles.size(), 4u) << what;
    EXPECT_EQ(t.FonTiles[3]->Name(), "uraBP3");
    // Without its file the Ura screen still shows "bigfon.bmp".
    ASSERT_TRUE(t.BigFonImage) << what;
    EXPECT_EQ(t.BigFonImage->Name(), "uraFON");
    ASSERT_EQ(t.FrameTiles.size(), 36u) << what;
    EXPECT_EQ(t.FrameTiles[0]->Name(), "uraRH0");
    EXPECT_EQ(t.FrameTiles[22]->Name(), "uraRV22");
    EXPECT_EQ(t.Corners[0]->Name(), "uraUGOL0");
    const unsigned drag = f == Flavour::Designer ? TestHost::kDragOver | TestHost::kDragDrop : 0u;
    // The designer takes drops on the Ura screen's horizontal frame, not on its vertical one.
    EXPECT_EQ(TestHost::HandlersOf(*t.FrameTiles[0]), drag);
    EXPECT_EQ(TestHost::HandlersOf(*t.FrameTiles[22]), 0u);
    EXPECT_EQ(TestHost::HandlersOf(*t.FonTiles[0]), drag);
    EXPECT_EQ(TestHost::HandlersOf(*t.BigFonImage), drag);
    // Pictures have no default file, so without a description there are none, and that is no
    // error.
    EXPECT_TRUE(t.Pictures.empty());
    EXPECT_TRUE(host.fileErrors.empty());
  }
}

// The same lines are read once as an Ura screen and, in the player, once as the main screen, to
// show that the case rule for the big background's name belongs to the screen as well as to the
// program.
TEST(UraBuild, PicturesAndTheBigBackgroundNameCase) {
  if (!SquareScreen()) GTEST_SKIP() << "needs a square screen";
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    host.Task().Picture("bigfon.bmp", 10, 10);
    host.Task().Picture("big2.bmp", 20, 10);
    host.Task().Picture("p.bmp", 30, 10);
    // The first line holds the key only in capitals.
    const std::vector<std::string> lines = {"*BIGFON*NAME*zz.bmp#", "*bigfon*name*big2.bmp#", "*picture4*name*p.bmp#"};
    host.Task().Write("victorypictures.txt", lines);
    host.Task().Write("allbackpictures.txt", lines);
    screen::MeasureReader& reader = screen::UraMeasures(host);
    const screen::ScreenBuild ura = screen::UraScreenBuild(host, reader, host.Task().File("victorypictures.txt"));
    screen::BuildBigFon(ura);
    screen::BuildPictures(ura);
    const std::string what = FlavourName(f);
    // Both programs find the capital line, whose cut value "*zz.bmp" is no
    // file: the designer reports it and shows nothing, the player falls back.
    if (f == Flavour::Designer) {
      EXPECT_FALSE(host.Tables().BigFonImage) << what;
      EXPECT_EQ(host.fileErrors, std::vector<std::string>{"*zz.bmp"});
    } else {
      ASSERT_TRUE(host.Tables().BigFonImage) << what;
      EXPECT_EQ(host.Tables().BigFonImage->Picture().Width(), 10);
      EXPECT_TRUE(host.fileErrors.empty());
    }
    ASSERT_EQ(host.Tables().Pictures.size(), 4u);
    vcl::TImage* pic = host.Tables().Pictures[3].get();
    // The designer uses the same picture names on both screens, while the player puts "ura" in
    // front of its own.
    EXPECT_EQ(pic->Name(), f == Flavour::Designer ? "picture4" : "uraRIS3");
    if (f == Flavour::Designer) {
      EXPECT_EQ(pic->Hint(), " picture4 (p.bmp) ");
    }
    // As the designer's name does not tell the screens apart, the kind attached to the object
    // does.
    EXPECT_EQ(host.AttachmentOf(pic)->kind, screen::ObjectKind::UraPicture);
    // The player's main screen finds the name line exactly.
    if (f == Flavour::Player) {
      host.FreeScreen();
      screen::MeasureReader& main = screen::BackpicMeasures(host);
      screen::BuildBigFon(screen::MainScreenBuild(host, main));
      ASSERT_TRUE(host.Tables().BigFonImage);
      // Width 20 is "big2.bmp" from the second line: the exact search passes over the line in
      // capitals that misled the Ura screen.
      EXPECT_EQ(host.Tables().BigFonImage->Picture().Width(), 20);
    }
  }
}

// ------------------------------------------------------------ build order --

TEST(MainScreen, StackingOfEveryKind) {
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    for (const char* n : {"fon.bmp", "bigfon.bmp", "ramkahor.bmp", "ramkavert.bmp", "cornerupleft.bmp", "p.bmp"})
      host.Task().Picture(n, 400, 300);
    host.Task().Write("allbackpictures.txt", {"*picture1*name*p.bmp#", "*picture2*name*p.bmp#",
                                              "*shape1*form*square#*shape1*widthinpixels*10#"});
    screen::BuildMainScreen(host);
    const auto& t = host.Tables();
    // Listed from bottom to top. The tiles are stacked in reverse, the last one lowest and tile 0
    // above it, while the frame tiles and the pictures rise with their number. Comparing
    // neighbours is enough to prove the whole order.
    const std::vector<const vcl::TControl*> order = {
        t.FonTiles.back().get(), t.FonTiles.front().get(), t.BigFonImage.get(), t.FrameTiles.front().get(),
        t.FrameTiles.back().get(), t.Pictures[0].get(), t.Pictures[1].get(), t.Corners[0].get(), t.Shapes[0].get()};
    for (size_t i = 1; i < order.size(); ++i)
      EXPECT_LT(host.StackIndex(order[i - 1]), host.StackIndex(order[i])) << FlavourName(f) << " " << i;
  }
}

// ------------------------------------------------------ hostile entries --

// Named pipes where files should be (an archive can carry them): nothing
// waits on them. A description file that is a pipe reads as missing; a
// picture that is a pipe is a missing picture.
TEST(HostileEntries, PipesInTheTaskFolderNeverBlockTheBuild) {
  // Opening a pipe for reading normally waits until a writer appears, so a builder that simply
  // opened these entries would hang the test instead of failing it.
  for (Flavour f : kBoth) {
    TestHost host(f, 1000, 700);
    host.Task().Write("allbackpictures.txt", {"*picture1*name*pipe.bmp#", "*shape1*form*circle#"});
    ASSERT_EQ(::mkfifo(host.Task().File("pipe.bmp").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(host.Task().File("fon.bmp").c_str(), 0644), 0);
    screen::BuildMainScreen(host);
    EXPECT_TRUE(host.Tables().Pictures.empty());
    EXPECT_TRUE(host.Tables().FonTiles.empty());
    EXPECT_EQ(host.Tables().Shapes.size(), 1u);
    // Only the picture named in the description is reported. The default "fon.bmp" is a pipe as
    // well but counts as a missing default, which is not an error.
    EXPECT_EQ(host.fileErrors, std::vector<std::string>{"pipe.bmp"}) << FlavourName(f);

    std::filesystem::remove(host.Task().File("allbackpictures.txt"));
    ASSERT_EQ(::mkfifo(host.Task().File("allbackpictures.txt").c_str(), 0644), 0);
    // The screen is not freed between the two builds, so the shape of the first one is removed
    // here. An empty table afterwards then shows that the second build made none.
    host.Tables().Shapes.clear();
    screen::BuildMainScreen(host);
    EXPECT_TRUE(host.Tables().Shapes.empty());
  }
}

// Each link points to the other, so opening the description file fails in the system. Unlike a
// missing file or a pipe this error is not swallowed: it leaves BuildMainScreen as EInOutError,
// and its message must hold the full path.
TEST(HostileEntries, LinkLoopIsReportedWithTheFileName) {
  TestHost host(Flavour::Player, 1000, 700);
  std::filesystem::create_symlink("loop2.txt", host.Task().File("allbackpictures.txt"));
  std::filesystem::create_symlink("allbackpictures.txt", host.Task().File("loop2.txt"));
  try {
    screen::BuildMainScreen(host);
    // Reached only when the build returns normally, which would mean that the error was lost.
    ADD_FAILURE() << "no error";
  } catch (const vcl::EInOutError& e) {
    EXPECT_NE(e.Message().find(host.Task().File("allbackpictures.txt")), std::string::npos) << e.Message();
  }
}

// A host whose playback cannot render the video, as the player's raises.
class BrokenVideoHost : public TestHost {
 public:
  using TestHost::TestHost;
  // The base is called first so that the attempt is recorded in videoCalls before the error is
  // raised; the test counts on that entry.
  void PlayVideo() override {
    TestHost::PlayVideo();
    throw vcl::EVideoError("Cannot render \"" + VideoFileName + "\": no decoder for any of its streams");
  }
};

// The error from the host's playback is caught where the video is placed, on both screens. It is
// shown as a message, and nothing is thrown to the caller.
TEST(Video, ARenderErrorIsShownAndTheBuildGoesOn) {
  for (Flavour f : kBoth) {
    BrokenVideoHost host(f, 1000, 700);
    host.Task().WriteRaw("v.avi", "garbage");
    host.Task().Picture("p.bmp", 20, 10);
    host.Task().Write("allbackpictures.txt", {"*video*v.avi#", "*picture1*name*p.bmp#"});
    host.Task().Write("victorypictures.txt", {"*video*v.avi#", "*picture1*name*p.bmp#", "*button1*name*p.bmp#"});
    testsupport::ShownMessages shown;
    EXPECT_NO_THROW(screen::BuildMainScreen(host)) << FlavourName(f);
    ASSERT_EQ(shown.texts.size(), 1u);
    EXPECT_NE(shown.texts[0].find("v.avi"), std::string::npos);
    EXPECT_EQ(host.videoCalls.size(), 1u);
    // The same on the Ura screen.
    screen::MeasureReader reader(screen::KeyCase::Exact);
    const screen::ScreenBuild ura = screen::UraScreenBuild(host, reader, host.Task().File("victorypictures.txt"));
    EXPECT_NO_THROW(screen::PlaceScreenVideo(ura));
    // The list runs on over both screens: one message from the main screen and one from the Ura
    // screen.
    EXPECT_EQ(shown.texts.size(), 2u);
  }
}

}  // namespace
