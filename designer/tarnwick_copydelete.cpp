#include "designer/tarnwick_copydelete.h"

#include <cctype>
#include <vector>

#include "designer/tarnwick_editedscreen.h"
#include "platform/files.h"
#include "platform/sysutils.h"
#include "screen/File_functions.h"

namespace designer {

namespace {

const ObjectKindInfo kKinds[] = {
    {"picture", "allbackpictures.txt", 50},   {"shape", "allbackpictures.txt", 30},
    {"textwindow", "alltextwindows.txt", 100}, {"text", "allbacktexts.txt", 50},
    {"list", "allbacktexts.txt", 10},          {"button", "allbuttons.txt", 30},
};

// What follows "*" and the object name in each of the object's nine keys.
const char* const kKeyEnds[] = {"*",      "transparent*", "bold*", "visible*", "color*",
                                "fontcolor*", "pencolor*",  "font*", "noborder*"};

// The kind words in the order in which a word is tried against them.
const char* const kKindWords[] = {"textwindow", "text", "picture", "shape", "list", "button"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the key end that stands at `at` in the lowered line, 0 when
// none does.
std::size_t KeyEndAt(std::string_view low, std::size_t at) {
  for (const char* end : kKeyEnds) {
    const std::string_view e(end);
    if (low.substr(at, e.size()) == e) return e.size();
  }
  return 0;
}

// The place of the first of the object's nine keys in the lowered line, from
// `from` on; npos when there is none. `low` and `object` are both lowered.
std::size_t FindObjectKey(std::string_view low, std::string_view object, std::size_t from = 0) {
  if (object.empty()) return std::string_view::npos;
  for (std::size_t p = low.find('*', from); p != std::string_view::npos; p = low.find('*', p + 1))
    if (low.substr(p + 1, object.size()) == object && KeyEndAt(low, p + 1 + object.size()) != 0) return p;
  return std::string_view::npos;
}

// Whether the lowered line holds a key of an object other than `object`: a
// kind word, its number and one of the nine key ends.
bool HoldsKeyOfAnotherObject(std::string_view low, std::string_view object) {
  for (std::size_t p = low.find('*'); p != std::string_view::npos; p = low.find('*', p + 1)) {
    for (const char* kindWord : kKindWords) {
      const std::string_view kind(kindWord);
      if (low.substr(p + 1, kind.size()) != kind) continue;
      std::size_t q = p + 1 + kind.size();
      while (q < low.size() && IsDigit(low[q])) ++q;
      if (q == p + 1 + kind.size() || KeyEndAt(low, q) == 0) continue;
      if (low.substr(p + 1, q - p - 1) != object) return true;
    }
  }
  return false;
}

// The end (one past its last character) of the object's item whose key
// stands at `p` in the lowered line: through the "#" that closes its value,
// the second "#" for division and font size items, and one more "#" right
// after a font size item (the form the write-back inserts). After "*" O "*"
// the property word and its "*" belong to the key when that "*" comes before
// any "#". An item without its closing "#" runs to the end of the line.
std::size_t ItemEnd(std::string_view low, std::size_t p, std::string_view object) {
  std::size_t value = p + 1 + object.size();
  const std::size_t keyEnd = KeyEndAt(low, value);
  bool division = false, fontSize = false;
  if (keyEnd == 1) {  // "*" O "*" property "*"
    const std::size_t star = low.find('*', value + 1);
    const std::size_t hash = low.find('#', value + 1);
    if (star != std::string_view::npos && star < hash) {
      const std::string_view property = low.substr(value + 1, star - value - 1);
      fontSize = property == "fontsize";
      const std::string_view divisionWord = "indivision";
      division = fontSize || (property.size() >= divisionWord.size() &&
                              property.substr(property.size() - divisionWord.size()) == divisionWord);
      value = star + 1;
    } else {
      value += 1;
    }
  } else {
    value += keyEnd;
  }
  std::size_t end = low.find('#', value);
  if (end != std::string_view::npos && division) end = low.find('#', end + 1);
  if (end == std::string_view::npos) return low.size();
  ++end;
  if (fontSize && end < low.size() && low[end] == '#') ++end;
  return end;
}

// The line with every item of the object cut out, each from the "*" of its
// key (and a ">>>" right before it) through its end.
std::string WithoutObjectItems(const std::string& line, std::string_view low, std::string_view object) {
  std::string kept;
  std::size_t from = 0;
  for (std::size_t p = FindObjectKey(low, object, from); p != std::string_view::npos;
       p = FindObjectKey(low, object, from)) {
    std::size_t start = p;
    if (start >= from + 3 && low.substr(start - 3, 3) == ">>>") start -= 3;
    kept.append(line, from, start - from);
    from = ItemEnd(low, p, object);
  }
  kept.append(line, from, std::string::npos);
  return kept;
}

// Writes the lines to "timtim.tim", which then takes the file's place. The
// temporary file is made afresh (nothing else of its name is followed or
// overwritten) and never outlives the call.
std::string FileOfKind(const std::string& taskFolder, const std::string& screenCaption, const ObjectKindInfo& kind) {
  return taskFolder + MapFileToScreen(kind.mainFile, screenCaption);
}

// The line with every one of its object's keys (found ignoring case) renamed:
// "*" and the old name there become "*" and `newName`; the rest of the line,
// the items of other objects with it, stays as it is.
std::string Renamed(const std::string& line, std::string_view object, const std::string& newName) {
  const std::string low = vcl::LowerCase(line);
  std::string renamed;
  std::size_t from = 0;
  for (std::size_t p = FindObjectKey(low, object); p != std::string::npos; p = FindObjectKey(low, object, from)) {
    renamed.append(line, from, p - from);
    renamed += "*" + newName;
    from = p + 1 + object.size();
  }
  renamed.append(line, from, std::string::npos);
  return renamed;
}

}  // namespace

const ObjectKindInfo* KindOfObject(const std::string& objectName) {
  for (const ObjectKindInfo& k : kKinds)
    if (objectName.rfind(k.kind, 0) == 0) return &k;
  return nullptr;
}

const ObjectKindInfo* KindByWord(const std::string& kindWord) {
  for (const ObjectKindInfo& k : kKinds)
    if (kindWord == k.kind) return &k;
  return nullptr;
}

const std::string& SeparatorLine() {
  static const std::string line(81, '-');
  return line;
}

bool IsObjectLine(std::string_view line, const std::string& objectName) {
  return FindObjectKey(vcl::LowerCase(std::string(line)), vcl::LowerCase(objectName)) != std::string_view::npos;
}

int FreeObjectNumber(const std::string& fileName, const std::string& kind, int highest) {
  for (int n = 1; n <= highest; ++n)
    if (screen::CountLinesNoCase(fileName, "*" + kind + vcl::IntToStr(n) + "*") == 0) return n;
  return 0;
}

void DeleteObjectLines(const std::string& taskFolder, const std::string& screenCaption,
                       const std::string& objectName) {
  const ObjectKindInfo* kind = KindOfObject(objectName);
  if (!kind) return;
  const std::string file = FileOfKind(taskFolder, screenCaption, *kind);
  if (!vcl::FileExists(file)) return;
  const std::string object = vcl::LowerCase(objectName);
  std::vector<std::string> kept;
  for (const std::string& line : vcl::ReadAllLines(file)) {
    const std::string low = vcl::LowerCase(line);
    if (FindObjectKey(low, object) == std::string::npos) {
      kept.push_back(line);
      continue;
    }
    // Hand-written files put items of several objects on one line: those of
    // the others stay. A line of this object alone goes whole.
    std::string rest = WithoutObjectItems(line, low, object);
    if (HoldsKeyOfAnotherObject(vcl::LowerCase(rest), object)) kept.push_back(std::move(rest));
  }
  screen::WriteLinesThroughTemp(file, kept);
}

void CopyObjectLines(const std::string& fileName, const std::string& objectName, const std::string& newObjectName) {
  if (!vcl::FileExists(fileName)) return;
  const std::string object = vcl::LowerCase(objectName);
  const std::vector<std::string> old = vcl::ReadAllLines(fileName);
  std::vector<std::string> lines;
  lines.reserve(old.size() * 2 + 2);
  lines.push_back(SeparatorLine());
  lines.insert(lines.end(), old.begin(), old.end());
  for (const std::string& line : old)
    if (FindObjectKey(vcl::LowerCase(line), object) != std::string::npos)
      lines.push_back(Renamed(line, object, newObjectName));
  lines.push_back(SeparatorLine());
  screen::WriteLinesThroughTemp(fileName, lines);
}

std::string CopyObjectToFreeNumber(const std::string& taskFolder, const std::string& screenCaption,
                                   const std::string& objectName) {
  const ObjectKindInfo* kind = KindOfObject(objectName);
  if (!kind) return kNothingCopied;
  const std::string file = FileOfKind(taskFolder, screenCaption, *kind);
  const int n = FreeObjectNumber(file, kind->kind, kind->highest);
  if (n == 0) return kTooManyToCopy;
  // Without the file nothing can be copied, and saying it was would be wrong.
  if (!vcl::FileExists(file)) return kNothingCopied;
  const std::string newName = kind->kind + vcl::IntToStr(n);
  // Stray lines of the new number (a flag line left alone) would join it.
  DeleteObjectLines(taskFolder, screenCaption, newName);
  CopyObjectLines(file, objectName, newName);
  return kCopied;
}

namespace {

// A template line renumbered: every "*" kind with a number (found ignoring
// case) becomes "*" kind n, all the template's digits dropped, so that the
// items of every template object on the line go to the new object. A line
// whose "*" kind carries no number has its first one numbered.
std::string Renumbered(const std::string& line, const std::string& kind, int n) {
  const std::string low = vcl::LowerCase(line);
  const std::string marker = "*" + kind;
  const std::string numbered = marker + vcl::IntToStr(n);
  std::string out;
  std::size_t from = 0;
  for (std::size_t p = low.find(marker); p != std::string::npos; p = low.find(marker, p + marker.size())) {
    std::size_t q = p + marker.size();
    while (q < low.size() && IsDigit(low[q])) ++q;
    if (q == p + marker.size()) continue;
    out.append(line, from, p - from);
    out += numbered;
    from = q;
  }
  if (from == 0) {
    const std::size_t at = low.find(marker);
    return line.substr(0, at) + numbered + line.substr(at + marker.size());
  }
  out.append(line, from, std::string::npos);
  return out;
}

bool IsTemplateLine(const std::string& line, const std::string& kind) {
  const std::string low = vcl::LowerCase(line);
  if (low.find("*" + kind) == std::string::npos) return false;
  return kind != "text" || low.find("*textwindow") == std::string::npos;
}

}  // namespace

std::string AddObjectFromTemplate(const std::string& taskFolder, const std::string& screenCaption,
                                  const std::string& kindWord, const ReportFn& showFileError) {
  const ObjectKindInfo* kind = KindByWord(kindWord);
  if (!kind) return {};
  const std::string mapped = MapFileToScreen(kind->mainFile, screenCaption);
  const std::string file = taskFolder + mapped;
  const std::string templateFile = taskFolder + kTemplateFile;
  // Text windows exist on the main screen only.
  const bool noSuchFile = mapped.find("nosuchfile") != std::string::npos;
  const bool templateThere = vcl::FileExists(templateFile);
  bool added = false;
  if (!noSuchFile) {
    if (!templateThere) {
      showFileError(kTemplateFile);
    } else {
      const int n = FreeObjectNumber(file, kind->kind, kind->highest);
      if (n != 0) {
        added = true;
        DeleteObjectLines(taskFolder, screenCaption, kind->kind + vcl::IntToStr(n));
        // A missing target file starts empty.
        std::vector<std::string> lines;
        if (vcl::FileExists(file)) lines = vcl::ReadAllLines(file);
        lines.push_back(SeparatorLine());
        for (const std::string& line : vcl::ReadAllLines(templateFile))
          if (IsTemplateLine(line, kind->kind)) lines.push_back(Renumbered(line, kind->kind, n));
        lines.push_back(SeparatorLine());
        screen::WriteLinesThroughTemp(file, lines);
      }
    }
  }
  std::string message = added ? kAdded : kTooManyToAdd;
  if (noSuchFile) message = kNoFinalScreenObjects;
  if (!templateThere) message = kTemplateNeeded;
  return message;
}

}  // namespace designer
