// The fill-in form's property rows: a caption per object, a special button
// for the objects with lines of their own, and a cell per property, each cell
// showing its value as the edited screen's description file holds it.
#include <exception>

#include "designer/tarnwick_formular.h"
#include "designer/tarnwick_main.h"
#include "designer/tarnwick_template.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"
#include "screen/File_functions.h"
#include "screen/Stroki_functions.h"
#include "screen/description.h"
#include "screen/measures.h"

namespace designer {

namespace {

constexpr const char* kCopyOrDelete = "...   double click to copy or delete";

std::string UpperLatin(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

int ClientWidthOfDesignScreen() { return Form1 ? Form1->ClientWidth() : 0; }

}  // namespace

std::string TForm2::FileOf(const char* mainScreenName) const {
  return MapFileToScreen((Form1 ? Form1->TaskFolder : std::string()) + mainScreenName);
}

// ---- the three controls -------------------------------------------------------------

vcl::TLabel* TForm2::MakeRowCaption(const std::string& obj, vcl::TColor colour, bool numbered) {
  RowLabels.resize(static_cast<std::size_t>(RowLabelCount));
  auto* label = new vcl::TLabel(this);
  label->SetParent(this);
  RowLabels[static_cast<std::size_t>(RowLabelCount - 1)] = label;
  label->Font().SetColor(colour);
  label->Font().SetStyle(vcl::fsBold);
  label->SetLeft(3);
  label->SetTop(30 * (RowLabelCount - 1) + 50);
  label->SetName(obj + "_xxx");
  label->SetCaption(obj);
  label->SetShowHint(true);
  if (numbered) label->OnDblClick = [this](vcl::TObject* s) { LabelDblClick(s); };
  label->OnClick = [this](vcl::TObject* s) { EditAllAllClick(s); };
  label->SetTransparent(true);
  ++RowLabelCount;
  return label;
}

vcl::TButton* TForm2::MakeSpButton(const std::string& obj, const std::string& caption, const std::string& hint) {
  RowButtons.resize(static_cast<std::size_t>(RowButtonCount));
  auto* button = new vcl::TButton(this);
  button->SetParent(this);
  RowButtons[static_cast<std::size_t>(RowButtonCount - 1)] = button;
  vcl::TLabel* caption_ = RowLabels[static_cast<std::size_t>(RowLabelCount - 2)];
  button->Font().SetColor(caption_->Font().Color());
  button->Font().SetStyle(vcl::fsBold);
  button->SetBounds(FillInFormSize.Width / 13, caption_->Top(), 24, button->Height());
  button->SetName(obj + "_SpButton");
  button->SetCaption(caption);
  button->SetHint(hint);
  button->SetShowHint(true);
  button->OnClick = [this](vcl::TObject* s) { SpButtonClick(s); };
  ++RowButtonCount;
  return button;
}

vcl::TEdit* TForm2::MakeCell(const std::string& name, int column, int width, vcl::TColor background,
                             const std::string& hint, DblClick dbl) {
  RowEdits.resize(static_cast<std::size_t>(RowEditCount));
  auto* cell = new vcl::TEdit(this);
  cell->SetParent(this);
  RowEdits[static_cast<std::size_t>(RowEditCount - 1)] = cell;
  cell->SetName(name);
  cell->SetText("");
  cell->Font().SetColor(vcl::clBlack);
  cell->Font().SetStyle(vcl::fsBold);
  cell->SetColor(background);
  cell->SetBounds(Column(column), RowLabels[static_cast<std::size_t>(RowLabelCount - 2)]->Top(), width,
                  cell->Height());
  cell->SetShowHint(true);
  cell->SetHint(hint);
  cell->OnClick = [this](vcl::TObject* s) { EditAllAllClick(s); };
  switch (dbl) {
    case DblClick::None: break;
    case DblClick::Colour: cell->OnDblClick = [this](vcl::TObject* s) { EditColorDblClick(s); }; break;
    case DblClick::YesNo: cell->OnDblClick = [this](vcl::TObject* s) { EditYesNoDblClick(s); }; break;
    case DblClick::Font: cell->OnDblClick = [this](vcl::TObject* s) { EditDblFONTClick(s); }; break;
    case DblClick::Figure: cell->OnDblClick = [this](vcl::TObject* s) { EditFigureDblClick(s); }; break;
    case DblClick::Position: cell->OnDblClick = [this](vcl::TObject* s) { EditPosition1DblClick(s); }; break;
    case DblClick::FileName: cell->OnDblClick = [this](vcl::TObject* s) { EditFilenameDblClick(s); }; break;
  }
  return cell;
}

// ---- the values ---------------------------------------------------------------------

void TForm2::ShowMeasure(vcl::TEdit& cell, const std::string& file, const std::string& division,
                         const std::string& pixels, bool centre) {
  screen::MeasureReader reader(screen::KeyCase::IgnoreCase);
  std::string text;
  // The division's value only decides whether the division form counts; it
  // is taken against the client width for every measure.
  if (reader.ReadInDivision(file, division, ClientWidthOfDesignScreen()) >= 1) {
    text = DivisionText(file, division);
  } else if (reader.ReadInPixels(file, pixels) >= 1) {
    text = RawValue(file, pixels);
  }
  // The centre form reads as 0 above, so it replaces any pixel value.
  if (centre && reader.Centre()) text = "center";
  cell.SetText(text);
}

void TForm2::ShowFontSize(vcl::TEdit& cell, const std::string& file, const std::string& key) {
  cell.SetText(DivisionText(file, key));
}

void TForm2::ShowColour(vcl::TEdit& cell, const std::string& file, const std::string& key,
                        const std::string& fallback, Paint paint) {
  std::string text = RawValue(file, key);
  if (text.empty()) text = fallback;
  cell.SetText(text);
  try {
    const vcl::TColor colour = vcl::StringToColor(text);
    if (paint == Paint::Letters) cell.Font().SetColor(colour);
    else cell.SetColor(colour);
  } catch (const vcl::EConvertError& error) {
    // A colour that cannot be converted is shown as the error it is; the
    // cell keeps the stored text on white and counts like any other, so that
    // the author can mend it here and "Renew" stores the correction.
    vcl::Application->HandleException(this, error);
    cell.SetColor(vcl::clWhite);
  }
}

void TForm2::ShowRaw(vcl::TEdit& cell, const std::string& file, const std::string& key) {
  cell.SetText(RawValue(file, key));
}

// ---- the background rows ------------------------------------------------------------

void TForm2::BuildFonRow() {
  const std::string file = FileOf("allbackpictures.txt");
  if (!vcl::FileExists(file)) WriteBackgroundTemplate(file);
  const int w = FillInFormSize.Width;
  vcl::TLabel* caption = MakeRowCaption("fon", vcl::clOlive, false);

  vcl::TEdit* color = MakeCell("fon_color", 4, w / 20, vcl::clWhite, "SCREEN COLOR: double click", DblClick::Colour);
  std::string text = RawValue(file, "*screencolor*");
  if (text.empty()) text = "clBtnFace";
  color->SetText(text);
  try {
    color->SetColor(vcl::StringToColor(text));
  } catch (const vcl::EConvertError&) {
    color->SetColor(vcl::clWhite);
    color->SetText("clWhite");
  } catch (const std::exception&) {
    color->SetColor(vcl::clWhite);
  }
  CountCell();

  vcl::TEdit* name = MakeCell("fon_name", 11, w / 18, vcl::clWhite, "FILE", DblClick::FileName);
  ShowRaw(*name, file, "*fon*name*");
  CountCell();
  caption->SetHint("BACKGROUND " + RawValue(file, "*fon*name*"));
}

void TForm2::BuildBigFonRow() {
  const std::string file = FileOf("allbackpictures.txt");
  const int w = FillInFormSize.Width;
  vcl::TLabel* caption = MakeRowCaption("bigfon", vcl::clOlive, false);
  vcl::TEdit* name = MakeCell("bigfon_name", 11, w / 18, vcl::clWhite, "FILE", DblClick::FileName);
  ShowRaw(*name, file, "*bigfon*name*");
  CountCell();
  caption->SetHint("BIG BACKGROUND PICTURE " + RawValue(file, "*bigfon*name*"));
  vcl::TEdit* square =
      MakeCell("bigfon_squarename", 15, w / 18, vcl::clWhite, "FILE for square screen", DblClick::None);
  ShowRaw(*square, file, "*bigfon*squarename*");
  CountCell();
  vcl::TEdit* longName = MakeCell("bigfon_longname", 16, w / 18, vcl::clWhite, "FILE for long  screen", DblClick::None);
  ShowRaw(*longName, file, "*bigfon*longname*");
  CountCell();
}

void TForm2::BuildSoundVideoRows() {
  const std::string file = FileOf("allbackpictures.txt");
  const int w = FillInFormSize.Width;
  vcl::TLabel* sound = MakeRowCaption("sound", vcl::clBlack, false);
  vcl::TEdit* soundCell = MakeCell("sound_sound", 11, w / 18, vcl::clWhite, "FILE: *.wav", DblClick::FileName);
  ShowRaw(*soundCell, file, "*sound*");
  CountCell();
  sound->SetHint("AUDIO " + RawValue(file, "*sound*"));

  vcl::TLabel* video = MakeRowCaption("videoscreen", vcl::clBlack, false);
  vcl::TEdit* videoCell =
      MakeCell("videoscreen_video", 11, w / 18, vcl::clWhite, "FILE: *.avi, mpg,..", DblClick::FileName);
  ShowRaw(*videoCell, file, "*video*");
  CountCell();
  video->SetHint("VIDEO " + RawValue(file, "*video*"));
  MeasureCell("videoscreen", file, "width", false);
  MeasureCell("videoscreen", file, "height", false);
  MeasureCell("videoscreen", file, "top", true);
  MeasureCell("videoscreen", file, "left", true);
  vcl::TEdit* visible = MakeCell("videoscreen_visible", 10, w / 25, vcl::clWhite, "VISIBLE", DblClick::YesNo);
  ShowRaw(*visible, file, "*videoscreenvisible*");
  CountCell();
  vcl::TEdit* replay = MakeCell("videoscreen_replay", 17, w / 25, vcl::clWhite, "REPLAY on CLICK", DblClick::YesNo);
  ShowRaw(*replay, file, "*videoscreenreplay*");
  CountCell();
}

void TForm2::BuildFrameRows() {
  const std::string file = FileOf("allbackpictures.txt");
  const int w = FillInFormSize.Width;
  vcl::TLabel* horiz = MakeRowCaption("framehoriz", vcl::clBlack, false);
  horiz->SetHint("HORIZONTAL FRAME");
  vcl::TEdit* hname = MakeCell("framehoriz_name", 11, w / 18, vcl::clWhite, "image file name", DblClick::FileName);
  ShowRaw(*hname, file, "*framehoriz*name*");
  CountCell();
  horiz->SetHint(horiz->Hint() + "   " + RawValue(file, "*framehoriz*name*"));
  vcl::TEdit* height = MakeCell("framehoriz_height", 1, w / 25, vcl::clSilver, "HORIZONTAL HEIGHT", DblClick::None);
  ShowMeasure(*height, file, "*framehoriz*heightindivision*", "*framehoriz*heightinpixels*", false);
  CountCell();
  vcl::TEdit* transparent = MakeCell("frame_transparent", 9, w / 25, vcl::clWhite, "TRANSPARENT", DblClick::YesNo);
  ShowRaw(*transparent, file, "*frametransparent*");
  CountCell();

  vcl::TLabel* vert = MakeRowCaption("framevert", vcl::clBlack, false);
  vcl::TEdit* vname = MakeCell("framevert_name", 11, w / 18, vcl::clWhite, "image file name", DblClick::FileName);
  ShowRaw(*vname, file, "*framevert*name*");
  CountCell();
  vert->SetHint(std::string("VERTICAL FRAME") + "   " + RawValue(file, "*framevert*name*"));
  vcl::TEdit* width = MakeCell("framevert_width", 0, w / 25, vcl::clWhite, "VERTICAL WIDTH", DblClick::None);
  ShowMeasure(*width, file, "*framevert*widthindivision*", "*framevert*widthinpixels*", false);
  CountCell();
}

void TForm2::BuildCornerRows() {
  const std::string file = FileOf("allbackpictures.txt");
  const int w = FillInFormSize.Width;
  struct Corner {
    const char* obj;
    const char* text;
  };
  static constexpr Corner kCorners[] = {{"upleftcorner", "UPPER LEFT CORNER"},
                                        {"uprightcorner", "UPPER RIGHT CORNER"},
                                        {"bottomleftcorner", "BOTTOM LEFT CORNER"},
                                        {"bottomrightcorner", "BOTTOM RIGHT CORNER"}};
  bool first = true;
  for (const Corner& corner : kCorners) {
    const std::string obj = corner.obj;
    vcl::TLabel* caption = MakeRowCaption(obj, vcl::clBlack, false);
    vcl::TEdit* name = MakeCell(obj + "_name", 11, w / 18, vcl::clWhite, "image file name", DblClick::FileName);
    ShowRaw(*name, file, "*" + obj + "*name*");
    CountCell();
    caption->SetHint(std::string(corner.text) + "   " + RawValue(file, "*" + obj + "*name*"));
    if (!first) continue;
    first = false;
    vcl::TEdit* height =
        MakeCell("corner_height", 1, w / 25, vcl::clSilver, "HEIGHT of SCREEN CORNERS", DblClick::None);
    ShowMeasure(*height, file, "*corner*heightindivision*", "*corner*heightinpixels*", false);
    CountCell();
    vcl::TEdit* transparent = MakeCell("corner_transparent", 9, w / 25, vcl::clWhite, "TRANSPARENT", DblClick::YesNo);
    ShowRaw(*transparent, file, "*cornertransparent*");
    CountCell();
  }
}

// ---- the cells of the object rows ---------------------------------------------------

void TForm2::MeasureCell(const std::string& obj, const std::string& file, const std::string& m,
                         bool positionDblClick) {
  const int w = FillInFormSize.Width;
  struct MeasureColumn {
    const char* word;
    int column;
    vcl::TColor background;
    const char* hint;
  };
  static constexpr MeasureColumn kColumns[] = {{"width", 0, vcl::clWhite, "WIDTH"},
                                               {"height", 1, vcl::clSilver, "HEIGHT"},
                                               {"top", 2, vcl::clWhite, "TOP"},
                                               {"left", 3, vcl::clSilver, "LEFT"}};
  for (const MeasureColumn& column : kColumns) {
    if (m != column.word) continue;
    const bool place = m == "top" || m == "left";
    vcl::TEdit* cell = MakeCell(obj + "_" + m, column.column, w / 25, column.background, column.hint,
                                positionDblClick ? DblClick::Position : DblClick::None);
    ShowMeasure(*cell, file, "*" + obj + "*" + m + "indivision*", "*" + obj + "*" + m + "inpixels*", place);
    CountCell();
  }
}

void TForm2::FlagCell(const std::string& obj, const std::string& file, const std::string& word, int column,
                      const std::string& hint) {
  vcl::TEdit* cell = MakeCell(obj + "_" + word, column, FillInFormSize.Width / 25, vcl::clWhite, hint, DblClick::YesNo);
  ShowRaw(*cell, file, "*" + obj + word + "*");
  CountCell();
}

// ---- the object rows ----------------------------------------------------------------

// The back colour, font, font colour and font size cells of a text block, a
// list and a text window, in that order.
void TForm2::FontCells(const std::string& obj, const std::string& file) {
  const int w = FillInFormSize.Width;
  vcl::TEdit* color = MakeCell(obj + "_color", 4, w / 20, vcl::clWhite, "BACK COLOR: double click", DblClick::Colour);
  ShowColour(*color, file, "*" + obj + "color*", "clWhite", Paint::Background);
  CountCell();
  vcl::TEdit* font = MakeCell(obj + "_font", 5, w / 17, vcl::clSilver, "FONT", DblClick::Font);
  ShowRaw(*font, file, "*" + obj + "font*");
  CountCell();
  vcl::TEdit* fontColor =
      MakeCell(obj + "_fontcolor", 6, w / 20, vcl::clWhite, "FONT COLOR: double click", DblClick::Colour);
  ShowColour(*fontColor, file, "*" + obj + "fontcolor*", "clBlack", Paint::Letters);
  CountCell();
  vcl::TEdit* fontSize = MakeCell(obj + "_fontsize", 7, w / 25, vcl::clWhite, "FONT SIZE", DblClick::None);
  ShowFontSize(*fontSize, file, "*" + obj + "*fontsize*");
  CountCell();
}

void TForm2::BuildPictureRows() {
  const int w = FillInFormSize.Width;
  for (int n = 1; n <= 50; ++n) {
    const std::string obj = "picture" + std::to_string(n);
    const std::string file = FileOf("allbackpictures.txt");
    if (!vcl::FileExists(file)) continue;
    if (screen::ReadValue(file, "*" + obj + "*name*", screen::KeyCase::IgnoreCase).empty()) continue;
    vcl::TLabel* caption = MakeRowCaption(obj, vcl::clRed, true);
    MeasureCell(obj, file, "width", false);
    MeasureCell(obj, file, "height", false);
    MeasureCell(obj, file, "top", true);
    MeasureCell(obj, file, "left", true);
    FlagCell(obj, file, "visible", 10, "VISIBLE");
    FlagCell(obj, file, "transparent", 9, "TRANSPARENT");
    vcl::TEdit* name = MakeCell(obj + "_name", 11, w / 18, vcl::clWhite, "FILE", DblClick::FileName);
    ShowRaw(*name, file, "*" + obj + "*name*");
    CountCell();
    caption->SetHint(RawValue(file, "*" + obj + "*name*") + kCopyOrDelete);
  }
}

void TForm2::BuildTextRows() {
  for (int n = 1; n <= 100; ++n) {
    const std::string obj = "text" + std::to_string(n);
    const std::string file = FileOf("allbacktexts.txt");
    if (!vcl::FileExists(file)) {
      vcl::WriteAllLines(file, {});
      continue;
    }
    if (!screen::Present(file, "*" + obj + "*string1*")) continue;
    vcl::TLabel* caption = MakeRowCaption(obj, vcl::clBlue, true);
    caption->SetHint(RawValue(file, "*" + obj + "*string1*") + kCopyOrDelete);
    MakeSpButton(obj, " T ", "enter TEXT here");
    MeasureCell(obj, file, "width", false);
    MeasureCell(obj, file, "top", false);  // a text block's top is never centred by a double click
    MeasureCell(obj, file, "left", true);
    FlagCell(obj, file, "visible", 10, "VISIBLE");
    FlagCell(obj, file, "transparent", 9, "TRANSPARENT");
    FlagCell(obj, file, "bold", 8, "BOLD");
    FontCells(obj, file);
  }
}

void TForm2::BuildListRows() {
  for (int n = 1; n <= 10; ++n) {
    const std::string obj = "list" + std::to_string(n);
    const std::string file = FileOf("allbacktexts.txt");
    if (!vcl::FileExists(file)) continue;
    if (!screen::Present(file, "*" + obj + "*string1*")) continue;
    vcl::TLabel* caption = MakeRowCaption(obj, vcl::clPurple, true);
    caption->SetHint(RawValue(file, "*" + obj + "*string1*") + kCopyOrDelete);
    MakeSpButton(obj, " L ", "enter TEXT here");
    MeasureCell(obj, file, "width", false);
    MeasureCell(obj, file, "height", false);
    MeasureCell(obj, file, "top", true);
    MeasureCell(obj, file, "left", true);
    FlagCell(obj, file, "visible", 10, "VISIBLE");
    FlagCell(obj, file, "bold", 8, "BOLD");
    FontCells(obj, file);
  }
}

void TForm2::BuildTextWindowRows() {
  const int w = FillInFormSize.Width;
  for (int n = 1; n <= 100; ++n) {
    const std::string obj = "textwindow" + std::to_string(n);
    const std::string file = FileOf("alltextwindows.txt");
    if (!vcl::FileExists(file)) continue;
    if (!screen::Present(file, "*" + obj + "*")) continue;
    vcl::TLabel* caption = MakeRowCaption(obj, vcl::clGreen, true);
    caption->SetHint(RawValue(file, "*" + obj + "*rightanswer*") + kCopyOrDelete);
    MakeSpButton(obj, " A ", "correct answers");
    MeasureCell(obj, file, "width", false);
    MeasureCell(obj, file, "top", true);
    MeasureCell(obj, file, "left", true);
    FlagCell(obj, file, "visible", 10, "VISIBLE");
    FlagCell(obj, file, "bold", 8, "BOLD");
    FontCells(obj, file);
    FlagCell(obj, file, "noborder", 13, "NO BORDER");
    vcl::TEdit* text = MakeCell(obj + "_text", 14, w / 17, vcl::clSilver, "INITIAL TEXT", DblClick::None);
    ShowRaw(*text, file, "*" + obj + "*text*");
    CountCell();
  }
}

void TForm2::BuildButtonRows() {
  const int w = FillInFormSize.Width;
  for (int n = 1; n <= 30; ++n) {
    const std::string obj = "button" + std::to_string(n);
    const std::string file = FileOf("allbuttons.txt");
    if (!vcl::FileExists(file)) continue;
    if (screen::ReadValue(file, "*" + obj + "*name*", screen::KeyCase::IgnoreCase).empty()) continue;
    vcl::TLabel* caption = MakeRowCaption(obj, vcl::clFuchsia, true);
    MakeSpButton(obj, " B ", "button actions");
    MeasureCell(obj, file, "width", false);
    MeasureCell(obj, file, "height", false);
    MeasureCell(obj, file, "top", true);
    MeasureCell(obj, file, "left", true);
    FlagCell(obj, file, "visible", 10, "VISIBLE");
    FlagCell(obj, file, "transparent", 9, "TRANSPARENT");
    vcl::TEdit* name = MakeCell(obj + "_name", 11, w / 18, vcl::clWhite, "FILE", DblClick::FileName);
    ShowRaw(*name, file, "*" + obj + "*name*");
    CountCell();
    caption->SetHint(RawValue(file, "*" + obj + "*name*") + kCopyOrDelete);
    vcl::TEdit* pressed = MakeCell(obj + "_pressedname", 12, w / 16, vcl::clWhite, "PRESSED PIC", DblClick::FileName);
    ShowRaw(*pressed, file, "*" + obj + "*pressedname*");
    CountCell();
  }
}

void TForm2::BuildShapeRows() {
  const int w = FillInFormSize.Width;
  for (int n = 1; n <= 30; ++n) {
    const std::string obj = "shape" + std::to_string(n);
    const std::string file = FileOf("allbackpictures.txt");
    if (!vcl::FileExists(file)) continue;
    if (!screen::Present(file, "*" + obj + "*")) continue;
    vcl::TLabel* caption = MakeRowCaption(obj, vcl::clMaroon, true);
    MeasureCell(obj, file, "width", false);
    MeasureCell(obj, file, "height", false);
    MeasureCell(obj, file, "top", true);
    MeasureCell(obj, file, "left", true);
    FlagCell(obj, file, "visible", 10, "VISIBLE");
    vcl::TEdit* form =
        MakeCell(obj + "_form", 18, w / 18, vcl::clWhite, "FIGURE: double click to choose", DblClick::Figure);
    ShowRaw(*form, file, "*" + obj + "*form*");
    CountCell();
    caption->SetHint("figure " + UpperLatin(RawValue(file, "*" + obj + "*form*")) + kCopyOrDelete);
    vcl::TEdit* color = MakeCell(obj + "_color", 4, w / 20, vcl::clWhite, "COLOR: double click", DblClick::Colour);
    ShowColour(*color, file, "*" + obj + "color*", "clGreen", Paint::Background);
    CountCell();
    vcl::TEdit* pen = MakeCell(obj + "_pencolor", 6, w / 20, vcl::clWhite, "PEN COLOR: double click", DblClick::Colour);
    ShowColour(*pen, file, "*" + obj + "pencolor*", "clBlack", Paint::Background);
    CountCell();
  }
}

}  // namespace designer
