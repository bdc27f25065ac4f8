// Component names and hints of created objects in the two programs.
#include <gtest/gtest.h>

#include "support/test_host.h"

namespace {

using K = screen::ObjectKind;

// One row asks both programs for the name of the same kind and index. The numbering base differs
// by program: Picture 7 is "picture7" in the designer but "RIS6" in the player, one lower, while
// UraTextLine 2 is "text3" in the designer and "uraTLine2" in the player.
struct NameCase {
  K kind;
  int index;
  const char* designer;
  const char* player;
};

TEST(ComponentNames, PerProgram) {
  const NameCase cases[] = {
      {K::FonTile, 0, "BP0", "BP0"},
      {K::BigFon, 0, "FON", "FON"},
      {K::FrameHoriz, 3, "RH3", "RH3"},
      {K::FrameVert, 22, "RV22", "RV22"},
      {K::Corner, 2, "UGOL2", "UGOL2"},
      {K::Picture, 7, "picture7", "RIS6"},
      {K::Shape, 1, "shape1", "SHAP0"},
      {K::TextLine, 0, "text1", "TLine0"},
      {K::List, 10, "list10", "LIST9"},
      {K::TextWindow, 100, "textwindow100", "TW99"},
      {K::Button, 5, "Nazhimalka5", "Nazhimalka5"},
      {K::UraFonTile, 4, "uraBP4", "uraBP4"},
      {K::UraBigFon, 0, "uraFON", "uraFON"},
      {K::UraFrameHoriz, 1, "uraRH1", "uraRH1"},
      {K::UraFrameVert, 9, "uraRV9", "uraRV9"},
      {K::UraCorner, 3, "uraUGOL3", "uraUGOL3"},
      {K::UraPicture, 4, "picture4", "uraRIS3"},
      {K::UraTextLine, 2, "text3", "uraTLine2"},
      {K::UraButton, 12, "URANazhimalka12", "URANazhimalka12"},
  };
  testsupport::TestHost designer(screen::Flavour::Designer), player(screen::Flavour::Player);
  for (const NameCase& c : cases) {
    EXPECT_EQ(designer.ComponentName(c.kind, c.index), c.designer);
    EXPECT_EQ(player.ComponentName(c.kind, c.index), c.player);
  }
}

TEST(Hints, DesignerOnly) {
  testsupport::TestHost designer(screen::Flavour::Designer), player(screen::Flavour::Player);
  // With a picture file the hint is a blank, the name, the file in parentheses and a closing
  // blank.
  EXPECT_EQ(designer.HintFor(K::Picture, "picture3", "tree.bmp", 0), " picture3 (tree.bmp) ");
  EXPECT_EQ(designer.HintFor(K::UraPicture, "picture4", "a b.png", 0), " picture4 (a b.png) ");
  EXPECT_EQ(designer.HintFor(K::Button, "Nazhimalka2", "b.bmp", 0), " Nazhimalka2 (b.bmp) ");
  EXPECT_EQ(designer.HintFor(K::UraButton, "URANazhimalka1", "b.bmp", 0), " URANazhimalka1 (b.bmp) ");
  // Without a file the closing blank depends on the kind: a list has one, a shape and a text
  // window have none.
  EXPECT_EQ(designer.HintFor(K::Shape, "shape5", "", 0), " shape5");
  EXPECT_EQ(designer.HintFor(K::List, "list2", "", 0), " list2 ");
  EXPECT_EQ(designer.HintFor(K::TextWindow, "textwindow9", "", 0), " textwindow9");
  // A text line's hint is built from the last argument, not from the name passed in: "text12" with
  // 4 gives "text4".
  EXPECT_EQ(designer.HintFor(K::TextLine, "text12", "", 4), "text4");
  EXPECT_EQ(designer.HintFor(K::UraTextLine, "text1", "", 2), "text2");
  EXPECT_EQ(designer.HintFor(K::FonTile, "BP0", "fon.bmp", 0), "");
  // The player must answer with an empty hint even when name, file and number are all given.
  for (K kind : {K::Picture, K::Button, K::Shape, K::List, K::TextWindow, K::TextLine, K::UraButton})
    EXPECT_EQ(player.HintFor(kind, "x", "y.bmp", 1), "");
}

}  // namespace
