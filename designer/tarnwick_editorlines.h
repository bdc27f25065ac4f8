// The line editor's files, without its window: which file holds an object's
// lines, the instructions shown for its kind, and the loading and writing of
// its lines in the edited screen's description files.
#pragma once
#include <string>
#include <vector>

namespace designer {

// What the edited object's lines are, by the prefix of its name
// ("textwindow" before "text").
enum class LinesKind { None, TextWindow, Text, List, Button };
LinesKind LinesKindOf(const std::string& objectName);

// The edited screen's file of the object's lines: the task folder and the
// kind's main-screen file, mapped to the screen of `screenCaption`. Empty for
// a name of no kind.
std::string LinesFileFor(const std::string& taskFolder, const std::string& screenCaption,
                         const std::string& objectName);

// The instruction texts above the memo, cp1251, as the labels hold them
// (a button's last one with "&&" where one "&" shows).
struct EditorInstructions {
  std::string label2, label3, label4, label5;
};
EditorInstructions InstructionsFor(LinesKind kind, const std::string& objectName);

// The last memo line of a button: shows where new lines go; never written.
std::string ButtonHintLine(const std::string& objectName);

// The memo lines of the object as `linesFile` holds them now:
// - a text block or list (the file's name contains "texts"): the values of
//   its string lines 1 to 100 in number order, empty ones and missing
//   numbers skipped;
// - a text window (`linesFile` is the task folder's "alltextwindows.txt"):
//   its right answers trimmed of blanks, in file order;
// - a button: its click, all-good and all-bad lines whole, in file order,
//   then the hint line.
// Keys are found ignoring case, as the writing removes them, and a value is
// taken from where its key was found. A missing text file loads nothing; a
// missing text-window or buttons file raises the file error.
std::vector<std::string> LoadEditorLines(const std::string& taskFolder, const std::string& linesFile,
                                         const std::string& objectName);

// "WRITE": replaces the object's lines in `linesFile` by the memo lines in
// the stored form, where its first old line stood (exact case) or next to
// the object's other lines, in one rewrite through "timtim.tim". Blank memo
// lines are left out, and of a button's lines also those holding
// "новые действия". A missing file is left alone.
void WriteEditorLines(const std::string& taskFolder, const std::string& linesFile, const std::string& objectName,
                      const std::vector<std::string>& memoLines);

}  // namespace designer
