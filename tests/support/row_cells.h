// What the fill-in form's rows would show for a task folder: every property
// cell of every row, in the order the rows make them, with the text each
// shows. A stand-in for the row builders, for the write-back's tests and
// benchmark.
#pragma once
#include <string>
#include <vector>

#include "designer/tarnwick_formular.h"
#include "designer/tarnwick_writeback.h"
#include "platform/cp1251.h"
#include "screen/File_functions.h"
#include "screen/Stroki_functions.h"
#include "screen/description.h"

namespace rowcells {

// The text after the key's first occurrence (ignoring case) in the first line
// holding it, up to the next "#"; `second` the text between that "#" and the
// next one.
inline std::string RawValue(const std::string& file, const std::string& key, std::string* second = nullptr) {
  const std::string line = screen::FindLineNoCase(file, key);
  // The position is found in lower-cased copies but used to cut the original line, so the value
  // keeps its case. This works because cp1251 has one byte per character and lowering shifts
  // nothing.
  const std::size_t at = vcl::LowerCp1251(line).find(vcl::LowerCp1251(key));
  // A missing key gives an empty string and leaves `second` untouched, so callers start it out
  // empty.
  if (line.empty() || at == std::string::npos) return "";
  const std::string rest = line.substr(at + key.size());
  if (second) *second = screen::TextBefore(screen::TextAfter(rest, "#"), "#");
  return screen::TextBefore(rest, "#");
}

// The reader's results only decide which form of the measure applies; the text itself is cut raw
// from the file. The division form is tried first, then pixels, and with neither the cell stays
// empty. A line "*picture1*widthindivision*4#3#" that the reader accepts gives "/4*3".
inline std::string MeasureText(const std::string& file, const std::string& obj, const std::string& m, int width) {
  screen::MeasureReader reader(screen::KeyCase::IgnoreCase);
  const std::string d = "*" + obj + "*" + m + "indivision*", p = "*" + obj + "*" + m + "inpixels*";
  std::string text, second;
  if (reader.ReadInDivision(file, d, width) >= 1) {
    const std::string divisor = RawValue(file, d, &second);
    text = "/" + divisor + "*" + second;
  } else if (reader.ReadInPixels(file, p) >= 1) {
    text = RawValue(file, p);
  }
  // Only positions can be centred. The word stands between "#" signs right after the division key,
  // where a divisor would otherwise be, so it is looked for separately and replaces whatever text
  // was set above. Spaces are dropped first, so "# center #" matches too.
  if (m == "top" || m == "left") {
    const std::string line = screen::FindLineNoCase(file, d);
    const std::size_t at = vcl::LowerCp1251(line).find(vcl::LowerCp1251(d));
    if (!line.empty() && at != std::string::npos &&
        screen::ReplaceAll(" ", "", line.substr(at + d.size())).rfind("#center#", 0) == 0)
      text = "center";
  }
  return text;
}

// The text of one cell of object word `obj` and property `p`.
inline std::string CellText(const std::string& file, const std::string& obj, const std::string& p, int width) {
  if (p == "width" || p == "height" || p == "top" || p == "left") return MeasureText(file, obj, p, width);
  if (p == "fontsize") {
    std::string second;
    const std::string d = RawValue(file, "*" + obj + "*fontsize*", &second);
    return "/" + d + "*" + second;
  }
  // The background's colour has a key without an object word, so this case must come before the
  // general colour case, which would look for "*foncolor*".
  if (p == "color" && obj == "fon") {
    const std::string v = RawValue(file, "*screencolor*");
    return v.empty() ? "clBtnFace" : v;
  }
  // Here the object word and the property are joined without a star, as in "*text1fontcolor*". An
  // absent or empty value shows a default that depends on the property and, for "color", on
  // whether the object is a shape.
  if (p == "color" || p == "fontcolor" || p == "pencolor") {
    const std::string v = RawValue(file, "*" + obj + p + "*");
    if (!v.empty()) return v;
    if (p == "color") return obj.rfind("shape", 0) == 0 ? "clGreen" : "clWhite";
    return "clBlack";
  }
  if (p == "sound" || p == "video") return RawValue(file, "*" + p + "*");
  // These keys keep a star between object and property, as in "*button1*pressedname*", unlike the
  // joined keys of the last return.
  if (p == "name" || p == "pressedname" || p == "text" || p == "form" || p == "squarename" || p == "longname")
    return RawValue(file, "*" + obj + "*" + p + "*");
  return RawValue(file, "*" + obj + p + "*");  // flags, font
}

// Every cell of the edited screen's rows, as the rows would show them.
inline std::vector<designer::PropertyCell> RowCells(const std::string& taskFolder, const std::string& caption,
                                                     int clientWidth = 1280) {
  std::vector<designer::PropertyCell> cells;
  // With an empty `name` each property makes a cell such as "text1_width". Otherwise `name` is the
  // whole cell name, and `props` only sets how often the loop runs, hence the single "" in such
  // calls. `obj` chooses the property file, while the key words come from splitting the cell name
  // at "_".
  const auto add = [&](const std::string& obj, const std::string& name, std::initializer_list<const char*> props) {
    const std::string file = designer::PropertyFile(taskFolder, caption, obj);
    for (const char* p : props) {
      const std::string cell = name.empty() ? obj + "_" + p : name;
      const std::string o = screen::TextBefore(cell, "_");
      cells.push_back({cell, CellText(file, o, screen::TextAfter(cell, "_"), clientWidth), true});
    }
  };
  // Tries every number up to `limit`, so a gap in the numbering does not hide later rows. With the
  // test "name" a row needs a name that is not blank; any other test is appended to the object
  // word and must match a line.
  const auto kind = [&](const char* word, int limit, const char* test, std::initializer_list<const char*> props) {
    for (int n = 1; n <= limit; ++n) {
      const std::string obj = word + std::to_string(n);
      const std::string file = designer::PropertyFile(taskFolder, caption, obj);
      const std::string t = test;
      const bool row = t == "name" ? !screen::TrimSpaces(RawValue(file, "*" + obj + "*name*")).empty()
                                   : screen::CountLinesNoCase(file, "*" + obj + t) > 0;
      if (row) add(obj, "", props);
    }
  };
  // Rows added directly are there even when the file holds nothing for them; their cells then show
  // empty texts or defaults. The order of these calls is the order of the result.
  add("fon", "", {"color", "name"});
  add("bigfon", "", {"name", "squarename", "longname"});
  add("sound", "", {"sound"});
  add("videoscreen", "", {"video", "width", "height", "top", "left", "visible", "replay"});
  kind("picture", 50, "name", {"width", "height", "top", "left", "visible", "transparent", "name"});
  kind("text", 100, "*string1*",
       {"width", "top", "left", "visible", "transparent", "bold", "color", "font", "fontcolor", "fontsize"});
  kind("list", 10, "*string1*",
       {"width", "height", "top", "left", "visible", "bold", "color", "font", "fontcolor", "fontsize"});
  // The test "*" accepts any line with "*textwindow1*"; the closing star keeps number 1 from
  // matching the lines of number 10.
  kind("textwindow", 100, "*",
       {"width", "top", "left", "visible", "bold", "color", "font", "fontcolor", "fontsize", "noborder", "text"});
  kind("button", 30, "name", {"width", "height", "top", "left", "visible", "transparent", "name", "pressedname"});
  kind("shape", 30, "*", {"width", "height", "top", "left", "visible", "form", "color", "pencolor"});
  add("framehoriz", "", {"name"});
  // A separate call with a full cell name adds one more cell, read as the "height" measure of
  // "framehoriz".
  add("framehoriz", "framehoriz_height", {""});
  add("frame", "frame_transparent", {""});
  add("framevert", "", {"name", "width"});
  add("upleftcorner", "", {"name"});
  // The cells shared by the corners sit between the first corner's name and the other three, so
  // moving them would change the cell order.
  add("corner", "corner_height", {""});
  add("corner", "corner_transparent", {""});
  add("uprightcorner", "", {"name"});
  add("bottomleftcorner", "", {"name"});
  add("bottomrightcorner", "", {"name"});
  return cells;
}

}  // namespace rowcells
