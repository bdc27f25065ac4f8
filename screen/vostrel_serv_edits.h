// Text windows of the main screen: one-line edit fields into which the player
// types answers. The Ura screen has none.
#pragma once
#include "screen/description.h"
#include "screen/host.h"

namespace screen {

// This unit's measure readers and centre flag.
MeasureReader& EditsMeasures(BuilderHost& host);

// Text windows 1 to 100 from TaskFolder + "alltextwindows.txt" into
// TextWindows. A window is one line of its font high, measured with the
// host's LabelServant.
void BuildTextWindows(BuilderHost& host);

}  // namespace screen
