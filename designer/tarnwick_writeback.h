// "Renew", file by file: storing the fill-in form's property cells into the
// edited screen's description files, one item per cell. A changed item is
// replaced inside its line, the rest of the line kept; an item that no line
// holds yet is inserted as a new line next to its object's lines. Every
// change rewrites its file through "timtim.tim" and the platform's atomic
// replace; an error (EInOutError) leaves the file as it was and propagates,
// so the caller abandons the rest of "Renew".
#pragma once
#include <string>
#include <vector>

namespace designer {

// One property cell as the write-back sees it: its component name (object
// word, "_", property word), its text and whether its row is shown.
struct PropertyCell {
  std::string name;
  std::string text;
  bool visible = true;
};

// The edited screen's description file that holds the items of an object
// word: the task folder (ending in "/") and the main-screen file of the
// object's kind, mapped to the edited screen. Empty for a word of no kind.
std::string PropertyFile(const std::string& taskFolder, const std::string& screenCaption,
                         const std::string& objectWord);

// The text a yes/no cell is given before it is written: a visible or replay
// cell that does not say no becomes "yes", a transparent, bold or noborder
// cell that does not say yes becomes "no" (blanks around and letter case
// ignored, an accepted answer kept as typed). Other cells are unchanged.
std::string NormalizeYesNoCell(const std::string& cellName, const std::string& text);

// Writes one visible cell back. `cellText` is first normalised in place
// (NormalizeYesNoCell), so the form can show what was stored; then the item
// is stored. Nothing is written when the stored item already reads the same,
// when the file is missing, or for a cell name of no known object or
// property.
void WriteBackCell(const std::string& taskFolder, const std::string& screenCaption, const std::string& cellName,
                   std::string& cellText);

// Every visible cell in order, each through WriteBackCell, hidden cells
// skipped. The first error ends the loop; the cells after it and their files
// are left as they are.
void WriteBackCells(const std::string& taskFolder, const std::string& screenCaption,
                    std::vector<PropertyCell>& cells);

}  // namespace designer
