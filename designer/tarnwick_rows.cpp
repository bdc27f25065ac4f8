#include "designer/tarnwick_rows.h"

#include "designer/tarnwick_editedscreen.h"
#include "designer/tarnwick_template.h"
#include "platform/files.h"
#include "platform/sysutils.h"
#include "screen/Stroki_functions.h"
#include "screen/description.h"
#include "screen/measures.h"

namespace designer {

namespace {

constexpr const char* kCopyOrDelete = "...   double click to copy or delete";

// How a cell's text is read from its description file.
enum class Show {
  Measure,        // the division form, else the pixel value, else empty
  MeasureCentre,  // the same, and "center" for the centre form
  FontSize,       // always the division form
  Colour,         // the raw value or a default, painting the cell
  ScreenColour,   // the same, a colour that is no colour shown as clWhite
  Raw,            // the raw value
};

// One cell of a kind of row. In `name` and the keys "%" stands for the row's
// object word.
struct CellSpec {
  const char* name;
  int column;
  int widthDivisor;  // the cell is the form's width divided by it
  vcl::TColor background;
  const char* hint;
  Show show;
  const char* key;       // a measure's division key
  const char* pixelKey;  // a measure's pixel key
  const char* fallback;  // a colour's default text
  bool letters;          // a colour painted into the letters, not the background
  CellHandler handler;
};

using H = CellHandler;

// A measure of a numbered object or the video window: its keys are made of
// the object word and the measure word `m`, kept in `key`.
CellSpec Measure(const char* name, const char* m, int column, vcl::TColor background, const char* hint, bool centre,
                 H handler) {
  return {name, column, 25, background, hint, centre ? Show::MeasureCentre : Show::Measure, m, nullptr, nullptr,
          false, handler};
}
CellSpec Flag(const char* name, int column, const char* hint, const char* key) {
  return {name, column, 25, vcl::clWhite, hint, Show::Raw, key, nullptr, nullptr, false, H::YesNo};
}
CellSpec File(const char* name, int divisor, const char* hint, const char* key, H handler = H::FileName) {
  return {name, 11, divisor, vcl::clWhite, hint, Show::Raw, key, nullptr, nullptr, false, handler};
}
CellSpec Colour(const char* name, int column, const char* hint, const char* key, const char* fallback, bool letters) {
  return {name, column, 20, vcl::clWhite, hint, Show::Colour, key, nullptr, fallback, letters, H::Colour};
}
CellSpec FixedMeasure(const char* name, int column, vcl::TColor background, const char* hint, const char* division,
                      const char* pixels) {
  return {name, column, 25, background, hint, Show::Measure, division, pixels, nullptr, false, H::None};
}

const CellSpec kWidth = Measure("%_width", "width", 0, vcl::clWhite, "WIDTH", false, H::None);
const CellSpec kHeight = Measure("%_height", "height", 1, vcl::clSilver, "HEIGHT", false, H::None);
const CellSpec kTop = Measure("%_top", "top", 2, vcl::clWhite, "TOP", true, H::Position);
// A text block's top is never centred by a double click.
const CellSpec kTextTop = Measure("%_top", "top", 2, vcl::clWhite, "TOP", true, H::None);
const CellSpec kLeft = Measure("%_left", "left", 3, vcl::clSilver, "LEFT", true, H::Position);
const CellSpec kVisible = Flag("%_visible", 10, "VISIBLE", "*%visible*");
const CellSpec kTransparent = Flag("%_transparent", 9, "TRANSPARENT", "*%transparent*");
const CellSpec kBold = Flag("%_bold", 8, "BOLD", "*%bold*");
const CellSpec kNoBorder = Flag("%_noborder", 13, "NO BORDER", "*%noborder*");
const CellSpec kBackColour = Colour("%_color", 4, "BACK COLOR: double click", "*%color*", "clWhite", false);
const CellSpec kFont = {"%_font", 5, 17, vcl::clSilver, "FONT", Show::Raw, "*%font*", nullptr, nullptr, false, H::Font};
const CellSpec kFontColour = Colour("%_fontcolor", 6, "FONT COLOR: double click", "*%fontcolor*", "clBlack", true);
const CellSpec kFontSize = {"%_fontsize", 7, 25, vcl::clWhite, "FONT SIZE", Show::FontSize, "*%*fontsize*",
                            nullptr, nullptr, false, H::None};
const CellSpec kName = File("%_name", 18, "FILE", "*%*name*");
const CellSpec kCornerName = File("%_name", 18, "image file name", "*%*name*");

// Which numbers of a kind have a row.
enum class Presence {
  Always,   // a background row: always one
  Name,     // the name item's value, blanks trimmed, is not empty
  String1,  // some line holds the string1 key
  AnyLine,  // some line holds "*" object word "*"
};

// What a missing description file gets before the row is tried.
enum class Missing { Nothing, Template, EmptyFile };

// The caption's hint: prefix, the raw value of `key` (upper-cased Latin
// letters when `upper`), suffix; set once `afterCells` cells are made.
struct HintSpec {
  const char* prefix;
  const char* key;
  bool upper;
  const char* suffix;
  std::size_t afterCells;
};

// One kind of row: a background row (highest 0, `word` its object word) or a
// numbered object tried from 1 to `highest`.
struct RowKind {
  const char* word;
  int highest;
  const char* mainFile;
  Missing missing;
  Presence presence;
  vcl::TColor colour;
  const char* buttonCaption;  // nullptr: no special button
  const char* buttonHint;
  HintSpec hint;
  std::vector<CellSpec> cells;
};

const char kPictures[] = "allbackpictures.txt";
const char kTexts[] = "allbacktexts.txt";

// Every row in the order the rows stand.
const std::vector<RowKind>& Kinds() {
  static const std::vector<RowKind> kinds = {
      {"fon", 0, kPictures, Missing::Template, Presence::Always, vcl::clOlive, nullptr, nullptr,
       {"BACKGROUND ", "*fon*name*", false, "", 2},
       {{"fon_color", 4, 20, vcl::clWhite, "SCREEN COLOR: double click", Show::ScreenColour, "*screencolor*", nullptr,
         "clBtnFace", false, H::Colour},
        File("fon_name", 18, "FILE", "*fon*name*")}},
      {"bigfon", 0, kPictures, Missing::Nothing, Presence::Always, vcl::clOlive, nullptr, nullptr,
       {"BIG BACKGROUND PICTURE ", "*bigfon*name*", false, "", 1},
       {File("bigfon_name", 18, "FILE", "*bigfon*name*"),
        {"bigfon_squarename", 15, 18, vcl::clWhite, "FILE for square screen", Show::Raw, "*bigfon*squarename*",
         nullptr, nullptr, false, H::None},
        {"bigfon_longname", 16, 18, vcl::clWhite, "FILE for long  screen", Show::Raw, "*bigfon*longname*", nullptr,
         nullptr, false, H::None}}},
      {"sound", 0, kPictures, Missing::Nothing, Presence::Always, vcl::clBlack, nullptr, nullptr,
       {"AUDIO ", "*sound*", false, "", 1},
       {File("sound_sound", 18, "FILE: *.wav", "*sound*")}},
      {"videoscreen", 0, kPictures, Missing::Nothing, Presence::Always, vcl::clBlack, nullptr, nullptr,
       {"VIDEO ", "*video*", false, "", 1},
       {File("videoscreen_video", 18, "FILE: *.avi, mpg,..", "*video*"), kWidth, kHeight, kTop, kLeft,
        Flag("videoscreen_visible", 10, "VISIBLE", "*videoscreenvisible*"),
        Flag("videoscreen_replay", 17, "REPLAY on CLICK", "*videoscreenreplay*")}},
      {"picture", 50, kPictures, Missing::Nothing, Presence::Name, vcl::clRed, nullptr, nullptr,
       {"", "*%*name*", false, kCopyOrDelete, 7},
       {kWidth, kHeight, kTop, kLeft, kVisible, kTransparent, kName}},
      {"text", 100, kTexts, Missing::EmptyFile, Presence::String1, vcl::clBlue, " T ", "enter TEXT here",
       {"", "*%*string1*", false, kCopyOrDelete, 0},
       {kWidth, kTextTop, kLeft, kVisible, kTransparent, kBold, kBackColour, kFont, kFontColour, kFontSize}},
      {"list", 10, kTexts, Missing::Nothing, Presence::String1, vcl::clPurple, " L ", "enter TEXT here",
       {"", "*%*string1*", false, kCopyOrDelete, 0},
       {kWidth, kHeight, kTop, kLeft, kVisible, kBold, kBackColour, kFont, kFontColour, kFontSize}},
      {"textwindow", 100, "alltextwindows.txt", Missing::Nothing, Presence::AnyLine, vcl::clGreen, " A ",
       "correct answers", {"", "*%*rightanswer*", false, kCopyOrDelete, 0},
       {kWidth, kTop, kLeft, kVisible, kBold, kBackColour, kFont, kFontColour, kFontSize, kNoBorder,
        {"%_text", 14, 17, vcl::clSilver, "INITIAL TEXT", Show::Raw, "*%*text*", nullptr, nullptr, false, H::None}}},
      {"button", 30, "allbuttons.txt", Missing::Nothing, Presence::Name, vcl::clFuchsia, " B ", "button actions",
       {"", "*%*name*", false, kCopyOrDelete, 7},
       {kWidth, kHeight, kTop, kLeft, kVisible, kTransparent, kName,
        {"%_pressedname", 12, 16, vcl::clWhite, "PRESSED PIC", Show::Raw, "*%*pressedname*", nullptr, nullptr, false,
         H::FileName}}},
      {"shape", 30, kPictures, Missing::Nothing, Presence::AnyLine, vcl::clMaroon, nullptr, nullptr,
       {"figure ", "*%*form*", true, kCopyOrDelete, 6},
       {kWidth, kHeight, kTop, kLeft, kVisible,
        {"%_form", 18, 18, vcl::clWhite, "FIGURE: double click to choose", Show::Raw, "*%*form*", nullptr, nullptr,
         false, H::Figure},
        Colour("%_color", 4, "COLOR: double click", "*%color*", "clGreen", false),
        Colour("%_pencolor", 6, "PEN COLOR: double click", "*%pencolor*", "clBlack", false)}},
      {"framehoriz", 0, kPictures, Missing::Nothing, Presence::Always, vcl::clBlack, nullptr, nullptr,
       {"HORIZONTAL FRAME   ", "*framehoriz*name*", false, "", 1},
       {File("framehoriz_name", 18, "image file name", "*framehoriz*name*"),
        FixedMeasure("framehoriz_height", 1, vcl::clSilver, "HORIZONTAL HEIGHT", "*framehoriz*heightindivision*",
                     "*framehoriz*heightinpixels*"),
        Flag("frame_transparent", 9, "TRANSPARENT", "*frametransparent*")}},
      {"framevert", 0, kPictures, Missing::Nothing, Presence::Always, vcl::clBlack, nullptr, nullptr,
       {"VERTICAL FRAME   ", "*framevert*name*", false, "", 1},
       {File("framevert_name", 18, "image file name", "*framevert*name*"),
        FixedMeasure("framevert_width", 0, vcl::clWhite, "VERTICAL WIDTH", "*framevert*widthindivision*",
                     "*framevert*widthinpixels*")}},
      {"upleftcorner", 0, kPictures, Missing::Nothing, Presence::Always, vcl::clBlack, nullptr, nullptr,
       {"UPPER LEFT CORNER   ", "*upleftcorner*name*", false, "", 1},
       {kCornerName,
        FixedMeasure("corner_height", 1, vcl::clSilver, "HEIGHT of SCREEN CORNERS", "*corner*heightindivision*",
                     "*corner*heightinpixels*"),
        Flag("corner_transparent", 9, "TRANSPARENT", "*cornertransparent*")}},
      {"uprightcorner", 0, kPictures, Missing::Nothing, Presence::Always, vcl::clBlack, nullptr, nullptr,
       {"UPPER RIGHT CORNER   ", "*uprightcorner*name*", false, "", 1},
       {kCornerName}},
      {"bottomleftcorner", 0, kPictures, Missing::Nothing, Presence::Always, vcl::clBlack, nullptr, nullptr,
       {"BOTTOM LEFT CORNER   ", "*bottomleftcorner*name*", false, "", 1},
       {kCornerName}},
      {"bottomrightcorner", 0, kPictures, Missing::Nothing, Presence::Always, vcl::clBlack, nullptr, nullptr,
       {"BOTTOM RIGHT CORNER   ", "*bottomrightcorner*name*", false, "", 1},
       {kCornerName}},
  };
  return kinds;
}

// The template with "%" replaced by the object word.
std::string Fill(const char* pattern, const std::string& obj) { return screen::ReplaceAll("%", obj, pattern); }

bool HasRow(const RowKind& kind, const std::string& file, const std::string& obj) {
  switch (kind.presence) {
    case Presence::Always: return true;
    case Presence::Name:
      return !screen::ReadValue(file, "*" + obj + "*name*", screen::KeyCase::IgnoreCase).empty();
    case Presence::String1: return screen::Present(file, "*" + obj + "*string1*");
    case Presence::AnyLine: return screen::Present(file, "*" + obj + "*");
  }
  return false;
}

std::string MeasureText(const std::string& file, const std::string& division, const std::string& pixels,
                        bool centre, int designWidth) {
  screen::MeasureReader reader(screen::KeyCase::IgnoreCase);
  std::string text;
  // The division's value only decides whether the division form counts; it
  // is taken against the design screen's client width for every measure.
  if (reader.ReadInDivision(file, division, designWidth) >= 1) {
    text = DivisionText(file, division);
  } else if (reader.ReadInPixels(file, pixels) >= 1) {
    text = RawValue(file, pixels);
  }
  // The centre form reads as 0 above, so it replaces any pixel value.
  if (centre && reader.Centre()) text = "center";
  return text;
}

// The cell's text (and paint) as its description file holds it.
void ShowValue(RowCell& cell, const CellSpec& rule, const std::string& file, const std::string& obj,
               int designWidth) {
  switch (rule.show) {
    case Show::Measure:
    case Show::MeasureCentre: {
      const bool centre = rule.show == Show::MeasureCentre;
      if (rule.pixelKey) {
        cell.text = MeasureText(file, rule.key, rule.pixelKey, centre, designWidth);
      } else {
        const std::string m = rule.key;
        cell.text = MeasureText(file, "*" + obj + "*" + m + "indivision*", "*" + obj + "*" + m + "inpixels*", centre,
                                designWidth);
      }
      break;
    }
    case Show::FontSize: cell.text = DivisionText(file, Fill(rule.key, obj)); break;
    case Show::Raw: cell.text = RawValue(file, Fill(rule.key, obj)); break;
    case Show::ScreenColour: {
      std::string text = RawValue(file, rule.key);
      if (text.empty()) text = rule.fallback;
      cell.text = text;
      try {
        cell.background = vcl::StringToColor(text);
      } catch (const vcl::EConvertError&) {
        cell.background = vcl::clWhite;
        cell.text = "clWhite";
      } catch (const std::exception&) {
        cell.background = vcl::clWhite;
      }
      break;
    }
    case Show::Colour: {
      std::string text = RawValue(file, Fill(rule.key, obj));
      if (text.empty()) text = rule.fallback;
      cell.text = text;
      try {
        const vcl::TColor colour = vcl::StringToColor(text);
        if (rule.letters) cell.letters = colour;
        else cell.background = colour;
      } catch (const vcl::EConvertError&) {
        // A colour that cannot be converted is shown as the error it is; the
        // cell keeps the stored text on white and counts like any other, so
        // that the author can mend it here and "Renew" stores the correction.
        cell.colourError = std::current_exception();
        cell.background = vcl::clWhite;
      }
      break;
    }
  }
}

// Makes the row of `obj` into `rows`, each cell counted once its value is
// shown, so that an error leaves the row as far as it came.
void MakeRow(std::vector<Row>& rows, const RowKind& kind, const std::string& obj, const std::string& file,
             const RowSource& source) {
  const int w = source.formWidth;
  Row& row = rows.emplace_back();
  row.object = obj;
  row.colour = kind.colour;
  row.numbered = kind.highest > 0;
  row.top = 30 * static_cast<int>(rows.size() - 1) + 50;
  auto hint = [&] {
    std::string value = RawValue(file, Fill(kind.hint.key, obj));
    if (kind.hint.upper) value = vcl::UpperCase(value);
    row.hint = kind.hint.prefix + value + kind.hint.suffix;
  };
  if (kind.hint.afterCells == 0) hint();
  if (kind.buttonCaption) row.button = RowButton{kind.buttonCaption, kind.buttonHint, w / 13};
  for (const CellSpec& rule : kind.cells) {
    RowCell& cell = row.cells.emplace_back();
    cell.name = Fill(rule.name, obj);
    cell.column = rule.column;
    cell.left = ColumnLeft(w, rule.column);
    cell.width = w / rule.widthDivisor;
    cell.background = rule.background;
    cell.hint = rule.hint;
    cell.handler = rule.handler;
    cell.counted = false;
    ShowValue(cell, rule, file, obj, source.designWidth);
    cell.counted = true;
    if (kind.hint.afterCells == row.cells.size()) hint();
  }
}

}  // namespace

int ColumnLeft(int formWidth, int k) { return formWidth / 15 * k + formWidth / 10; }

ScreenRows BuildScreenRows(const RowSource& source) {
  ScreenRows result;
  try {
    for (const RowKind& kind : Kinds()) {
      const std::string file = MapFileToScreen(source.taskFolder + kind.mainFile, source.screenCaption);
      if (kind.highest == 0) {
        if (kind.missing == Missing::Template && !vcl::FileExists(file)) WriteBackgroundTemplate(file);
        MakeRow(result.rows, kind, kind.word, file, source);
        continue;
      }
      for (int n = 1; n <= kind.highest; ++n) {
        const std::string obj = kind.word + std::to_string(n);
        if (!vcl::FileExists(file)) {
          if (kind.missing == Missing::EmptyFile) vcl::WriteAllLines(file, {});
          continue;
        }
        if (!HasRow(kind, file, obj)) continue;
        MakeRow(result.rows, kind, obj, file, source);
      }
    }
  } catch (...) {
    result.stopped = std::current_exception();
  }
  return result;
}

std::vector<PropertyCell> PropertyCellsOf(const ScreenRows& rows) {
  std::vector<PropertyCell> cells;
  for (const Row& row : rows.rows)
    for (const RowCell& cell : row.cells)
      if (cell.counted) cells.push_back({cell.name, cell.text, true});
  return cells;
}

}  // namespace designer
