// Picture buttons of the main screen and, through a Ura ScreenBuild, of the
// Ura screen.
#pragma once
#include "screen/description.h"
#include "screen/host.h"
#include "screen/vostrel_serv_backpic.h"

namespace screen {

// This unit's measure readers and centre flag.
MeasureReader& KnopkiMeasures(BuilderHost& host);

// Buttons 1 to 30 of the main screen from TaskFolder + "allbuttons.txt",
// named "Nazhimalka" N, into Buttons.
void BuildButtons(BuilderHost& host);

// The same builder on any screen: buttons 1 to b.buttonCount from b.file,
// names and flags by b's key cases. With a Ura build (UraScreenBuild) they are
// named "URANazhimalka" N, get UraButton handlers and go into UraButtons.
void BuildButtons(const ScreenBuild& b);

// The pictures a screen's build will load, decoded ahead on other threads
// while the build goes on: those of its background builders (`background`)
// and of its buttons (`buttons`), in the order they are loaded. Within a
// picture build (vcl::PictureBuild) only.
void PrefetchScreenPictures(const ScreenBuild& background, const ScreenBuild& buttons);
// The main screen's, from "allbackpictures.txt" and "allbuttons.txt".
void PrefetchMainScreenPictures(BuilderHost& host);

}  // namespace screen
