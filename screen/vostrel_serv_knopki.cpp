/*
 * Builds the picture buttons of either screen and gathers the picture files that can be decoded
 * ahead of a build. The BuildButtons overload taking a host only makes the main screen's
 * ScreenBuild and passes it on. Each picture is loaded first into the host's shared image servant,
 * whose size PlacePicture turns into a placement, and then into the button itself.
 * PrefetchScreenPictures looks up names with the same keys and key case as BuildButtons, so a
 * change to that lookup has to be made in both.
 */
#include "screen/build_errors.h"
#include "screen/vostrel_serv_knopki.h"

#include "platform/files.h"
#include "platform/picture_budget.h"

namespace screen {

MeasureReader& KnopkiMeasures(BuilderHost& host) { return host.Measures(MeasureUnit::Knopki); }

void BuildButtons(BuilderHost& host) { BuildButtons(MainScreenBuild(host, KnopkiMeasures(host), "allbuttons.txt")); }

void BuildButtons(const ScreenBuild& b) {
  BuilderHost& host = b.host;
  Table<vcl::TImage>& table = b.ura ? host.Tables().UraButtons : host.Tables().Buttons;
  table.clear();
  const ObjectKind kind = b.Kind(ObjectKind::Button);
  for (int n = 1; n <= b.buttonCount; ++n) {
    // Without the description file the screen simply has no buttons: the table is already cleared
    // and no error is shown.
    if (!vcl::FileExists(b.file)) return;
    const std::string prefix = "*button" + std::to_string(n);
    const std::string pictureFile = ReadValue(b.file, prefix + "*name*", b.buttonNameCase);
    if (pictureFile.empty()) continue;
    // A button with no name is passed over silently, while a named picture that is missing is
    // reported; either way the next number is tried.
    if (!vcl::FileExists(host.TaskFolder + pictureFile)) {
      host.ShowFileError(pictureFile);
      continue;
    }
    // The pressed picture is only checked for, not loaded. The button is built without it too, and
    // AttachHandlers is told whether it exists.
    const std::string pressedFile = ReadValue(b.file, prefix + "*pressedname*", b.buttonNameCase);
    const bool pressedExists = !pressedFile.empty() && vcl::FileExists(host.TaskFolder + pressedFile);
    if (host.IsDesigner() && !pressedFile.empty() && !pressedExists) host.ShowFileError(pressedFile);

    vcl::TImage& servant = host.ImageServant();
    // With stretching off and auto-size on, the servant takes the picture's own size on loading,
    // which PlacePicture needs.
    servant.SetStretch(false);
    servant.SetAutoSize(true);
    if (!BuildOrSkip([&] { servant.Picture().LoadFromFile(host.TaskFolder + pictureFile); })) continue;
    const int cw = host.Form1().ClientWidth(), ch = host.Form1().ClientHeight();
    const Placement place = PlacePicture(b.reader, b.file, prefix, servant.Width(), servant.Height(), cw, ch);

    // Done only once the picture has loaded into the servant, so a number skipped earlier adds no
    // place itself. If 1 and 3 load and 2 is missing, the table has three places and button 3 is
    // at index 2.
    table.resize(static_cast<size_t>(n));
    const bool transparent = FlagSet(b.file, prefix + "transparent*yes# ", b.buttonFlagCase);
    const bool hidden = FlagSet(b.file, prefix + "visible*no# ", b.buttonFlagCase);
    vcl::TImage* button = new vcl::TImage(&host.Form1());
    table[static_cast<size_t>(n - 1)] = button;
    button->SetParent(&host.Form1());
    button->SetName(host.ComponentName(kind, n));
    // The picture is stretched to the placement; with auto-size off, loading it below does not
    // change the size set here.
    button->SetStretch(true);
    button->SetAutoSize(false);
    if (transparent) button->SetTransparent(true);
    button->SetWidth(place.width);
    button->SetHeight(place.height);
    button->SetTop(place.top);
    button->SetLeft(place.left);
    // A failure here comes after the button has its parent and table place, so unlike the
    // servant's load it has a control to delete.
    if (!BuildOrSkip([&] { button->Picture().LoadFromFile(host.TaskFolder + pictureFile); },
                     [&] { delete button; }))
      continue;
    button->SetCursor(vcl::TCursor::crHandPoint);
    if (host.IsDesigner()) {
      if (hidden) button->SetVisible(false);
      host.AttachHandlers(kind, *button, false, pressedExists);
      const std::string hint = host.HintFor(kind, button->Name(), pictureFile, 0);
      if (!hint.empty()) {
        button->SetHint(hint);
        button->SetShowHint(true);
      }
    } else {
      host.AttachHandlers(kind, *button, false, pressedExists);
      if (hidden) button->SetVisible(false);
    }
  }
}

void PrefetchScreenPictures(const ScreenBuild& background, const ScreenBuild& buttons) {
  std::vector<std::string> files;
  // Only a help to the build: a description file that cannot be read is
  // reported by the builder that reads it, in its turn.
  try {
    files = BackgroundPictureFiles(background);
    BuilderHost& host = buttons.host;
    // Only the buttons' own pictures: a pressed one is loaded when pressed.
    if (vcl::FileExists(buttons.file))
      for (int n = 1; n <= buttons.buttonCount; ++n) {
        const std::string name =
            ReadValue(buttons.file, "*button" + std::to_string(n) + "*name*", buttons.buttonNameCase);
        // Missing files are left out without a word, as BuildButtons reports them itself.
        if (!name.empty() && vcl::FileExists(host.TaskFolder + name)) files.push_back(host.TaskFolder + name);
      }
  } catch (const std::exception&) {
    // Names gathered before the error are dropped as well, so nothing is decoded ahead.
    return;
  }
  vcl::PrefetchPictures(files);
}

void PrefetchMainScreenPictures(BuilderHost& host) {
  PrefetchScreenPictures(MainScreenBuild(host, BackpicMeasures(host)),
                         MainScreenBuild(host, KnopkiMeasures(host), "allbuttons.txt"));
}

}  // namespace screen
