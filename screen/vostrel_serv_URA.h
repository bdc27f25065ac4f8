// The Ura screen: the victory or loss screen with which a task ends. It
// writes the result file, names the two description files of the chosen
// screen and builds the screen from them with the main screen's builders run
// on those files (Ura names, Ura rules): colour, background tiles, big
// background, frames, pictures, corners, texts, buttons, intro sound and
// intro video. It has no shapes, lists or text windows.
#pragma once
#include <string>

#include "platform/controls.h"
#include "screen/description.h"
#include "screen/host.h"

namespace screen {

// The Ura unit's measure readers and centre flag.
MeasureReader& UraMeasures(BuilderHost& host);

// The chosen screen's files (full paths), set by every ShowUraScreen; empty
// before the first call.
const std::string& UraPicturesFile();
const std::string& UraTextsFile();

// The player's result file: "mark for " + the player's file name + ".txt",
// every ".exe" then taken out (exact case). Relative: it goes into the
// current directory.
std::string PlayerResultFileName(const std::string& playerExeName);

// Which Ura screen the designer edits.
enum class UraChoice { Victory, Loss };

// Designer: builds the chosen screen on a design screen that the host has
// already freed (HostForm::FreeScreen). Writes "tim.txt", reports each
// missing Ura description file by its bare name. A result file that cannot be
// written is reported with its name and the reason, and the screen follows.
void ShowUraScreen(BuilderHost& host, UraChoice choice);
// A flag is no choice: ShowUraScreen(host, host.Victory) must not compile
// into either entry.
void ShowUraScreen(BuilderHost& host, bool) = delete;

// Player: replaces the running screen by the screen that host.Victory
// chooses, in the middle of the click of `clicked`. Stops the video, writes
// the result file (a failure is reported, and the screen follows), frees every control of the main window but the measuring
// image, the measuring label, the video window, `clicked` and every control
// whose click is running (host.ClickRunning), which stay alive and hidden,
// then builds. Missing Ura files are not reported.
void ShowUraScreen(BuilderHost& host, vcl::TControl* clicked);

// The nine builders, in the order ShowUraScreen runs them.
void BuildUraFonTiles(BuilderHost& host);
void BuildUraBigFon(BuilderHost& host);
void BuildUraFrames(BuilderHost& host);
void BuildUraPictures(BuilderHost& host);
void BuildUraCorners(BuilderHost& host);
void BuildUraTexts(BuilderHost& host);
void BuildUraButtons(BuilderHost& host);
void PlayUraSound(BuilderHost& host);
void PlaceUraVideo(BuilderHost& host);

}  // namespace screen
