// The edited screen, without any window: which screen the designer edits, the
// files that screen's objects live in, and the values its description files
// hold as the fill-in form shows them. The write-back, the object copies, the
// background template, the action check, the line editor's files and the
// fill-in form's rows all read the edited screen through this unit.
#pragma once
#include <string>

namespace designer {

// The captions of the fill-in form's screen button, the designer's only record
// of which screen is being edited. Compared exactly.
inline constexpr const char* kEditingMain = "Editing Main Screen";
inline constexpr const char* kEditingVictory = "Editing VICTORY Screen";
inline constexpr const char* kEditingLost = "Editing LOST Screen";

// The path of the edited screen's file for a main-screen file path or a bare
// file name. The folder part (up to the last "/" or "\") is kept as it is; only
// the file name is mapped, by `screenCaption`.
std::string MapFileToScreen(const std::string& path, const std::string& screenCaption);

// The raw value of a key in a description file: the first line holding the
// key (ignoring case), the text after the key's first occurrence up to the
// next "#", blanks kept. Empty when the file or the line is missing.
std::string RawValue(const std::string& fileName, const std::string& key);

// The text shown for a division item: "/" divisor "*" multiplier, both as
// written.
std::string DivisionText(const std::string& fileName, const std::string& key);

}  // namespace designer
