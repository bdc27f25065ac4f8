// The host base form: the main window that both programs' TForm1 derive
// from, and the test host too. It holds what the two programs share of a
// host: the members the builders use (measuring image and label, video window
// and filter graph), the sound stream, sound and video playback, opening and
// closing the media, the loading of a button's pressed and normal picture,
// the freeing of the screen, and the task-folder rule. The measure readers
// and object tables come with the host interface (screen/host.h).
//
// What a program's TForm1 must provide on top of it:
//   - its form description: name "Form1", caption, colour, font, window state,
//     and any design-time members of its own (created after the base's);
//   - the video window's colour, passed to the constructor;
//   - GetFlavour, AttachHandlers and ShowFileError (screen/host.h): its
//     handlers and its error window. The designer attaches its handlers where
//     DesignerHandlers (screen/host.h) says, and gives the window itself its
//     drag over and drop handlers, so that objects can be dropped anywhere;
//   - ButtonPicturesFile: which description file holds a button's pictures;
//   - its event handlers: FormCreate calls OpenMedia, FormDestroy calls
//     CloseMedia, the first activation locates the task folder (WorkDir,
//     PlayerExeName, TaskFolderFor) and builds; a rebuild first frees the
//     screen with FreeScreen;
//   - a destructor that calls BeforeDestruction, BeginDestroy and
//     DestroyComponents itself, so that OnDestroy and the screen's objects go
//     while the whole TForm1 still exists.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/bass.h"
#include "platform/classes.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/stdctrls.h"
#include "platform/video.h"
#include "screen/host.h"

namespace screen {

// ---- the task-folder rule ----------------------------------------------------

// The program file's name: `exePath` with every folder part taken off ("/"
// and "\" both separate folders).
std::string PlayerFileName(const std::string& exePath);
// The task folder of both programs: `workDir` + "data_" + `playerExeName`
// without any ".exe" (exact case) + "/".
std::string TaskFolderFor(const std::string& workDir, const std::string& playerExeName);

// ---- the host base form ------------------------------------------------------

class HostForm : public vcl::TForm, public BuilderHost {
 public:
  // Creates the members the builders use: ImageServant, LabelServant,
  // FilterGraph1 and VideoWindow1 (hidden, in `videoWindowColour`, bound to
  // the filter graph), in this order.
  HostForm(vcl::TComponent* owner, vcl::TColor videoWindowColour);
  ~HostForm() override;

  // The handle of the sound started last; 0 when none or when it failed.
  vcl::HSTREAM SoundStream = 0;

  // ---- media ------------------------------------------------------------------
  // Opens the sound device (its result is not looked at: without a device the
  // program simply plays silently).
  void OpenMedia();
  // Frees the filter graph, then releases the sound device.
  void CloseMedia();

  // ---- BuilderHost ------------------------------------------------------------
  // One sound at a time: the one playing is stopped and freed first.
  void PlayAudio(const std::string& fileName) override;
  // Plays VideoFileName in VideoWindow1, a size of 0 taken from the video.
  void PlayVideo() override;
  void PrepareMedia(const std::string& soundFile, const std::string& videoFile) override;
  vcl::TForm& Form1() override { return *this; }
  vcl::TImage& ImageServant() override { return *imageServant_; }
  vcl::TLabel& LabelServant() override { return *labelServant_; }
  vcl::TVideoWindow& VideoWindow1() override { return *videoWindow_; }
  vcl::TFilterGraph& FilterGraph1() override { return *filterGraph_; }

  // ---- buttons ------------------------------------------------------------------
  // A button's number as text: its component name with every "Nazhimalka"
  // and then every "URA" taken out.
  static std::string ButtonNumber(const std::string& componentName);
  // The description file (full path) that holds a button's pictures.
  virtual std::string ButtonPicturesFile(const vcl::TControl& button) const = 0;
  // The button's "*pressedname*" or "*name*" picture, read in the program's
  // key case; left unchanged when the file, the value or the picture is
  // missing, or when `button` is no picture.
  void ShowPressedPicture(vcl::TObject* button);
  void ShowNormalPicture(vcl::TObject* button);

  // ---- the screen ---------------------------------------------------------------
  // Frees every control but the measuring image and label, the video window
  // and those `keep` names, which are returned (see screen::FreeScreen).
  std::vector<vcl::TRef<vcl::TControl>> FreeScreen(const std::function<bool(const vcl::TControl&)>& keep = {}) {
    return screen::FreeScreen(*this, keep);
  }

 private:
  void LoadButtonPicture(vcl::TObject* sender, const std::string& keyWord);

  vcl::TImage* imageServant_ = nullptr;
  vcl::TLabel* labelServant_ = nullptr;
  vcl::TFilterGraph* filterGraph_ = nullptr;
  vcl::TVideoWindow* videoWindow_ = nullptr;
};

}  // namespace screen
