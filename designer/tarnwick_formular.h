// The fill-in form's unit: the edited screen and the mapping of main-screen
// description files to the files of the screen being edited.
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

}  // namespace designer
