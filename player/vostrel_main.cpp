/*
 * Starts the program, builds the task's screen when the main window is first activated, and
 * carries out what the task's text files say about button clicks. A click picks a description file
 * and a button number, collects that button's lines and runs their actions in order. Whether the
 * first actions succeeded decides which closing lines run. Actions may destroy the clicked button
 * or change the screen, so a click fixes its file and number at the start and checks after each
 * action that its button still exists.
 */
#include "player/vostrel_main.h"

#include "platform/files.h"
#include "platform/picture_budget.h"
#include "platform/shell.h"
#include "platform/sysutils.h"
#include "player/vostrel_error.h"
#include "player/vostrel_serv_serv.h"
#include "screen/File_functions.h"
#include "screen/Stroki_functions.h"
#include "screen/description.h"
#include "screen/vostrel_serv_backpic.h"
#include "screen/vostrel_serv_edits.h"
#include "screen/vostrel_serv_knopki.h"
#include "screen/vostrel_serv_nadpisi.h"

namespace player {

TForm1* Form1 = nullptr;

int ProgramMain(int argc, char** argv) {
  vcl::Application->Initialize(argc, argv);
  vcl::Application->CreateForm<TForm1>();
  vcl::Application->CreateForm<TForm2>();
  vcl::Application->Run();
  return 0;
}

// Marks a button's click as running for as long as the click handler runs,
// also when an error abandons it.
class RunningClick {
 public:
  // Clicks can nest, and an inner one ends before the outer, so removing the last entry removes
  // this click's own. A copy would remove a second entry, hence no copying.
  RunningClick(TForm1& form, vcl::TControl* button) : form_(form) { form_.runningClicks_.emplace_back(button); }
  ~RunningClick() { form_.runningClicks_.pop_back(); }
  RunningClick(const RunningClick&) = delete;
  RunningClick& operator=(const RunningClick&) = delete;

 private:
  TForm1& form_;
};

TForm1::TForm1(vcl::TComponent* owner) : screen::HostForm(owner, vcl::clBlack) {
  SetName("Form1");
  SetCaption("PELMORA");
  SetColor(vcl::clBtnFace);
  Font().SetName("Arial");
  Font().SetHeight(-14);
  SetWindowState(vcl::TWindowState::wsMaximized);

  ImageClock = vcl::MakeControl<vcl::TImage>(this, "ImageClock");  // an empty picture

  auto* time = vcl::MakeControl<vcl::TLabel>(this, "LabelTime", false);
  time->SetCaption(" min");
  LabelTime = time;

  ListBox1 = vcl::MakeControl<vcl::TListBox>(this, "ListBox1", false);

  VideoPanel = vcl::MakeControl<vcl::TWinControl>(this, "VideoPanel", false);

  ShapeServant = vcl::MakeControl<vcl::TShape>(this, "ShapeServant", false);

  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  OnDestroy = [this](vcl::TObject* s) { FormDestroy(s); };
  player::Form1 = this;
  player::ErrorWindowOver = this;
}

TForm1::~TForm1() {
  // OnDestroy and the screen objects go while the whole window still exists.
  BeforeDestruction();
  BeginDestroy();
  DestroyComponents();
  // The globals are cleared after the teardown, so code run by it still finds this window. The
  // comparison spares the pointer of a window made later.
  if (player::Form1 == this) player::Form1 = nullptr;
  if (player::ErrorWindowOver == this) player::ErrorWindowOver = nullptr;
}

void TForm1::FormCreate(vcl::TObject*) { OpenMedia(); }

void TForm1::FormActivate(vcl::TObject*) {
  if (gameState_ == "weareingame") return;
  // Set before anything else, so that a further activation, for instance around the modal error
  // window below, does not build the screen a second time.
  gameState_ = "weareingame";

  WorkDir = vcl::GetCurrentDir() + "/";
  PlayerExeName = screen::PlayerFileName(vcl::Application->ExeName());
  // File names are appended to TaskFolder without a separator, so it has to end with one.
  TaskFolder = screen::TaskFolderFor(WorkDir, PlayerExeName);
  if (!vcl::DirectoryExists(TaskFolder)) {
    player::ShowFileError(TaskFolder, true);
    return;
  }
  StartOnClose = false;
  StartProgramName.clear();
  PauseTenths = 0;
  vcl::RemoveStaleTemporaries(TaskFolder);

  // The whole screen is one build: each description file is read once.
  const screen::BuildSnapshot snapshot;
  // Lives until the function returns, like the snapshot, and so spans the prefetch and all the
  // build steps.
  vcl::PictureBuild pictures;
  screen::PrefetchMainScreenPictures(*this);
  screen::BuildMainScreen(*this);
  screen::BuildTextsAndLists(*this);
  screen::BuildTextWindows(*this);
  screen::BuildButtons(*this);
}

void TForm1::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  if (StartOnClose && !StartProgramName.empty()) vcl::ShellOpen(StartProgramName, StartProgramDir);
}

void TForm1::FormDestroy(vcl::TObject*) { CloseMedia(); }

void TForm1::Timer1Timer(vcl::TObject*) {
  // Counts down to 0 and rests there: 2, 1, 0, 0.
  if (PauseTenths != 0) --PauseTenths;
}

// ---- screen::BuilderHost ---------------------------------------------------

void TForm1::AttachHandlers(screen::ObjectKind kind, vcl::TControl& control, bool, bool pressedPictureExists) {
  // Handlers outside the set are left as they are. Those attached capture this form, so it must
  // outlive the control's events.
  const screen::PlayerHandlerSet set = screen::PlayerHandlers(kind, pressedPictureExists);
  if (set.click) control.OnClick = [this](vcl::TObject* s) { AllButtonsClick(s); };
  if (set.mouseDown)
    control.OnMouseDown = [this](vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState sh, int x, int y) {
      AllButtonsMouseDown(s, b, sh, x, y);
    };
  if (set.mouseUp)
    control.OnMouseUp = [this](vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState sh, int x, int y) {
      AllButtonsMouseUp(s, b, sh, x, y);
    };
}

// Not fatal: the caller goes on once the error window is closed.
void TForm1::ShowFileError(const std::string& text) { player::ShowFileError(text, false); }

bool TForm1::EditCheck(vcl::TEdit& edit, const std::string& word) { return player::EditCheck(TaskFolder, edit, word); }

bool TForm1::ClickRunning(const vcl::TControl& control) const {
  for (const vcl::TRef<vcl::TControl>& c : runningClicks_)
    if (c.get() == &control) return true;
  return false;
}

// ---- buttons ----------------------------------------------------------------------

TForm1::ButtonIdentity TForm1::IdentifyButton(const vcl::TControl& button) const {
  const std::string& name = button.Name();
  ButtonIdentity id;
  id.number = ButtonNumber(name);
  // The name is matched with its exact case, and Victory is read at the moment of the call, so the
  // same button can lead to the other file later.
  if (name.find("URANazhimalka") != std::string::npos)
    id.file = TaskFolder + (Victory ? "victorypictures.txt" : "lostpictures.txt");
  else
    id.file = TaskFolder + "allbuttons.txt";
  return id;
}

void TForm1::AllButtonsMouseDown(vcl::TObject* sender, vcl::TMouseButton, vcl::TShiftState, int, int) {
  ShowPressedPicture(sender);
}

void TForm1::AllButtonsMouseUp(vcl::TObject* sender, vcl::TMouseButton, vcl::TShiftState, int, int) {
  ShowNormalPicture(sender);
}

void TForm1::AllButtonsClick(vcl::TObject* sender) {
  auto* button = dynamic_cast<vcl::TControl*>(sender);
  if (!button) return;
  // Turns false once the button is destroyed, which an action below may cause; the raw pointer
  // would not tell.
  const vcl::TRef<vcl::TControl> self(button);
  ClickedControl = button;
  RunningClick running(*this, button);

  // File and number stay those of the click's start, even when a "victory"
  // or "lost" changes the screen meanwhile.
  const ButtonIdentity id = IdentifyButton(*button);
  bool allGood = true;
  // Without its description file a click does nothing and reports nothing.
  if (!vcl::FileExists(id.file)) return;

  // The button's lines are read once for the whole click: its click lines
  // and its all-good and all-bad lines all hold "*button" N "*click". A file
  // with thousands of lines is not searched again from the top for each.
  const std::vector<std::string> clickLines = screen::AllLinesNoCase(id.file, "*button" + id.number + "*click");
  // The closing star keeps the all-good and all-bad lines out of the loop: for button 3,
  // "*button3*click*" is not part of "*button3*clickALLGOOD*". The star after the number likewise
  // keeps button 3 apart from button 31.
  const std::string tag = "*button" + id.number + "*click*";
  for (const std::string& line : clickLines) {
    if (line.empty() || !screen::ContainsNoCase(line, tag)) continue;
    const ActionLine parsed = ParseActionLine(line, tag);

    const vcl::TRef<vcl::TControl> obj1 = GetActionObject(*this, line, tag, "#");
    // The lookup leaves the name and index in shared members that the second lookup below uses
    // again, so they are copied before any action runs.
    const std::string word1 = ObjectName;
    const int index1 = ObjectIndex;
    // A line without a first action counts as successful and goes on to its success action.
    bool ok = true;
    if (!parsed.firstAction.empty()) ok = RunAction(*this, obj1, index1, word1, parsed.firstAction);
    if (!self) return;  // never touch a button that is gone

    vcl::TRef<vcl::TControl> obj2;
    std::string act2;
    if (ok) {
      obj2 = GetActionObject(*this, line, "^", "&");
      act2 = parsed.successAction;
    } else {
      obj2 = GetActionObject(*this, line, "+", "=");
      act2 = parsed.failureAction;
    }
    const std::string word2 = ObjectName;
    const int index2 = ObjectIndex;
    // The result of this second action is ignored; only first actions count for allGood. If the
    // second of three lines fails, its failure action runs, the third line still runs, and the
    // all-bad lines follow.
    if (!act2.empty()) RunAction(*this, obj2, index2, word2, act2);
    if (!self) return;
    if (!ok) allGood = false;
  }
  // With no click lines at all, allGood is still true and the all-good lines run.
  RunLines(clickLines, "*button" + id.number + (allGood ? "*clickALLGOOD*" : "*clickALLBAD*"), self);
}

// The all-good or all-bad lines of a click: the first action of each.
void TForm1::RunLines(const std::vector<std::string>& lines, const std::string& tag,
                      const vcl::TRef<vcl::TControl>& button) {
  for (const std::string& line : lines) {
    if (line.empty() || !screen::ContainsNoCase(line, tag)) continue;
    const vcl::TRef<vcl::TControl> obj = GetActionObject(*this, line, tag, "#");
    const std::string word = ObjectName;
    const int index = ObjectIndex;
    // Success and failure parts of such a line are not used, and a failing action does not stop
    // the lines after it.
    const std::string action = ParseActionLine(line, tag).firstAction;
    if (!action.empty()) RunAction(*this, obj, index, word, action);
    // This refers to the caller's own reference, so the remaining lines are dropped as soon as the
    // button is gone.
    if (!button) return;
  }
}

}  // namespace player
