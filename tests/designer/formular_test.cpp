#include <gtest/gtest.h>

#include <QImage>

#include "designer/tarnwick_template.h"
#include "formular_fixture.h"
#include "platform/graphics.h"
#include "support/crlf.h"

namespace {

using formulartest::Formular;
// The tail that object captions carry in their hints after the object's own value, so a picture
// named a.bmp gives "a.bmp...   double click to copy or delete". With an empty value the tail
// stands alone.
constexpr const char* kCopy = "...   double click to copy or delete";

std::string TemplateBytes() { return testsupport::CrLfLines(designer::BackgroundTemplateLines()); }

// The form takes 95% of the design screen's client width and 40% of its outer height: 1600 by 900
// gives 1520 by 360. It stands (1600 - 1520) / 2 = 40 from the left and a fifth of the height,
// 180, from the top.
TEST_F(Formular, PlacementAndHeaderColumnsFollowTheDesignScreen) {
  Open(1600, 900);
  EXPECT_EQ(form2->Width(), 1520);
  EXPECT_EQ(form2->Height(), 360);
  EXPECT_EQ(form2->Left(), 40);
  EXPECT_EQ(form2->Top(), 180);
  EXPECT_EQ(form2->FillInFormSize.Width, 1520);
  // The first column starts at a tenth of the width, 152, and the step is a fifteenth, 1520 / 15 =
  // 101.3 cut to 101. Column 18 is then at 152 + 18 * 101 = 1970, which lies beyond the form's
  // 1520.
  EXPECT_EQ(form2->HeaderLabels[0]->Left(), 152);
  EXPECT_EQ(form2->HeaderLabels[1]->Left(), 253);
  EXPECT_EQ(form2->HeaderLabels[18]->Left(), 1970);
  EXPECT_EQ(form2->ButtonScreen->Left(), 1970);
  EXPECT_EQ(form2->HeaderLabels[17]->Caption(), "repaly");
  EXPECT_EQ(form2->HeaderLabels[8]->Font().Style(), vcl::fsBold);
  // The columns beyond the form are reached by scrolling sideways.
  EXPECT_TRUE(form2->HorzScrollBar().IsScrollBarVisible());
  EXPECT_EQ(designer::LastActiveForm, "Form2");
}

// A width that divides less evenly, to pin the rounding: 95% of 1280 is 1216, a tenth of it is cut
// to 121 and a fifteenth to 81. Rounding up the first number would shift every column by one
// pixel.
TEST_F(Formular, ColumnsWidthsAndRowTopsAtAWidthOf1216) {
  std::vector<std::string> pictures;
  for (int n = 1; n <= 6; ++n) pictures.push_back("*picture" + std::to_string(n) + "*name*p.bmp#");
  Write("allbackpictures.txt", pictures);
  Write("allbacktexts.txt", {"*text1*string1*hello#"});
  Open(1280, 900);
  ASSERT_EQ(form2->FillInFormSize.Width, 1216);
  for (int k = 0; k < 19; ++k) EXPECT_EQ(form2->HeaderLabels[static_cast<size_t>(k)]->Left(), 81 * k + 121) << k;
  struct Case {
    const char* cell;
    int left, width;
  };
  // Each left is that of a header column: picture1_name at 81 * 11 + 121 = 1012 stands under
  // column 11, videoscreen_replay at 81 * 17 + 121 = 1498 under column 17. The colours of text1
  // and fon share column 4 at 445, so a kind of value keeps its column whatever object the row
  // belongs to.
  const Case cases[] = {{"picture1_width", 121, 48},  {"picture1_name", 1012, 67}, {"text1_color", 445, 60},
                        {"text1_font", 526, 71},      {"text1_fontcolor", 607, 60}, {"fon_color", 445, 60},
                        {"bigfon_longname", 1417, 67}, {"videoscreen_replay", 1498, 48}};
  for (const Case& c : cases) {
    // Stops the test on a missing cell, as the next two lines would read through a null pointer.
    ASSERT_NE(Cell(c.cell), nullptr) << c.cell;
    EXPECT_EQ(Cell(c.cell)->Left(), c.left) << c.cell;
    EXPECT_EQ(Cell(c.cell)->Width(), c.width) << c.cell;
  }
  // The button sits in the gap before the first column: 93 + 24 = 117, four pixels short of the
  // cells at 121.
  auto* sp = dynamic_cast<vcl::TButton*>(form2->FindComponent("text1_SpButton"));
  ASSERT_NE(sp, nullptr);
  EXPECT_EQ(sp->Left(), 93);
  EXPECT_EQ(sp->Width(), 24);
  EXPECT_EQ(sp->Caption(), " T ");
  EXPECT_EQ(sp->Top(), Caption("text1")->Top());
  // Rows 1, 2 and 10: fon, bigfon and the sixth picture.
  EXPECT_EQ(Caption("fon")->Top(), 50);
  // Row n has its top at 30 * (n - 1) + 50, so row 2 is at 80 and row 10 at 320. Four rows, fon,
  // bigfon, sound and videoscreen, come before the first picture, which makes picture6 the tenth.
  EXPECT_EQ(Caption("bigfon")->Top(), 80);
  EXPECT_EQ(Caption("picture6")->Top(), 320);
  EXPECT_EQ(Cell("picture6_left")->Top(), 320);
  EXPECT_EQ(form2->Shape1->Top(), 50);
  // The highlight bar reaches 10 pixels past the left edge of the last column, 81 * 18 + 121 =
  // 1579.
  EXPECT_EQ(form2->Shape1->Width(), 1579 + 10);
}

// One object of each kind is enough to fix the order of the rows. The order does not follow the
// files: shape1 is stored beside picture1 in allbackpictures.txt, yet its row comes after the
// button, just before the frames.
TEST_F(Formular, RowsStandInTheirOrderWithTheirCellsInOrder) {
  Write("allbackpictures.txt", {"*picture1*name*a.bmp#", "*shape1*form*circle#"});
  Write("allbacktexts.txt", {"*text1*string1*x#", "*list1*string1*y#"});
  Write("alltextwindows.txt", {"*textwindow1*rightanswer*yes#"});
  Write("allbuttons.txt", {"*button1*name*b.bmp#"});
  Open();
  std::vector<std::string> captions;
  for (vcl::TLabel* l : form2->RowLabels) captions.push_back(l->Caption());
  const std::vector<std::string> order = {"fon",         "bigfon",       "sound",         "videoscreen",
                                          "picture1",    "text1",        "list1",         "textwindow1",
                                          "button1",     "shape1",       "framehoriz",    "framevert",
                                          "upleftcorner", "uprightcorner", "bottomleftcorner", "bottomrightcorner"};
  EXPECT_EQ(captions, order);
  using V = std::vector<std::string>;
  // CellNames keeps the order of RowEdits and strips the object's name, so these lists check both
  // which cells a kind has and the order in which they were made. A text has no height cell, while
  // a list has one but no transparent cell.
  EXPECT_EQ(CellNames("picture1"), (V{"width", "height", "top", "left", "visible", "transparent", "name"}));
  EXPECT_EQ(CellNames("text1"),
            (V{"width", "top", "left", "visible", "transparent", "bold", "color", "font", "fontcolor", "fontsize"}));
  EXPECT_EQ(CellNames("list1"),
            (V{"width", "height", "top", "left", "visible", "bold", "color", "font", "fontcolor", "fontsize"}));
  EXPECT_EQ(CellNames("textwindow1"), (V{"width", "top", "left", "visible", "bold", "color", "font", "fontcolor",
                                         "fontsize", "noborder", "text"}));
  EXPECT_EQ(CellNames("button1"),
            (V{"width", "height", "top", "left", "visible", "transparent", "name", "pressedname"}));
  EXPECT_EQ(CellNames("shape1"), (V{"width", "height", "top", "left", "visible", "form", "color", "pencolor"}));
  EXPECT_EQ(CellNames("fon"), (V{"color", "name"}));
  EXPECT_EQ(CellNames("videoscreen"), (V{"video", "width", "height", "top", "left", "visible", "replay"}));
  EXPECT_EQ(CellNames("upleftcorner"), (V{"name"}));
  // There is no row captioned corner. Its two cells are shared by the four corners and stand in
  // rows with other captions, so they are found by their name prefix alone.
  EXPECT_EQ(CellNames("corner"), (V{"height", "transparent"}));
  EXPECT_EQ(CellNames("framehoriz"), (V{"name", "height"}));
  // Every cell is counted, and the counters stand one past the arrays.
  EXPECT_EQ(form2->RowEditCount - 1, static_cast<int>(form2->RowEdits.size()));
  EXPECT_EQ(form2->RowLabelCount - 1, static_cast<int>(form2->RowLabels.size()));
  // Sixteen rows but four buttons: the background rows are among those that get none. The counter
  // starts at 1 like the other two, hence the subtraction.
  EXPECT_EQ(form2->RowButtonCount - 1, 4);
  // Caption colours and hints by kind.
  EXPECT_EQ(Caption("fon")->Font().Color(), vcl::clOlive);
  EXPECT_EQ(Caption("picture1")->Font().Color(), vcl::clRed);
  EXPECT_EQ(Caption("textwindow1")->Font().Color(), vcl::clGreen);
  EXPECT_EQ(Caption("button1")->Font().Color(), vcl::clFuchsia);
  EXPECT_EQ(Caption("picture1")->Hint(), std::string("a.bmp") + kCopy);
  EXPECT_EQ(Caption("textwindow1")->Hint(), std::string("yes") + kCopy);
  // The hint of a shape is built from its form, put in capitals: circle becomes "figure CIRCLE".
  EXPECT_EQ(Caption("shape1")->Hint(), std::string("figure CIRCLE") + kCopy);
  EXPECT_EQ(Caption("sound")->Hint(), "AUDIO ");
  EXPECT_EQ(Caption("framehoriz")->Hint(), "HORIZONTAL FRAME   ");
  EXPECT_EQ(Cell("bigfon_longname")->Hint(), "FILE for long  screen");
  EXPECT_EQ(Cell("picture1_name")->Hint(), "FILE");
  EXPECT_EQ(Cell("text1_color")->Hint(), "BACK COLOR: double click");
  EXPECT_EQ(Cell("shape1_color")->Hint(), "COLOR: double click");
}

// A measure can be stored as a division, a divisor and a factor, or as pixels. The division wins
// when it gives at least one pixel, so 10 and 3 show as /10*3 although 200 pixels are stored too.
// A divisor of 0 gives no size and the pixels are shown, and with neither record the cell stays
// empty. Blanks around the numbers are kept in the cell, but those around center are dropped.
TEST_F(Formular, MeasureCellsShowDivisionPixelsOrCenter) {
  struct Case {
    std::vector<std::string> lines;
    const char* cell;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {{"*picture3*widthindivision*10#3#", "*picture3*widthinpixels*200#"}, "picture3_width", "/10*3"},
      {{"*picture3*widthinpixels*200#"}, "picture3_width", "200"},
      {{}, "picture3_width", ""},
      {{"*picture3*widthindivision*0#1#", "*picture3*widthinpixels*150#"}, "picture3_width", "150"},
      // 1280 / 10000 * 1 is below 1: the pixel value counts.
      {{"*picture3*widthindivision*10000#1#", "*picture3*widthinpixels*150#"}, "picture3_width", "150"},
      {{"*picture3*widthindivision* 10 # 3 #"}, "picture3_width", "/ 10 * 3 "},
      {{"*picture3*topindivision*#center#", "*picture3*topinpixels*40#"}, "picture3_top", "center"},
      {{"*picture3*leftindivision*# center #"}, "picture3_left", "center"},
      {{"*picture3*widthindivision*10#3#*picture4*widthindivision*20#1#"}, "picture3_width", "/10*3"},
      {{"*picture3*widthindivision*10#3#*picture4*widthindivision*20#1#"}, "picture4_width", "/20*1"},
      {{"*videoscreen*leftindivision*#center#"}, "videoscreen_left", "center"},
      {{"*framehoriz*heightindivision*20#1#"}, "framehoriz_height", "/20*1"},
      {{"*corner*heightinpixels*33#"}, "corner_height", "33"},
  };
  bool first = true;
  for (const Case& c : cases) {
    // Both pictures need a name record, since a picture without one has no row and its cells could
    // not be looked up.
    std::vector<std::string> lines = {"*picture3*name*p.bmp#", "*picture4*name*q.bmp#"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    Write("allbackpictures.txt", lines);
    // Show builds the rows the first time. Later rounds rewrite the file under the open form, so
    // they have to ask for the rebuild themselves.
    if (first) Open(1280, 900);
    else form2->RebuildRows();
    first = false;
    // The guard keeps the failure message from reading element 0 of an empty vector, as in the
    // case without measure records.
    EXPECT_EQ(Text(c.cell), c.shown) << c.cell << " from " << (c.lines.empty() ? "" : c.lines[0]);
  }
}

TEST_F(Formular, TextCellsFontSizeAndColours) {
  Write("allbacktexts.txt", {"*text1*string1*one#", "*text1color*clYellow#", "*text1fontcolor*clRed#",
                             "*text1*fontsize*20#1#", "*text2*string1*two#", "*text2*topindivision*#center#"});
  Open();
  EXPECT_EQ(Text("text1_fontsize"), "/20*1");
  EXPECT_EQ(Text("text2_fontsize"), "/*");
  EXPECT_EQ(Text("text1_color"), "clYellow");
  EXPECT_EQ(Cell("text1_color")->Color(), vcl::clYellow);
  EXPECT_EQ(Text("text1_fontcolor"), "clRed");
  // The font colour paints the cell's letters and leaves its background white; the back colour
  // paints the background.
  EXPECT_EQ(Cell("text1_fontcolor")->Font().Color(), vcl::clRed);
  EXPECT_EQ(Cell("text1_fontcolor")->Color(), vcl::clWhite);
  EXPECT_EQ(Text("text2_color"), "clWhite");
  EXPECT_EQ(Cell("text2_color")->Color(), vcl::clWhite);
  EXPECT_EQ(Text("text2_fontcolor"), "clBlack");
  EXPECT_EQ(Text("text2_top"), "center");
  // A text's top has no double click; its left has.
  EXPECT_FALSE(Cell("text2_top")->OnDblClick);
  EXPECT_TRUE(Cell("text2_left")->OnDblClick);
  EXPECT_TRUE(Messages().empty());
}

// The name keeps its leading and trailing blank, because the cell is later stored back and
// trimming would change the file name. Keys are found whatever their case, so PICTURE1VISIBLE
// fills picture1_visible. Two records on one line are both read.
TEST_F(Formular, RawValuesKeepTheirBlanks) {
  Write("allbackpictures.txt", {"*picture1*name* a b.bmp #", "*PICTURE1VISIBLE*no#", "*shape2*form*ellipse#",
                                "*shape2color*clLime#", "*shape2pencolor*clBlue#"});
  Write("allbuttons.txt", {"*button2*name*b.bmp#*button2*pressedname*bp.bmp#"});
  Open();
  EXPECT_EQ(Text("picture1_name"), " a b.bmp ");
  EXPECT_EQ(Text("picture1_visible"), "no");
  EXPECT_EQ(Text("picture1_transparent"), "");
  EXPECT_EQ(Text("button2_name"), "b.bmp");
  EXPECT_EQ(Text("button2_pressedname"), "bp.bmp");
  EXPECT_EQ(Text("shape2_form"), "ellipse");
  EXPECT_EQ(Cell("shape2_color")->Color(), vcl::clLime);
  EXPECT_EQ(Cell("shape2_pencolor")->Color(), vcl::clBlue);
}

// The screen colour is checked before it is used: a value that is no colour shows as clWhite, an
// empty one as clBtnFace, and neither brings up a message. A trailing blank is enough to spoil a
// name, so "clRed " is refused while "$00FF8000" is taken as a hexadecimal colour.
TEST_F(Formular, FonRowGuardsItsScreenColour) {
  struct Case {
    const char* stored;
    const char* shown;
    vcl::TColor paint;
  };
  const Case cases[] = {{"clRed", "clRed", vcl::clRed},
                        {"$00FF8000", "$00FF8000", 0x00FF8000},
                        {"clRedd", "clWhite", vcl::clWhite},
                        {"clRed ", "clWhite", vcl::clWhite},
                        {"", "clBtnFace", vcl::clBtnFace}};
  bool first = true;
  for (const Case& c : cases) {
    Write("allbackpictures.txt", {std::string("*screencolor*") + c.stored + "#", "*picture1*name*p.bmp#"});
    if (first) Open();
    else form2->RebuildRows();
    first = false;
    EXPECT_EQ(Text("fon_color"), c.shown) << c.stored;
    EXPECT_EQ(Cell("fon_color")->Color(), c.paint) << c.stored;
    // The fon row comes first and this corner last, so finding it proves that a bad colour did not
    // cut the building short.
    EXPECT_NE(Caption("bottomrightcorner"), nullptr) << c.stored;
    EXPECT_NE(Caption("picture1"), nullptr) << c.stored;
  }
  EXPECT_TRUE(Messages().empty());
}

// A colour that cannot be converted would end the whole row set-up and leave
// the cell uncounted; it is shown as an error, and the cell stays with its
// text on white, counted, and the rows go on.
TEST_F(Formular, BadColourOutsideTheFonRowIsShownAndTheRowsGoOn) {
  // Two bad values in different files, each in the middle of the work: text2 follows the first and
  // the frames follow the second, so a build that stopped early would miss rows.
  Write("allbacktexts.txt", {"*text1*string1*one#", "*text1color*notacolour#", "*text2*string1*two#"});
  Write("allbackpictures.txt", {"*shape1*form*circle#", "*shape1pencolor*clRed #"});
  Open();
  const std::vector<std::string> messages = Messages();
  // One message for each bad value. Texts are built before shapes, so the first one is about
  // text1's colour.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("notacolour"), std::string::npos);
  EXPECT_EQ(Text("text1_color"), "notacolour");
  EXPECT_EQ(Cell("text1_color")->Color(), vcl::clWhite);
  // The cells after the bad one in the same row are still made and filled.
  EXPECT_EQ(Text("text1_fontcolor"), "clBlack");
  EXPECT_NE(Caption("text2"), nullptr);
  EXPECT_EQ(Text("shape1_pencolor"), "clRed ");
  EXPECT_NE(Caption("bottomrightcorner"), nullptr);
  EXPECT_EQ(form2->RowEditCount - 1, static_cast<int>(form2->RowEdits.size()));
  // Looks for the very cell in RowEdits. The counter alone could agree with the array while both
  // lacked it.
  bool counted = false;
  for (vcl::TEdit* e : form2->RowEdits) counted = counted || e == Cell("text1_color");
  EXPECT_TRUE(counted);
  EXPECT_EQ(designer::LastActiveForm, "Form2");
}

// No file is written first, so opening the form has to create them. The cells then show what the
// template holds, such as yes for the video's visible and replay flags.
TEST_F(Formular, TemplateGoesIntoAMissingBackgroundFileOfTheEditedScreen) {
  Open();
  EXPECT_EQ(Read("allbackpictures.txt"), TemplateBytes());
  EXPECT_EQ(Text("fon_color"), "clBtnFace");
  EXPECT_EQ(Cell("fon_color")->Color(), vcl::clBtnFace);
  EXPECT_EQ(Text("videoscreen_visible"), "yes");
  EXPECT_EQ(Text("videoscreen_replay"), "yes");
  EXPECT_EQ(Text("frame_transparent"), "no");
  EXPECT_EQ(Text("corner_transparent"), "no");
  EXPECT_EQ(Text("fon_name"), "");
  EXPECT_EQ(Text("videoscreen_width"), "");
  EXPECT_EQ(Caption("fon")->Hint(), "BACKGROUND ");
  // The texts file is made empty.
  EXPECT_TRUE(Exists("allbacktexts.txt"));
  EXPECT_EQ(Read("allbacktexts.txt"), "");

  // Each switch fills in the file of the screen it arrives at and no other: the first click
  // reaches the victory screen, and lostpictures.txt appears only with the second.
  form2->ButtonScreenClick(form2->ButtonScreen);
  EXPECT_EQ(Read("victorypictures.txt"), TemplateBytes());
  EXPECT_FALSE(Exists("lostpictures.txt"));
  form2->ButtonScreenClick(form2->ButtonScreen);
  EXPECT_EQ(Read("lostpictures.txt"), TemplateBytes());
}

TEST_F(Formular, AnExistingBackgroundFileNeverGetsTheTemplate) {
  // An empty list of lines still creates the file, with no bytes in it. What counts is that the
  // file exists, not what it holds, so an emptied file stays empty and the colour falls back to
  // clBtnFace.
  Write("allbackpictures.txt", {});
  Open();
  EXPECT_EQ(Read("allbackpictures.txt"), "");
  EXPECT_EQ(Text("fon_color"), "clBtnFace");
}

// A picture needs a name that is more than blanks, so 7 and 8 get no row. A text needs a string1
// record, which may be empty: text4 has a row, text5 with only string2 has none. Gaps in the
// numbers do not end the search, as text60 shows.
TEST_F(Formular, WhichNumbersHaveRows) {
  Write("allbackpictures.txt", {"*picture7*name*   #", "*picture8*widthinpixels*10#", "*picture9*name*x.bmp#",
                                "*shape10*form*square#"});
  Write("allbacktexts.txt", {"*text4*string1*#", "*text5*string2*only#", "*text60*string1*far#"});
  Write("alltextwindows.txt", {"*textwindow10*rightanswer*ten#"});
  Open();
  EXPECT_EQ(Caption("picture7"), nullptr);
  EXPECT_EQ(Caption("picture8"), nullptr);
  ASSERT_NE(Caption("picture9"), nullptr);
  EXPECT_EQ(Text("picture9_name"), "x.bmp");
  ASSERT_NE(Caption("text4"), nullptr);
  EXPECT_EQ(Caption("text4")->Hint(), kCopy);
  EXPECT_EQ(Caption("text5"), nullptr);
  ASSERT_NE(Caption("text60"), nullptr);
  EXPECT_GT(Caption("text60")->Top(), Caption("text4")->Top());
  // The number is matched whole: textwindow10 must not pass for textwindow1, nor shape10 for
  // shape1.
  EXPECT_EQ(Caption("textwindow1"), nullptr);
  ASSERT_NE(Caption("textwindow10"), nullptr);
  EXPECT_EQ(Caption("textwindow10")->Hint(), std::string("ten") + kCopy);
  EXPECT_EQ(Caption("shape1"), nullptr);
  EXPECT_NE(Caption("shape10"), nullptr);
}

// On the victory screen the pictures file also supplies the buttons and shapes, and the texts file
// the lists. The main screen's picture1 must vanish. Text windows map to nosuchfile, so
// textwindow1 gets no row, and the last check sees that looking there does not create the file.
TEST_F(Formular, UraScreenRowsComeFromItsOwnFiles) {
  Write("allbackpictures.txt", {"*picture1*name*main.bmp#"});
  Write("victorypictures.txt", {"*picture2*name*v.bmp#", "*button30*name*b30.bmp#", "*shape1*form*circle#"});
  Write("victorytexts.txt", {"*text26*string1*late#", "*list1*string1*l#"});
  Write("alltextwindows.txt", {"*textwindow1*rightanswer*a#"});
  Open();
  form2->ButtonScreenClick(form2->ButtonScreen);
  EXPECT_EQ(form2->ButtonScreen->Caption(), designer::kEditingVictory);
  EXPECT_EQ(Caption("picture1"), nullptr);
  EXPECT_NE(Caption("picture2"), nullptr);
  EXPECT_NE(Caption("button30"), nullptr);
  EXPECT_NE(Caption("shape1"), nullptr);
  EXPECT_NE(Caption("text26"), nullptr);
  EXPECT_NE(Caption("list1"), nullptr);
  EXPECT_EQ(Caption("textwindow1"), nullptr);
  EXPECT_FALSE(Exists("nosuchfile"));
}

TEST_F(Formular, ScreenButtonCyclesAndASwitchDropsUnsavedEdits) {
  Write("allbackpictures.txt", {"*picture1*name*p.bmp#", "*picture1*widthinpixels*100#"});
  Open();
  const std::string before = Read("allbackpictures.txt");
  Cell("picture1_width")->SetText("555");
  form2->HorzScrollBar().SetPosition(400);
  // The author drops the edit when asked, at the first switch only.
  int asked = 0;
  vcl::SetModalResponder([&](const vcl::ModalRecord& r) {
    if (r.form) r.form->Close();
    if (r.answer) {
      ++asked;
      *r.answer = 1;  // "DISCARD"
    }
  });
  const std::vector<std::string> expected = {designer::kEditingVictory, designer::kEditingLost,
                                             designer::kEditingMain};
  for (const std::string& caption : expected) {
    form2->ButtonScreenClick(form2->ButtonScreen);
    EXPECT_EQ(form2->ButtonScreen->Caption(), caption);
  }
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Text("picture1_width"), "100");
  EXPECT_EQ(Read("allbackpictures.txt"), before);
  EXPECT_EQ(form2->HorzScrollBar().Position(), 0);
  EXPECT_FALSE(form1->VideoWindow1().Visible());
}

TEST_F(Formular, YesNoAndFigureCells) {
  Write("allbackpictures.txt", {"*picture1*name*p.bmp#", "*shape1*form*circle#"});
  Open();
  vcl::TEdit* flag = Cell("picture1_visible");
  // Only "no", in either case, turns into yes; anything else becomes no, the empty cell included.
  // The blank in " no" makes it a different word, so it gives no again.
  const std::pair<const char*, const char*> flags[] = {{"no", "yes"}, {"NO", "yes"}, {"yes", "no"}, {"", "no"},
                                                       {" no", "no"}};
  for (const auto& [from, to] : flags) {
    flag->SetText(from);
    DoubleClick(flag);
    EXPECT_EQ(flag->Text(), to) << from;
  }
  vcl::TEdit* figure = Cell("shape1_form");
  // The figures go round in a ring: circle, square, ellipse, rectangle, roundrect, roundsquare and
  // back to circle. Case does not matter, roundrectangle counts as roundrect, and an unknown or
  // empty value starts the ring at circle.
  const std::pair<const char*, const char*> figures[] = {
      {"Circle", "square"},           {"square", "ellipse"},   {"ellipse", "rectangle"},
      {"rectangle", "roundrect"},     {"roundrect", "roundsquare"}, {"roundrectangle", "roundsquare"},
      {"roundsquare", "circle"},      {"triangle", "circle"},  {"", "circle"}};
  for (const auto& [from, to] : figures) {
    figure->SetText(from);
    DoubleClick(figure);
    EXPECT_EQ(figure->Text(), to) << from;
  }
}

// Odd double clicks leave the text alone and even ones write center, whatever was typed between
// them: the third keeps the 7, the fourth replaces it. Four clicks on each cell leave the count
// even, so the next cell starts in step even if both shared one count.
TEST_F(Formular, TopAndLeftCellsWriteCenterOnEverySecondDoubleClick) {
  Write("allbackpictures.txt", {"*picture1*name*p.bmp#", "*picture1*topinpixels*40#"});
  Open();
  for (const char* name : {"picture1_top", "picture1_left"}) {
    vcl::TEdit* cell = Cell(name);
    const std::string start = cell->Text();
    DoubleClick(cell);
    EXPECT_EQ(cell->Text(), start) << name;
    DoubleClick(cell);
    EXPECT_EQ(cell->Text(), "center") << name;
    cell->SetText("7");
    DoubleClick(cell);
    EXPECT_EQ(cell->Text(), "7") << name;
    DoubleClick(cell);
    EXPECT_EQ(cell->Text(), "center") << name;
  }
}

TEST_F(Formular, ColourBoxIsBoundToOneCellUntilARebuild) {
  Write("allbacktexts.txt", {"*text1*string1*one#"});
  Open();
  // This pointer is used until the rebuild further down; after that the cell is looked up by name
  // again, since the rows are made anew.
  vcl::TEdit* back = Cell("text1_color");
  DoubleClick(back);
  EXPECT_TRUE(form2->ColorBox1->Visible());
  EXPECT_TRUE(form2->ButtonColorHide->Visible());
  EXPECT_EQ(form2->ColorBox1->Left(), back->Left());
  EXPECT_EQ(form2->ColorBox1->Top(), back->Top());
  // The HIDE button stands one pixel to the right of the box and three pixels above its top.
  EXPECT_EQ(form2->ButtonColorHide->Left(), back->Left() + form2->ColorBox1->Width() + 1);
  EXPECT_EQ(form2->ButtonColorHide->Top(), back->Top() - 3);
  EXPECT_EQ(form2->ColorBox1->Selected(), vcl::clWhite);
  EXPECT_EQ(form2->ColorCell(), back);

  // Picks a colour as a user would. The search starts at 1 because entry 0 is the custom one,
  // which opens the colour dialog instead of giving a colour. FAIL leaves just the lambda, so the
  // test carries on after a colour that is not found.
  auto pick = [&](vcl::TColor colour) {
    for (int i = 1; i < form2->ColorBox1->Count(); ++i)
      if (form2->ColorBox1->Colors(i) == colour) {
        form2->ColorBox1->UserPicked(i);
        return;
      }
    FAIL() << "no such colour in the box";
  };
  pick(vcl::clYellow);
  EXPECT_EQ(back->Text(), "clYellow");
  EXPECT_EQ(back->Color(), vcl::clYellow);
  EXPECT_FALSE(form2->ColorBox1->Visible());
  EXPECT_FALSE(form2->ButtonColorHide->Visible());

  vcl::TEdit* letters = Cell("text1_fontcolor");
  DoubleClick(letters);
  pick(vcl::clRed);
  EXPECT_EQ(letters->Font().Color(), vcl::clRed);
  EXPECT_EQ(letters->Color(), vcl::clWhite);

  // A colour without a name, from the colour dialog of the custom entry.
  DoubleClick(back);
  // Replaces the fixture's responder for the rest of the test. It accepts a colour dialog with a
  // value that has no name, which the cell then has to show in hexadecimal.
  vcl::SetModalResponder([](const vcl::ModalRecord& r) {
    if (auto* d = dynamic_cast<vcl::TColorDialog*>(r.dialog)) {
      d->SetColor(0x00123456);
      d->Accept();
    }
  });
  form2->ColorBox1->UserPicked(0);
  EXPECT_EQ(back->Text(), "$00123456");
  EXPECT_EQ(back->Color(), 0x00123456);

  // HIDE keeps the text; a rebuild unbinds the box.
  DoubleClick(back);
  form2->ButtonColorHideClick(form2->ButtonColorHide);
  EXPECT_FALSE(form2->ColorBox1->Visible());
  EXPECT_EQ(back->Text(), "$00123456");
  // Binds the box to a cell right before the rebuild. Picking clLime afterwards must reach no
  // cell, and text1_color shows clWhite because the earlier edits were never stored.
  DoubleClick(Cell("text1_color"));
  form2->RebuildRows();
  EXPECT_EQ(form2->ColorCell(), nullptr);
  pick(vcl::clLime);
  EXPECT_EQ(Text("text1_color"), "clWhite");
  EXPECT_FALSE(form2->ColorBox1->Visible());
}

TEST_F(Formular, AColourCellThatHoldsNoColourOpensNoBox) {
  Write("allbacktexts.txt", {"*text1*string1*one#"});
  Open();
  vcl::TEdit* back = Cell("text1_color");
  back->SetText("nonsense");
  // Drops what was recorded before, so that the single message counted below is the one from the
  // double click.
  vcl::ClearModalHistory();
  DoubleClick(back);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_FALSE(form2->ColorBox1->Visible());
  EXPECT_EQ(form2->ColorCell(), nullptr);
}

// The font dialog keeps its last font instead of taking the cell's. After Liberation Serif was
// accepted, the second opening starts with it although the cell now says Arial. As the second
// dialog is not accepted, the cell keeps its text.
TEST_F(Formular, FontCellTakesTheChosenFontAndTheDialogKeepsIt) {
  Write("allbacktexts.txt", {"*text1*string1*one#", "*text1font*Courier#"});
  Open();
  vcl::TEdit* font = Cell("text1_font");
  EXPECT_EQ(font->Text(), "Courier");
  std::string startedWith;
  vcl::SetModalResponder([&](const vcl::ModalRecord& r) {
    auto* d = dynamic_cast<vcl::TFontDialog*>(r.dialog);
    if (!d) return;
    startedWith = d->Font().Name();
    d->Font().SetName("Liberation Serif");
    d->Accept();
  });
  DoubleClick(font);
  EXPECT_EQ(font->Text(), "Liberation Serif");
  vcl::SetModalResponder([&](const vcl::ModalRecord& r) {
    if (auto* d = dynamic_cast<vcl::TFontDialog*>(r.dialog)) startedWith = d->Font().Name();  // cancelled
  });
  font->SetText("Arial");
  DoubleClick(font);
  EXPECT_EQ(font->Text(), "Arial");
  EXPECT_EQ(startedWith, "Liberation Serif");
}

TEST_F(Formular, ClicksMoveTheHighlightBarAndOpenTheCompanions) {
  Write("allbacktexts.txt", {"*text1*string1*one#"});
  Open();
  vcl::TLabel* caption = Caption("text1");
  // A press and a release together make the click that moves the bar.
  caption->HandleMouseDown(vcl::TMouseButton::mbLeft, 0, 1, 1);
  caption->HandleMouseUp(vcl::TMouseButton::mbLeft, 0, 1, 1);
  EXPECT_EQ(form2->Shape1->Top(), caption->Top());
  form2->EditAllAllClick(Cell("fon_color"));
  EXPECT_EQ(form2->Shape1->Top(), 50);

  DoubleClick(caption);
  EXPECT_EQ(form3->Label1->Caption(), "text1");
  EXPECT_TRUE(form3->Visible());
  // Background rows open no delete/copy dialog.
  form3->Hide();
  DoubleClick(Caption("fon"));
  EXPECT_FALSE(form3->Visible());

  auto* sp = dynamic_cast<vcl::TButton*>(form2->FindComponent("text1_SpButton"));
  // Moves the bar off text1's row first, otherwise the check could not tell whether SpButtonClick
  // had moved it.
  form2->Shape1->SetTop(50);
  form2->SpButtonClick(sp);
  EXPECT_EQ(form2->Shape1->Top(), caption->Top());
  EXPECT_EQ(form4->Label1->Caption(), "text1");
  EXPECT_TRUE(form4->Visible());

  // Closing the fill-in form closes its companions.
  form2->Close();
  EXPECT_FALSE(form2->Visible());
  EXPECT_FALSE(form3->Visible());
  EXPECT_FALSE(form4->Visible());
}

// With the whole text selected, typing replaces the old name at once. For long name.bmp the
// selection runs from 0 over 13 characters, blank included.
TEST_F(Formular, FileNameCellSelectsItsWholeText) {
  Write("allbackpictures.txt", {"*picture1*name*long name.bmp#"});
  Open();
  vcl::TEdit* name = Cell("picture1_name");
  DoubleClick(name);
  EXPECT_EQ(name->SelStart(), 0);
  EXPECT_EQ(name->SelLength(), static_cast<int>(name->Text().size()));
}

// The form is never opened here, so the menu must already be complete when the form has been
// constructed. MenuItem1 has to be the fourth entry, button.
TEST_F(Formular, TheMenuHasItsSixEntries) {
  ASSERT_EQ(form2->Menu(), form2->MainMenu1);
  vcl::TMenuItem& root = form2->MainMenu1->Items();
  ASSERT_EQ(root.Count(), 1);
  EXPECT_EQ(root.Items(0)->Caption(), "TO ADD A NEW OBJECT CHOOSE OBJECT TYPE");
  std::vector<std::string> entries;
  for (int i = 0; i < root.Items(0)->Count(); ++i) entries.push_back(root.Items(0)->Items(i)->Caption());
  EXPECT_EQ(entries, (std::vector<std::string>{"text", "textwindow", "picture", "button", "list", "shape"}));
  EXPECT_EQ(root.Items(0)->Items(3), form2->MenuItem1);
}

}  // namespace

namespace {

// Twenty pictures make the form scroll down: the last of the 30 rows has its top at 50 + 29 * 30 =
// 920, far below a height of 360. A rebuild sends the sideways position back to 0 but keeps the
// downward one, so the user stays at the row being edited.
TEST_F(Formular, RebuiltRowsReadTheFilesAgainAndScrollBackToTheFirstColumn) {
  std::vector<std::string> lines;
  for (int n = 1; n <= 20; ++n) lines.push_back("*picture" + std::to_string(n) + "*name*p.bmp#");
  Write("allbackpictures.txt", lines);
  Open();
  ASSERT_TRUE(form2->VertScrollBar().IsScrollBarVisible());
  form2->HorzScrollBar().SetPosition(300);
  form2->VertScrollBar().SetPosition(200);
  // A value typed into the file by hand shows at the next build of the rows.
  lines.push_back("*picture20*widthinpixels*64#");
  Write("allbackpictures.txt", lines);
  form2->RebuildRows();
  EXPECT_EQ(Text("picture20_width"), "64");
  EXPECT_EQ(form2->HorzScrollBar().Position(), 0);
  EXPECT_EQ(form2->VertScrollBar().Position(), 200);
  EXPECT_EQ(form2->RowEditCount - 1, static_cast<int>(form2->RowEdits.size()));
  // Ten rows are there whatever the files hold: fon, bigfon, sound, videoscreen, two frames and
  // four corners.
  EXPECT_EQ(static_cast<int>(form2->RowLabels.size()), 10 + 20);
}

// The sample picture1 in allobjectstocopy.txt is copied under a new number, and as picture1 is
// taken it becomes picture2. The menu click changes just the file; the row appears when
// Button1Click builds the rows again.
TEST_F(Formular, TheAddMenuAddsFromTheTemplateAndTheRowComesWithTheNextBuild) {
  Write("allbackpictures.txt", {"*picture1*name*p.bmp#"});
  Write("allobjectstocopy.txt", {"*picture1*name*new.bmp#", "*picture1*widthinpixels*40#"});
  Open();
  // This is the menu entry, a member of the form that has the same name as the object it adds. The
  // object's caption is looked up as picture2_xxx, so the two do not collide.
  form2->picture2->Click();
  EXPECT_NE(Read("allbackpictures.txt").find("*picture2*name*new.bmp#"), std::string::npos);
  EXPECT_EQ(Caption("picture2"), nullptr);
  form2->Button1Click(form2->Button1);
  ASSERT_NE(Caption("picture2"), nullptr);
  EXPECT_EQ(Text("picture2_width"), "40");
}

}  // namespace

namespace {

// Follows edits all the way: from the cells into the file, then from the file into both the rows
// and the design screen. A flag that is neither yes nor no, here maybe, is stored as yes, and its
// cell shows yes after the rebuild.
TEST_F(Formular, RenewStoresTheEditedCellsAndRebuildsTheDesignScreenAndTheRows) {
  Write("allbackpictures.txt", {"*picture1*name*p.bmp#", "*picture1*widthinpixels*100#"});
  // The design screen is built for real here, so the picture's file has to exist. The image is 10
  // pixels wide, which shows that the 120 checked at the end comes from the cell and not from the
  // image.
  QImage picture(10, 10, QImage::Format_RGB32);
  picture.fill(Qt::red);
  picture.save(QString::fromStdString(task + "p.bmp"));
  Open();
  Cell("picture1_width")->SetText("120");
  Cell("picture1_visible")->SetText("maybe");
  Cell("fon_color")->SetText("clRed");
  // Sets the state that must be found again after the click.
  designer::DesignState = designer::kInGame;
  form2->Button1Click(form2->Button1);
  const std::string file = Read("allbackpictures.txt");
  EXPECT_NE(file.find("*picture1*widthinpixels*120#"), std::string::npos);
  EXPECT_NE(file.find("*picture1visible*yes#"), std::string::npos);
  EXPECT_NE(file.find("*screencolor*clRed#"), std::string::npos);
  // The rows are built again from what was stored; the design screen too.
  EXPECT_EQ(Text("picture1_width"), "120");
  EXPECT_EQ(Text("picture1_visible"), "yes");
  EXPECT_EQ(Cell("fon_color")->Color(), vcl::clRed);
  EXPECT_EQ(designer::DesignState, designer::kInGame);
  // Looked up after the click, since the design screen's objects are built again by it.
  auto* shown = dynamic_cast<vcl::TControl*>(form1->FindComponent("picture1"));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Width(), 120);
}

}  // namespace
