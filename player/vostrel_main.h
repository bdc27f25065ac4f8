// The player's main window: the task screen. It hosts the screen builders,
// builds the main screen once when it is first activated, plays sounds and
// videos, and runs the buttons' action lines.
#pragma once
#include <string>
#include <vector>

#include "platform/classes.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"
#include "player/vostrel_serv_serv.h"
#include "screen/host_form.h"

namespace player {

// The program: the application object, the main window, the error window and
// the message loop. Returns the process's exit code.
int ProgramMain(int argc, char** argv);

// ---- globals of the main unit ----------------------------------------------
// The task folder and the player's own file name are kept by the main window
// as the builders' shared globals (Form1->TaskFolder, Form1->PlayerExeName);
// the globals that the action lines read and set live with their interpreter
// (player/vostrel_serv_serv.h).

// The player's main window: the host base form (measuring members, video
// window, sound and video, button pictures, screen freeing) with the
// player's own handlers.
class TForm1 : public screen::HostForm {
 public:
  explicit TForm1(vcl::TComponent* owner);
  ~TForm1() override;

  // ---- design-time members ------------------------------------------------
  // ImageServant, LabelServant, VideoWindow1 and FilterGraph1 come with the
  // host base. The others are never used by the player; they go with the
  // main screen when the Ura screen replaces it.
  vcl::TRef<vcl::TImage> ImageClock;
  vcl::TRef<vcl::TLabel> LabelTime;
  vcl::TRef<vcl::TListBox> ListBox1;
  vcl::TRef<vcl::TWinControl> VideoPanel;
  vcl::TRef<vcl::TShape> ShapeServant;

  // ---- handlers -------------------------------------------------------------
  void FormCreate(vcl::TObject* sender);
  void FormActivate(vcl::TObject* sender);
  void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
  void FormDestroy(vcl::TObject* sender);
  // Counts the pause down; its timer is never enabled, so nothing calls it.
  void Timer1Timer(vcl::TObject* sender);
  void AllButtonsMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  void AllButtonsMouseUp(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  void AllButtonsClick(vcl::TObject* sender);

  // True when the text typed into `edit` is one of the right answers stored
  // for the object word `word` in "alltextwindows.txt" (player::EditCheck).
  bool EditCheck(vcl::TEdit& edit, const std::string& word);

  // The description file that holds a button's pictures and click lines, and
  // its number as text, from its component name.
  struct ButtonIdentity {
    std::string file;
    std::string number;
  };
  ButtonIdentity IdentifyButton(const vcl::TControl& button) const;

  // ---- screen::BuilderHost and screen::HostForm ----------------------------
  screen::Flavour GetFlavour() const override { return screen::Flavour::Player; }
  void AttachHandlers(screen::ObjectKind kind, vcl::TControl& control, bool firstLineOfBlock,
                      bool pressedPictureExists) override;
  void ShowFileError(const std::string& text) override;
  bool ClickRunning(const vcl::TControl& control) const override;
  std::string ButtonPicturesFile(const vcl::TControl& button) const override { return IdentifyButton(button).file; }

 private:
  void RunLines(const std::vector<std::string>& lines, const std::string& tag, const vcl::TRef<vcl::TControl>& button);

  // "weareingame" once the first activation has built the main screen: the
  // window is activated again whenever the error window hands the focus back.
  std::string gameState_;
  // The buttons whose click is running, innermost last (clicks nest while a
  // "pause" lets waiting messages through).
  std::vector<vcl::TRef<vcl::TControl>> runningClicks_;
  friend class RunningClick;
};

extern TForm1* Form1;

}  // namespace player
