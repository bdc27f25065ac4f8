// The designer's main window: the design screen. It hosts the screen builders
// in design mode, builds the edited screen when it is first activated (and
// again on "Renew" and on a switch of the edited screen), lets every object be
// dragged and selected, and ends the designer when it is closed.
#pragma once
#include <string>

#include "designer/tarnwick_windows.h"
#include "platform/classes.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"
#include "screen/host_form.h"

namespace designer {

// The program: the application object, the design screen and its six
// companion windows, and the message loop. Returns the process's exit code.
int ProgramMain(int argc, char** argv);

// ---- globals of the main unit ----------------------------------------------
// The task folder, the player's file name, the text label map and the video
// file name are kept by the design screen as the builders' shared globals
// (Form1->TaskFolder, Form1->PlayerExeName, ...).

// WorkDir, which the error window reads too, is declared with what the
// windows ask of each other (designer/tarnwick_windows.h).
extern std::string DesignState;  // "", "weareingame" or "must do it again"
extern int GrabX, GrabY;         // where the mouse took hold of the dragged object

// The player's file name, from which the task folder's name is made.
inline constexpr const char* kPlayerExeName = "Pelmora.exe";
// The states of DesignState.
inline constexpr const char* kInGame = "weareingame";
inline constexpr const char* kDoItAgain = "must do it again";

class TForm1 : public screen::HostForm {
 public:
  explicit TForm1(vcl::TComponent* owner);
  ~TForm1() override;

  // ---- design-time members ------------------------------------------------
  // ImageServant, LabelServant, VideoWindow1 and FilterGraph1 come with the
  // host base. The others are never used; they go with the first rebuild.
  vcl::TRef<vcl::TLabel> Label1;  // hidden, bold; a click on an object clears it
  vcl::TRef<vcl::TImage> ImageClock;
  vcl::TRef<vcl::TLabel> LabelTime;
  vcl::TRef<vcl::TShape> ShapeServant;
  vcl::TRef<vcl::TListBox> ListBox1;

  // ---- handlers -------------------------------------------------------------
  void FormCreate(vcl::TObject* sender);
  // Builds the edited screen (see DesignState).
  void FormActivate(vcl::TObject* sender);
  void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
  void FormDestroy(vcl::TObject* sender);
  void AnyCOntrolMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  void FormDragOver(vcl::TObject* sender, vcl::TObject* source, int x, int y, vcl::TDragState state, bool& accept);
  void FormDragDrop(vcl::TObject* sender, vcl::TObject* source, int x, int y);
  void AnyControlEndDrag(vcl::TObject* sender, vcl::TObject* target, int x, int y);
  void AnyControlClick(vcl::TObject* sender);

  // ---- screen::BuilderHost and screen::HostForm ----------------------------
  screen::Flavour GetFlavour() const override { return screen::Flavour::Designer; }
  void AttachHandlers(screen::ObjectKind kind, vcl::TControl& control, bool firstLineOfBlock,
                      bool pressedPictureExists) override;
  void ShowFileError(const std::string& text) override;
  // The file of the edited screen that holds its buttons.
  std::string ButtonPicturesFile(const vcl::TControl& button) const override;

 private:
  // The dragged object's new place into its top and left cells.
  void WritePlace(vcl::TControl& object);
  void LocateTaskFolder();
  void BuildEditedScreen();
};

extern TForm1* Form1;

// The object name whose cells take a dragged object's place: a line label
// becomes its block ("text" + block), a button "button" + its number; any
// other name stays.
std::string DragObjectName(const std::string& componentName, const std::vector<screen::TextBlockInfo>& map);

// "/100*" and the hundredths of `whole` that `part` makes, rounded half to even.
std::string HundredthsCell(int part, int whole);

}  // namespace designer
