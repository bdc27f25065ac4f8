#include "screen/build_errors.h"
#include "screen/vostrel_serv_URA.h"

#include <vector>

#include "platform/classes.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/sysutils.h"
#include "platform/graphics.h"
#include "screen/File_functions.h"
#include "platform/picture_budget.h"
#include "screen/Stroki_functions.h"
#include "screen/vostrel_serv_backpic.h"
#include "screen/vostrel_serv_knopki.h"
#include "screen/vostrel_serv_nadpisi.h"

namespace screen {

namespace {

std::string& PicturesFile() {
  static std::string file;
  return file;
}

std::string& TextsFile() {
  static std::string file;
  return file;
}

void ChooseFiles(const BuilderHost& host, bool victory) {
  PicturesFile() = host.TaskFolder + (victory ? "victorypictures.txt" : "lostpictures.txt");
  TextsFile() = host.TaskFolder + (victory ? "victorytexts.txt" : "losttexts.txt");
}

// One line, "5" for a victory and "2" for a loss, put in place of the old
// file in one step (a full disk leaves the old file, a link is replaced). A
// file that cannot be written is reported with its name and the reason, and
// the Ura screen follows all the same: the task can still be finished.
void WriteResultFile(const std::string& name, bool victory) {
  try {
    vcl::TextFileWriter writer(name);
    writer.WriteLine(victory ? "5" : "2");
    writer.Close();
  } catch (const vcl::EInOutError& e) {
    vcl::Application->HandleException(
        nullptr, vcl::EInOutError(vcl::Format("Cannot write the result file \"%s\": ", name) + e.Message()));
  }
}

ScreenBuild PicturesBuild(BuilderHost& host) { return UraScreenBuild(host, UraMeasures(host), PicturesFile()); }

void ApplyScreenColour(BuilderHost& host, KeyCase keyCase, bool defaultWithoutValue) {
  const std::string colour = ReadValue(PicturesFile(), "*screencolor*", keyCase);
  if (!colour.empty())
    BuildOrSkip([&] { host.Form1().SetColor(vcl::StringToColor(colour)); });
  else if (defaultWithoutValue)
    host.Form1().SetColor(vcl::clBtnFace);
}

void RunBuilders(BuilderHost& host) {
  vcl::PictureBuild pictures;
  PrefetchScreenPictures(PicturesBuild(host), PicturesBuild(host));
  BuildUraFonTiles(host);
  BuildUraBigFon(host);
  BuildUraFrames(host);
  BuildUraPictures(host);
  BuildUraCorners(host);
  BuildUraTexts(host);
  BuildUraButtons(host);
  PlayUraSound(host);
  PlaceUraVideo(host);
}

// The names the Ura screen gives its buttons; a kept button renamed below
// begins with one "URA" more and never takes such a name again.
bool IsUraButtonName(const std::string& name) { return name.rfind("URANazhimalka", 0) == 0; }

// A Ura button that outlives its screen (its click runs on) still holds the
// name "URANazhimalka" N, which the new screen's button N needs. It is given
// one "URA" more in front, as often as needed for a name that no component
// of the window has: the button handlers take every "Nazhimalka" and then
// every "URA" out of the name, so it keeps its number and stays a Ura button
// for the rest of its click and its release.
void MakeRoomForNewUraButton(vcl::TForm& form, vcl::TControl& kept) {
  if (!IsUraButtonName(kept.Name())) return;
  std::string name = "URA" + kept.Name();
  while (form.FindComponent(name) != nullptr) name = "URA" + name;
  kept.SetName(name);
}

// Frees the running screen but the controls whose click runs (the clicked
// one among them), which are hidden instead.
void FreeScreenKeepingClicks(BuilderHost& host, vcl::TControl* clicked) {
  const std::vector<vcl::TRef<vcl::TControl>> kept = FreeScreen(
      host, [&](const vcl::TControl& control) { return &control == clicked || host.ClickRunning(control); });
  for (const vcl::TRef<vcl::TControl>& ref : kept) {
    if (!ref) continue;
    ref->SetVisible(false);
    MakeRoomForNewUraButton(host.Form1(), *ref);
  }
}

}  // namespace

MeasureReader& UraMeasures(BuilderHost& host) { return host.Measures(MeasureUnit::Ura); }

const std::string& UraPicturesFile() { return PicturesFile(); }
const std::string& UraTextsFile() { return TextsFile(); }

std::string PlayerResultFileName(const std::string& playerExeName) {
  return ReplaceAll(".exe", "", "mark for " + playerExeName + ".txt");
}

void ShowUraScreen(BuilderHost& host, UraChoice choice) {
  const BuildSnapshot snapshot;
  const bool victory = choice == UraChoice::Victory;
  WriteResultFile("tim.txt", victory);
  ChooseFiles(host, victory);
  for (const std::string* file : {&PicturesFile(), &TextsFile()})
    if (!vcl::FileExists(*file)) host.ShowFileError(file->substr(host.TaskFolder.size()));
  ApplyScreenColour(host, KeyCase::IgnoreCase, true);
  RunBuilders(host);
}

void ShowUraScreen(BuilderHost& host, vcl::TControl* clicked) {
  const BuildSnapshot snapshot;
  host.FilterGraph1().Stop();
  host.FilterGraph1().SetActive(false);
  if (host.VideoWindow1().Visible()) host.VideoWindow1().SetVisible(false);
  WriteResultFile(PlayerResultFileName(host.PlayerExeName), host.Victory);
  ChooseFiles(host, host.Victory);
  FreeScreenKeepingClicks(host, clicked);
  // Without a colour of its own the Ura screen keeps the main screen's.
  ApplyScreenColour(host, KeyCase::Exact, false);
  RunBuilders(host);
}

void BuildUraFonTiles(BuilderHost& host) { BuildFonTiles(PicturesBuild(host)); }
void BuildUraBigFon(BuilderHost& host) { BuildBigFon(PicturesBuild(host)); }
void BuildUraFrames(BuilderHost& host) { BuildFrames(PicturesBuild(host)); }
void BuildUraPictures(BuilderHost& host) { BuildPictures(PicturesBuild(host)); }
void BuildUraCorners(BuilderHost& host) { BuildCorners(PicturesBuild(host)); }
void BuildUraTexts(BuilderHost& host) { BuildTexts(UraScreenBuild(host, UraMeasures(host), TextsFile())); }
void BuildUraButtons(BuilderHost& host) { BuildButtons(PicturesBuild(host)); }
void PlayUraSound(BuilderHost& host) { PlayScreenSound(PicturesBuild(host)); }
void PlaceUraVideo(BuilderHost& host) { PlaceScreenVideo(PicturesBuild(host)); }

}  // namespace screen
