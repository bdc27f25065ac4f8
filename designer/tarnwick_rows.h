// The fill-in form's rows of the edited screen, without any window: one row
// per object (the background rows always, the numbered objects that the
// edited screen's description files hold), each with its caption, its special
// button and its property cells, every cell with the text it shows. The
// fill-in form draws what BuildScreenRows returns; nothing else decides a
// row's cells.
#pragma once
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "designer/tarnwick_writeback.h"
#include "platform/graphics.h"

namespace designer {

// What a double click on a cell does.
enum class CellHandler { None, Colour, YesNo, Font, Figure, Position, FileName };

// One property cell: its component name (object word, "_", property word, or
// the fixed name of a shared frame or corner value), its column and place,
// its look, its hint and the text it shows.
struct RowCell {
  std::string name;
  int column = 0;  // the header column, 0 to 18
  int left = 0;    // the column's left edge on the form
  int width = 0;
  vcl::TColor background = vcl::clWhite;
  vcl::TColor letters = vcl::clBlack;
  std::string hint;
  std::string text;
  CellHandler handler = CellHandler::None;
  // A colour that could not be converted: the error to show once the cell is
  // drawn (the cell stays white and counts like any other).
  std::exception_ptr colourError;
  // False for the cell whose value could not be read: it stands on its row
  // with an empty text but is not written back.
  bool counted = true;
};

// The special button that opens the line editor for the row's object.
struct RowButton {
  std::string caption;
  std::string hint;
  int left = 0;
};

struct Row {
  std::string object;  // the object word, also the caption's text
  vcl::TColor colour = vcl::clBlack;  // of the caption and the special button
  bool numbered = false;  // a numbered object: a double click copies or deletes it
  int top = 0;
  std::string hint;
  std::optional<RowButton> button;
  std::vector<RowCell> cells;
};

struct ScreenRows {
  std::vector<Row> rows;
  // The error that ended the build (a file that could not be read or made):
  // the rows up to it are drawn, then it is raised. Empty when all were built.
  std::exception_ptr stopped;
};

// Where the rows come from: the task folder (ending in "/"), the edited
// screen's caption, the fill-in form's width (columns and cell widths) and
// the design screen's client width (against which divisions are read).
struct RowSource {
  std::string taskFolder;
  std::string screenCaption;
  int formWidth = 0;
  int designWidth = 0;
};

// The rows in the order they stand, top to bottom. Reads every value afresh;
// writes the background template into a missing background file and makes a
// missing texts file empty, as the rows always have.
ScreenRows BuildScreenRows(const RowSource& source);

// The left edge of header column `k` (0 to 18) on a form `formWidth` wide.
int ColumnLeft(int formWidth, int k);

// Every counted cell of the rows, as "Renew" would take them from a form that
// shows them untouched.
std::vector<PropertyCell> PropertyCellsOf(const ScreenRows& rows);

}  // namespace designer
