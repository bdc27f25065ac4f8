// The action interpreter: reading the segments of a button's action lines,
// finding the object a segment names in the main window's object tables, and
// carrying out one action on it.
#pragma once
#include <cstdint>
#include <string>

#include "platform/classes.h"
#include "platform/controls.h"
#include "platform/stdctrls.h"
#include "screen/host_form.h"

namespace player {

// ---- the interpreter's globals -----------------------------------------------
// The main window sets the start folder and the clicked button, reads what a
// "startprogram" asked for when it closes, and counts the pause down.

extern std::string WorkDir;           // the current directory at the start, with "/"
extern bool StartOnClose;             // a "startprogram" asked for a program to be opened
extern std::string StartProgramName;  // that program's file name
extern std::string StartProgramDir;   // its folder with the separator, or empty
extern int PauseTenths;               // the count of the last "pause"
extern vcl::TRef<vcl::TControl> ClickedControl;  // the button whose click started last
extern std::string ObjectName;        // the object word read last
extern int ObjectIndex;               // its number less one

// ---- action lines ------------------------------------------------------------

// The text of `line` after the first `open`, up to the first `close` in what
// follows, trimmed of blanks. Empty when `open` or `close` occurs nowhere in
// the line. Every search is exact and starts at the line's first character.
std::string SegmentText(const std::string& line, const std::string& open, const std::string& close);

// The segments of one action line. `tag` is the line's tag as the reader
// builds it ("*button3*click*"); for an all-good or all-bad line only the
// first action counts.
struct ActionLine {
  std::string firstWord;      // after the tag, up to "#"
  std::string firstAction;    // after the line's first "#", up to "^"
  std::string successWord;    // after "^", up to "&"
  std::string successAction;  // after the first "&", up to "+"
  std::string failureWord;    // after "+", up to "="
  std::string failureAction;  // after the first "=", up to "~"
};
ActionLine ParseActionLine(const std::string& line, const std::string& tag);

// The sleep of a "pause" of `tenths` tenths of a second, in milliseconds,
// without overflow (0 for a count of 0 or below).
std::uint64_t PauseMilliseconds(int tenths);

// What an object word names: a kind word in lower case at its start, or any
// word beginning with "video" in any letter case.
enum class WordKind { None, TextBlock, TextWindow, Picture, List, Button, Shape, Video };
WordKind KindOfWord(const std::string& word);
// The object number of a word of a numbered kind: the word with every
// occurrence of its kind word removed, read as an integer (0 when it is not).
int NumberOfWord(const std::string& word, WordKind kind);

// ---- the interpreter -----------------------------------------------------------

// Reads the object word between `marker` and `terminator` of `line` into
// ObjectName (and, for a numbered kind, the number less one into ObjectIndex)
// and returns the object it names in the tables of `form`, or nullptr.
vcl::TControl* GetActionObject(screen::HostForm& form, const std::string& line, const std::string& marker,
                               const std::string& terminator);

// Carries out one trimmed action on `obj` (nullptr: none). `textIndex` is the
// text block number less one when `word` names a text block. False only when
// a "checktext" fails.
bool RunAction(screen::HostForm& form, vcl::TRef<vcl::TControl> obj, int textIndex, const std::string& word,
               const std::string& action);

// True when the text typed into `edit` is one of the right answers stored
// for the object word `word` in the task folder's "alltextwindows.txt".
bool EditCheck(const std::string& taskFolder, const vcl::TEdit& edit, const std::string& word);

}  // namespace player
