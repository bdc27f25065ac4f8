#include "designer/tarnwick_writeback.h"

#include <algorithm>
#include <cstring>

#include "designer/tarnwick_editedscreen.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "platform/sysutils.h"
#include "screen/File_functions.h"
#include "screen/Stroki_functions.h"

namespace designer {

namespace {

using screen::TextAfter;
using screen::TextBefore;
using screen::TrimSpaces;

// A kind word followed by its number (picture3, textwindow12): the objects
// whose flags are read only with a blank after their "#".
bool IsNumberedObject(const std::string& object) {
  for (const char* kind : {"textwindow", "picture", "shape", "text", "list", "button"}) {
    if (!object.starts_with(kind)) continue;
    const std::string number = object.substr(std::strlen(kind));
    if (!number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return true;
  }
  return false;
}

bool IsMeasure(const std::string& p) { return p == "width" || p == "height" || p == "left" || p == "top"; }
bool SaysYesUnlessNo(const std::string& p) { return p == "visible" || p == "replay"; }
bool SaysNoUnlessYes(const std::string& p) { return p == "transparent" || p == "bold" || p == "noborder"; }

// How far an item reaches behind its key.
enum class Reach {
  BeforeHash,  // the value up to its "#", which is not part of the item
  Pixel,       // the value and its "#"
  Division,    // two values, each closed by "#", both "#" included
};

// What one cell writes: the key searched, the item word (the tail of the key
// that stands before the value), the new item, and the line inserted, with
// its place, when no line holds the key.
struct Plan {
  std::string key;
  std::string itemWord;
  std::string newItem;
  Reach reach = Reach::BeforeHash;
  bool flag = false;      // a numbered object's flag: a blank follows its "#"
  bool starEnds = true;   // a "*" (the next item's key) ends the value
  std::string insertLine;
  // Where it goes: right after (or in place of) the first line holding the
  // mark (exact case), or first when no line holds it or there is no mark.
  std::string placeMark;
  bool placeAfter = true;
};

// Where the item stands in its line: [begin, end), and whether its "#" (both
// "#" of a division item) are there.
struct Found {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool closed = false;
};

// One value from `from`: the place of the "#" that closes it, or npos with
// `cut` where the unclosed value ends (the line's end, or the blanks before
// the next key when keys end values).
std::size_t ValueEnd(const std::string& line, std::size_t from, bool starEnds, std::size_t& cut) {
  const std::size_t hash = line.find('#', from);
  const std::size_t star = starEnds ? line.find('*', from) : std::string::npos;
  if (hash != std::string::npos && (star == std::string::npos || hash < star)) return hash;
  if (star == std::string::npos) {
    cut = line.size();
  } else {
    cut = star;
    while (cut > from && line[cut - 1] == ' ') --cut;
  }
  return std::string::npos;
}

// The item of the plan's key in a line that was found by that key, ignoring
// case. False when the key is not in it (the line was found otherwise).
bool LocateItem(const std::string& line, const Plan& plan, Found& found) {
  const std::size_t at = vcl::LowerCp1251(line).find(vcl::LowerCp1251(plan.key));
  if (at == std::string::npos) return false;
  found.begin = at + plan.key.size() - plan.itemWord.size();
  const std::size_t value = at + plan.key.size();
  std::size_t cut = 0;
  const std::size_t first = ValueEnd(line, value, plan.starEnds, cut);
  if (first == std::string::npos) {
    found.end = cut;
    found.closed = false;
    return true;
  }
  switch (plan.reach) {
    case Reach::BeforeHash:
      found.end = first;
      found.closed = true;
      break;
    case Reach::Pixel:
      found.end = first + 1;
      found.closed = true;
      break;
    case Reach::Division: {
      const std::size_t second = ValueEnd(line, first + 1, plan.starEnds, cut);
      found.closed = second != std::string::npos;
      found.end = found.closed ? second + 1 : cut;
      break;
    }
  }
  return true;
}

// The line with its item replaced by the plan's new item, the rest kept. An
// item that lacked its "#" gets it, so nothing of its old value is left; a
// numbered object's flag gets a blank after its "#".
std::string ReplaceItem(const std::string& line, const Plan& plan, const Found& found) {
  std::string middle = plan.newItem;
  std::string rest = line.substr(found.end);
  if (plan.reach == Reach::BeforeHash) {
    middle += '#';
    if (found.closed) rest.erase(0, 1);  // the "#" that closed the old item
  }
  if (plan.flag && (rest.empty() || rest[0] != ' ')) middle += ' ';
  return line.substr(0, found.begin) + middle + rest;
}

// Replaces the plan's item in the first line that holds its key. False when
// no line holds it; `written` tells whether the file was rewritten.
bool ReplaceInFoundLine(const std::string& file, const Plan& plan, bool& written) {
  written = false;
  const std::string line = screen::FindLineNoCase(file, plan.key);
  Found found;
  if (line.empty() || !LocateItem(line, plan, found)) return false;
  if (found.closed && line.compare(found.begin, found.end - found.begin, plan.newItem) == 0) return true;
  const std::string newLine = ReplaceItem(line, plan, found);
  if (newLine == line) return true;
  // Every copy of the line is the same line; a longer line that merely
  // contains it belongs to other objects too and stays.
  screen::ReplaceEqualLinesNoCase(file, line, newLine);
  written = true;
  return true;
}

// The line number that the plan's inserted line takes (0: the first line).
int InsertPlace(const std::string& file, const Plan& plan) {
  if (plan.placeMark.empty()) return 0;
  const int a = screen::LineNumber(file, plan.placeMark);
  return plan.placeAfter && a > 0 ? a + 1 : a;
}

// The divisor and multiplier of a cell in division form: the text between
// "/" and "*", and the text after "*".
void SplitDivision(const std::string& v, std::string& d, std::string& m) {
  d = TextAfter(TextBefore(v, "*"), "/");
  m = TextAfter(v, "*");
}

// The plan of a cell; false for a property that has none.
bool MakePlan(const std::string& o, const std::string& p, const std::string& v, const std::string& t, Plan& plan,
              bool& pixelMeasure) {
  pixelMeasure = false;
  if (IsMeasure(p)) {
    const bool place = p == "left" || p == "top";
    if (place && v.find("center") != std::string::npos) {
      plan.itemWord = "*" + p + "indivision*";
      plan.newItem = plan.itemWord + "#center#";
      plan.reach = Reach::Division;
    } else if (v.find('/') != std::string::npos) {
      std::string d, m;
      SplitDivision(v, d, m);
      plan.itemWord = "*" + p + "indivision*";
      plan.newItem = plan.itemWord + d + "#" + m + "#";
      plan.reach = Reach::Division;
    } else {
      plan.itemWord = "*" + p + "inpixels*";
      plan.newItem = plan.itemWord + v + "#";
      plan.reach = Reach::Pixel;
      pixelMeasure = true;
    }
    plan.key = o + plan.itemWord;
    plan.insertLine = "*" + o + plan.newItem;
    plan.placeMark = "*" + o + "*";
    return true;
  }
  if (p == "fontsize") {
    std::string d, m;
    SplitDivision(v, d, m);
    plan.itemWord = "*fontsize*";
    plan.key = o + plan.itemWord;
    plan.newItem = plan.itemWord + d + "#" + m + "#";
    plan.reach = Reach::Division;
    // One "#" more than the item: the readers stop at the first two.
    plan.insertLine = "*" + o + plan.newItem + "#";
    plan.placeMark = "*" + o + "*";
    return true;
  }

  // The items that stop before their "#".
  plan.reach = Reach::BeforeHash;
  if (p == "name" || p == "squarename" || p == "longname") {
    plan.itemWord = "*" + p + "*";
    plan.key = "*" + o + plan.itemWord;
  } else if (p == "pressedname" || p == "text" || p == "form") {
    plan.itemWord = "*" + p + "*";
    plan.key = o + plan.itemWord;
  } else if (SaysYesUnlessNo(p) || SaysNoUnlessYes(p) || p == "font" || p == "fontcolor" || p == "pencolor" ||
             (p == "color" && o != "fon")) {
    plan.itemWord = p + "*";
    plan.key = o + plan.itemWord;
    plan.flag = (SaysYesUnlessNo(p) || SaysNoUnlessYes(p)) && IsNumberedObject(o);
  } else if (p == "color") {
    plan.itemWord = "color*";
    plan.key = "*screencolor*";
  } else if (p == "sound" || p == "video") {
    plan.itemWord = "*" + p + "*";
    plan.key = plan.itemWord;
  } else {
    return false;
  }
  plan.newItem = plan.itemWord + t;
  plan.starEnds = p != "text";  // a text window's initial text may hold "*"
  plan.insertLine = (plan.key.starts_with("*") ? plan.key : "*" + plan.key) + t + "#" + (plan.flag ? " " : "");

  if (p == "name") {
    plan.placeMark = "*" + o + "*";  // in place of the object's first line
    plan.placeAfter = false;
  } else if (p == "replay") {
    plan.placeMark = "*video*";
  } else if (p == "color" && o == "fon") {
    plan.placeMark = "*fon*";
  } else if (p == "sound" || p == "video") {
    plan.placeMark.clear();
  } else if (p == "form") {
    plan.placeMark = o;  // in place of the first line naming the object
    plan.placeAfter = false;
  } else {
    plan.placeMark = "*" + o + "*";
  }
  return true;
}

}  // namespace

std::string PropertyFile(const std::string& taskFolder, const std::string& screenCaption,
                         const std::string& objectWord) {
  const std::string& o = objectWord;
  const char* name = nullptr;
  if (o.starts_with("picture") || o.starts_with("shape") || o.starts_with("fon") || o.starts_with("sound") ||
      o.starts_with("video") || o.starts_with("bigfon") || o.starts_with("frame") ||
      o.find("corner") != std::string::npos)
    name = "allbackpictures.txt";
  else if (o.starts_with("textwindow"))
    name = "alltextwindows.txt";
  else if (o.starts_with("text") || o.starts_with("list"))
    name = "allbacktexts.txt";
  else if (o.starts_with("button"))
    name = "allbuttons.txt";
  if (!name) return std::string();
  return MapFileToScreen(taskFolder + name, screenCaption);
}

std::string NormalizeYesNoCell(const std::string& cellName, const std::string& text) {
  const std::string p = TextAfter(cellName, "_");
  const std::string answer = vcl::LowerCase(TrimSpaces(text));
  if (SaysYesUnlessNo(p) && answer != "no") return "yes";
  if (SaysNoUnlessYes(p) && answer != "yes") return "no";
  return text;
}

void WriteBackCell(const std::string& taskFolder, const std::string& screenCaption, const std::string& cellName,
                   std::string& cellText) {
  const std::string o = TextBefore(cellName, "_");
  const std::string p = TextAfter(cellName, "_");
  cellText = NormalizeYesNoCell(cellName, cellText);
  const std::string& v = cellText;
  const std::string t = TrimSpaces(v);
  const std::string file = PropertyFile(taskFolder, screenCaption, o);
  if (file.empty()) return;

  Plan plan;
  bool pixelMeasure = false;
  if (!MakePlan(o, p, v, t, plan, pixelMeasure)) return;
  // A value typed with a "*" in it reaches to its "#" when it is read back,
  // so there a "*" cannot mark the next item.
  if (plan.newItem.find('*', plan.itemWord.size()) != std::string::npos) plan.starEnds = false;

  // Without a line the old value is empty: an empty name, colour or text is
  // what no line says already. (A measure item has its "#", so an empty size
  // or place is inserted, and emptied division items with it.)
  const bool sayNothing = plan.reach == Reach::BeforeHash && plan.newItem == plan.itemWord;
  bool written = false;
  if (!ReplaceInFoundLine(file, plan, written) && !sayNothing && vcl::FileExists(file)) {
    screen::InsertLine(file, plan.insertLine, InsertPlace(file, plan));
    written = true;
  }

  // A size or place in pixels empties its division item, which the readers
  // would take first: a size only when it was written (an empty cell always
  // counts, so that clearing a size gives the default), a place every time.
  if (!pixelMeasure) return;
  if (p == "width" || p == "height") {
    if (!written && !v.empty()) return;
  }
  Plan division;
  division.itemWord = "*" + p + "indivision*";
  division.key = o + division.itemWord;
  division.newItem = division.itemWord + "##";
  division.reach = Reach::Division;
  bool unused = false;
  ReplaceInFoundLine(file, division, unused);
}

void WriteBackCells(const std::string& taskFolder, const std::string& screenCaption,
                    std::vector<PropertyCell>& cells) {
  for (PropertyCell& cell : cells)
    if (cell.visible) WriteBackCell(taskFolder, screenCaption, cell.name, cell.text);
}

}  // namespace designer
