// What the designer's windows ask of the windows above them. The windows lie
// in layers: the error window lowest, then the line editor, the examples
// window and the button action constructor over it, the delete and copy
// dialog, the fill-in form, and the design screen on top, which creates them
// all. A window's unit includes the headers of the windows below it only;
// what it asks of a window above goes through the few routines here, each
// defined in the unit of the window that answers.
#pragma once
#include <string>

#include "platform/forms.h"
#include "screen/host_form.h"

namespace designer {

// ---- the design screen (designer/tarnwick_main.cpp) -----------------------------

// The design screen while it exists, as the builders' host: its task folder,
// text label map, size, and sound and video. nullptr without one.
screen::HostForm* DesignScreen();

// The design screen's task folder, empty without a design screen.
inline std::string DesignTaskFolder() {
  const screen::HostForm* designScreen = DesignScreen();
  return designScreen ? designScreen->TaskFolder : std::string();
}

// Builds the edited screen again on the design screen, which the caller has
// freed, without locating the task folder again. Nothing without a design
// screen.
void BuildDesignScreenAgain();

extern std::string WorkDir;  // the current directory at the first activation, with "/"

// ---- the fill-in form (designer/tarnwick_formular.cpp) --------------------------

// The caption of the fill-in form's screen button: which screen is edited
// (the main screen without a fill-in form).
std::string EditedScreen();

// Hides the fill-in form's row of `object` (TForm2::HideRow); nothing without
// a fill-in form.
void HideFillInRow(const std::string& object);

// The companion window activated last ("Form2", "Form4", "Form5", "Form6").
extern std::string LastActiveForm;

// ---- the examples window and the button action constructor --------------------
// (designer/tarnwick_buttonacts.cpp, designer/tarnwick_buttoncondtructor.cpp),
// which the line editor opens and closes. nullptr when not made.

vcl::TForm* ExamplesWindow();
vcl::TForm* ConstructorWindow();

}  // namespace designer
