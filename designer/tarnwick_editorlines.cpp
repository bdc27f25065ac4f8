/*
 * Moves an object's editable lines between its description file and the line editor's memo. The
 * object's name gives its kind, the kind and the screen give the file, and loading and writing
 * then pick their branch by the file's name or, for buttons, by the object's name. Texts and lists
 * are stored as numbered strings, text window answers as unnumbered ones, and button actions as
 * whole lines. Writing replaces the object's whole set: its old lines are removed and the memo's
 * lines go in where the first of them stood.
 */
#include "designer/tarnwick_editorlines.h"

#include <algorithm>

#include "designer/tarnwick_editedscreen.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "platform/sysutils.h"
#include "screen/File_functions.h"
#include "screen/Stroki_functions.h"

namespace designer {

namespace {

const char kTextWindowsFile[] = "alltextwindows.txt";

// Typed button lines with these words are never stored: the hint line has them.
const std::string kNewActions = vcl::Utf8ToCp1251("новые действия");

// ---- instruction texts -------------------------------------------------------

const std::string kTwLabel2 =
    vcl::Utf8ToCp1251("   ВВОДИТЕ, ИЗМЕНЯЙТЕ И УДАЛЯЙТЕ ВАРИАНТЫ ПРАВИЛЬНЫХ ОТВЕТОВ ДЛЯ ЭТОГО ТЕКСТОВОГО ОКОШКА") +
    vcl::Utf8ToCp1251(" (каждый вариант - на отдельной строчке).");
const std::string kTwLabel3 = vcl::Utf8ToCp1251("   ЧТОБЫ ЗАПОМНИТЬ ВВЕДЕННЫЕ ОТВЕТЫ, НАЖМИТЕ КНОПКУ WRITE.    ");
const std::string kTwLabel4 = vcl::Utf8ToCp1251(
    "   Количество вариантов неограничено. Регистр не важен (т.е. \"конь\" = \"Конь\" + \"КОНЬ\" и пр.)");
const std::string kSampleOpen = vcl::Utf8ToCp1251("[ОБРАЗЕЦ С РАЗДЕЛИТЕЛЯМИ ДЛЯ РУЧНОГО РЕЖИМА: *");
const std::string kTwLabel5End = vcl::Utf8ToCp1251("*rightanswer*нужный ответ#).]");

const std::string kTextLabel2 = vcl::Utf8ToCp1251("   ВВОДИТЕ, ИЗМЕНЯЙТЕ, УДАЛЯЙТЕ СТРОКИ ТЕКСТА.");
const std::string kRememberLines = vcl::Utf8ToCp1251("   ЧТОБЫ ЗАПОМНИТЬ ВВЕДЕННЫЕ ОТВЕТЫ, НАЖМИТЕ КНОПКУ WRITE.");
const std::string kTextLabel4 = vcl::Utf8ToCp1251(
    "   Общее количество строк в 50 текстах - до 100. Нумерация строк происходит автоматически при запоминании.");
const std::string kTextLabel5End = vcl::Utf8ToCp1251("*stringx*текст строки# .]");

const std::string kListLabel2 = vcl::Utf8ToCp1251("   ВВОДИТЕ, ИЗМЕНЯЙТЕ, УДАЛЯЙТЕ СТРОКИ СПИСКА. ");
const std::string kListLabel4 = vcl::Utf8ToCp1251(
    "   Количество строк в каждом из 10 списков - до 25. Нумерация строк происходит автоматически при запоминании.");
const std::string kListLabel5End = vcl::Utf8ToCp1251("*stringx*текст строки#).");

const std::string kButtonLabel2 = vcl::Utf8ToCp1251(
    "   ВВОДИТЕ, ИЗМЕНЯЙТЕ, УДАЛЯЙТЕ ДЕЙСТВИЯ, КОТОРЫЕ СОВЕРШАТСЯ ПРИ НАЖАТИИ НА КНОПКУ (см. Button Constructor).");
const std::string kButtonLabel4 = vcl::Utf8ToCp1251("   Количество действий неограничено.");
const std::string kButtonLabel5Open = vcl::Utf8ToCp1251("[Инструкции для ручного режима:   НА ПЕРВОМ МЕСТЕ - *");
const std::string kButtonLabel5End =
    vcl::Utf8ToCp1251("* и идентификатор клика (click, clickALLGOOD или clickALLBAD).") +
    vcl::Utf8ToCp1251("     НА ВТОРОМ МЕСТЕ - объект и действие проверки (разделители: *  #  ^).") +
    vcl::Utf8ToCp1251("     НА ТРЕТЬЕМ МЕСТЕ - объект и действие при успешной проверке (разделители: ^  &&  +).") +
    vcl::Utf8ToCp1251("     НА ЧЕТВЕРТОМ МЕСТЕ - объект и действие при неуспешной проверке (разделители: +  =  ~).");
// Must go on containing the words of kNewActions, since WriteEditorLines recognises the hint line
// by them.
const std::string kButtonHintEnd = vcl::Utf8ToCp1251("*click...добавить новые действия для кнопки...#");

// ---- lines -----------------------------------------------------------------

std::string FileNameOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Looks at the file name alone, so a folder with "texts" in its name does not count. The mapped
// "victorytexts.txt" and "losttexts.txt" match as well, while "alltextwindows.txt" does not.
bool IsTextsFile(const std::string& linesFile) { return FileNameOf(linesFile).find("texts") != std::string::npos; }

// The whole path is compared, so the folder must end with its separator. On the victory and lost
// screens the mapped name differs, and this is false.
bool IsTextWindowsFile(const std::string& taskFolder, const std::string& linesFile) {
  return linesFile == taskFolder + kTextWindowsFile;
}

bool IsBlank(const std::string& line) { return screen::TrimSpaces(line).empty(); }

// The place of the key in the line, both compared lowered (Latin and
// Russian letters); npos when the line does not hold it.
std::size_t FindNoCase(const std::string& line, const std::string& lowKey) {
  // Searching for an empty key would succeed at position 0 of every line, and WithoutLinesHolding
  // would then erase them all.
  if (lowKey.empty()) return std::string::npos;
  return vcl::LowerCp1251(line).find(lowKey);
}

// The value after the key found at `at`, up to the next "#".
std::string ValueAt(const std::string& line, std::size_t at, std::size_t keyLength) {
  return screen::TextBefore(line.substr(at + keyLength), "#");
}

// The number (from 1) of the first line holding the key exactly; 0 when none.
int FirstLineWith(const std::vector<std::string>& lines, const std::string& key) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(key) != std::string::npos) return static_cast<int>(i) + 1;
  return 0;
}

// The number after the first line holding the key exactly; 0 when none.
int LineAfter(const std::vector<std::string>& lines, const std::string& key) {
  const int n = FirstLineWith(lines, key);
  // When the key is in the last line, this is one more than the number of lines, which InsertAs
  // takes as appending.
  return n == 0 ? 0 : n + 1;
}

void WithoutLinesHolding(std::vector<std::string>& lines, const std::string& key) {
  const std::string lowKey = vcl::LowerCp1251(key);
  std::erase_if(lines, [&](const std::string& line) { return FindNoCase(line, lowKey) != std::string::npos; });
}

// The line put so that it becomes line n: first for 0, before line n for a
// line of the file, after the last for a larger n, nowhere for a negative n.
void InsertAs(std::vector<std::string>& lines, const std::string& line, int n) {
  if (n < 0) return;
  // With five lines, n = 3 inserts at index 2, before the third line, and n = 9 is held to index
  // 5, the end.
  const std::size_t at = n == 0 ? 0 : std::min(static_cast<std::size_t>(n - 1), lines.size());
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
}

// The lines into "timtim.tim", which then takes the file's place in one step.
}  // namespace

LinesKind LinesKindOf(const std::string& objectName) {
  auto begins = [&](const char* prefix) { return objectName.rfind(prefix, 0) == 0; };
  // Has to be tested before "text", which every text window name also begins with.
  if (begins("textwindow")) return LinesKind::TextWindow;
  if (begins("text")) return LinesKind::Text;
  if (begins("list")) return LinesKind::List;
  if (begins("button")) return LinesKind::Button;
  return LinesKind::None;
}

std::string LinesFileFor(const std::string& taskFolder, const std::string& screenCaption,
                         const std::string& objectName) {
  std::string file;
  switch (LinesKindOf(objectName)) {
    case LinesKind::TextWindow: file = kTextWindowsFile; break;
    case LinesKind::Text:
    case LinesKind::List: file = "allbacktexts.txt"; break;
    case LinesKind::Button: file = "allbuttons.txt"; break;
    case LinesKind::None: return std::string();
  }
  // Texts and lists share one file, so only the object name inside the keys tells their lines
  // apart.
  return MapFileToScreen(taskFolder + file, screenCaption);
}

EditorInstructions InstructionsFor(LinesKind kind, const std::string& o) {
  switch (kind) {
    case LinesKind::TextWindow: return {kTwLabel2, kTwLabel3, kTwLabel4, kSampleOpen + o + kTwLabel5End};
    case LinesKind::Text: return {kTextLabel2, kRememberLines, kTextLabel4, kSampleOpen + o + kTextLabel5End};
    case LinesKind::List: return {kListLabel2, kRememberLines, kListLabel4, kSampleOpen + o + kListLabel5End};
    case LinesKind::Button:
      return {kButtonLabel2, kRememberLines, kButtonLabel4, kButtonLabel5Open + o + kButtonLabel5End};
    case LinesKind::None: break;
  }
  return {};
}

std::string ButtonHintLine(const std::string& objectName) { return "*" + objectName + kButtonHintEnd; }

std::vector<std::string> LoadEditorLines(const std::string& taskFolder, const std::string& linesFile,
                                         const std::string& o) {
  std::vector<std::string> memo;
  if (IsTextsFile(linesFile) && vcl::FileExists(linesFile)) {
    // Every numbered line the player could show, gaps skipped, so that what
    // the memo holds is what "WRITE" keeps.
    const std::vector<std::string> lines = vcl::ReadAllLines(linesFile);
    for (int n = 1; n <= 100; ++n) {
      // The closing "*" keeps string1 from matching the lines of string10 to string19.
      const std::string key = "*" + o + "*string" + vcl::IntToStr(n) + "*";
      const std::string lowKey = vcl::LowerCp1251(key);
      for (const std::string& line : lines) {
        const std::size_t at = FindNoCase(line, lowKey);
        if (at == std::string::npos) continue;
        std::string value = ValueAt(line, at, key.size());
        if (!value.empty()) memo.push_back(std::move(value));
        // The first line with this number decides, even when its value is empty; later duplicates
        // are not looked at.
        break;
      }
    }
  }
  if (IsTextWindowsFile(taskFolder, linesFile)) {
    const std::string key = "*" + o + "*rightanswer*";
    const std::string lowKey = vcl::LowerCp1251(key);
    for (const std::string& line : vcl::ReadAllLines(linesFile)) {
      const std::size_t at = FindNoCase(line, lowKey);
      if (at == std::string::npos) continue;
      // Unlike text strings, answers lose their outer blanks, and one made only of blanks is left
      // out.
      std::string answer = screen::TrimSpaces(ValueAt(line, at, key.size()));
      if (!answer.empty()) memo.push_back(std::move(answer));
    }
  }
  if (LinesKindOf(o) == LinesKind::Button) {
    // Left open after "click", so that clickALLGOOD and clickALLBAD lines are found too. They
    // enter the memo whole, keys included, because they are written back as they stand.
    const std::string lowKey = vcl::LowerCp1251("*" + o + "*click");
    for (const std::string& line : vcl::ReadAllLines(linesFile))
      if (FindNoCase(line, lowKey) != std::string::npos) memo.push_back(line);
    memo.push_back(ButtonHintLine(o));
  }
  return memo;
}

// An empty memo is a valid input: the object's old lines go and nothing takes their place. A file
// that does not exist is not created.
void WriteEditorLines(const std::string& taskFolder, const std::string& linesFile, const std::string& o,
                      const std::vector<std::string>& memoLines) {
  if (!vcl::FileExists(linesFile)) return;
  std::vector<std::string> lines = vcl::ReadAllLines(linesFile);
  bool changed = false;
  if (IsTextsFile(linesFile)) {
    const std::string key = "*" + o + "*string";
    // The place must be found before the removal, which takes away the very lines it is found by.
    int anchor = FirstLineWith(lines, key);
    if (anchor == 0) anchor = FirstLineWith(lines, "*" + o + "*");
    WithoutLinesHolding(lines, key);
    int n = 0;
    for (const std::string& line : memoLines) {
      if (IsBlank(line)) continue;
      // Counted after the blank check, so numbers have no gaps: a memo of "A", "", "B" is stored
      // as string1 and string2.
      ++n;
      InsertAs(lines, ">>>*" + o + "*string" + vcl::IntToStr(n) + "*" + line + "#", anchor == 0 ? n : anchor + n - 1);
    }
    changed = true;
  }
  if (IsTextWindowsFile(taskFolder, linesFile)) {
    const std::string key = "*" + o + "*rightanswer*";
    int anchor = FirstLineWith(lines, key);
    // With no earlier answers, the new ones go below the object's text line, else its font size
    // line, else its first line, and at the top of the file as a last resort.
    if (anchor == 0) anchor = LineAfter(lines, "*" + o + "*text*");
    if (anchor == 0) anchor = LineAfter(lines, "*" + o + "*fontsize*");
    if (anchor == 0) anchor = LineAfter(lines, "*" + o + "*");
    if (anchor == 0) anchor = 1;
    WithoutLinesHolding(lines, key);
    for (const std::string& line : memoLines) {
      if (IsBlank(line)) continue;
      // Moving the anchor on with each line keeps the memo's order; a fixed one would reverse it.
      InsertAs(lines, ">>>" + key + line + "#", anchor++);
    }
    changed = true;
  }
  if (LinesKindOf(o) == LinesKind::Button) {
    const std::string key = "*" + o + "*click";
    int anchor = FirstLineWith(lines, key);
    // Reached only when the button has no click lines yet; each further step is a wider search for
    // a line of this button.
    if (anchor == 0) anchor = LineAfter(lines, "*" + o + "visible*");
    if (anchor == 0) anchor = LineAfter(lines, "*" + o + "*");
    if (anchor == 0) anchor = 1;
    WithoutLinesHolding(lines, key);
    for (const std::string& line : memoLines) {
      // Drops the hint that LoadEditorLines put at the end of the memo, along with any typed line
      // containing the same words.
      if (IsBlank(line) || line.find(kNewActions) != std::string::npos) continue;
      // No prefix, key or "#" is added here: the typed line must already carry its own "*" name
      // "*click" key, or the next load will not find it.
      InsertAs(lines, line, anchor++);
    }
    changed = true;
  }
  // When no branch applied, the file is not rewritten at all.
  if (changed) screen::WriteLinesThroughTemp(linesFile, lines);
}

}  // namespace designer
