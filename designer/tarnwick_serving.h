// The action check: every object word of the edited screen's button lines
// must name an object that the design screen shows.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/classes.h"
#include "screen/host.h"

namespace designer {

// How the designer reports a text in its modal error window (the host's
// ShowFileError); returns when the window is closed.
using ReportFn = std::function<void(const std::string& text)>;

// The component name under which the design screen shows the object that an
// action word names; "no such object" (or, for a text block without lines,
// "пустой текст" in cp1251) when no component can carry it. Buttons are named
// by the edited screen (`screenCaption`), text blocks by the text label map
// of the screen last built.
std::string ObjectToComponentName(const std::string& objectName, const std::string& screenCaption,
                                  const std::vector<screen::TextBlockInfo>& textLabelMap);

// Reads the action lines of buttons 1 to 30 from the edited screen's buttons
// file in `taskFolder` and reports, one window per word in the order first
// action, success branch, failure branch, each object word that names no
// component of `designScreen` (its own components, compared by exact name).
// The file is only read.
void CheckButtonActionObjects(const std::string& taskFolder, const std::string& screenCaption,
                              const std::vector<screen::TextBlockInfo>& textLabelMap,
                              const vcl::TComponent& designScreen, const ReportFn& showFileError);

}  // namespace designer
