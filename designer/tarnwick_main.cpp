/*
 * Runs the designer's main window, which shows the edited screen through the shared screen
 * builders and lets its objects be dragged and selected. A build starts from an activation, real
 * or called for, and DesignState decides whether the task folder is looked for first. The builders
 * call back to have mouse handlers attached. A drag then moves the control itself and writes its
 * new place as text into Form2's cells, and a click moves that form's highlight bar.
 */
#include "designer/tarnwick_main.h"

#include "designer/tarnwick_buttonacts.h"
#include "designer/tarnwick_buttoncondtructor.h"
#include "designer/tarnwick_copydelete_form.h"
#include "designer/tarnwick_enterringtext.h"
#include "designer/tarnwick_error.h"
#include "designer/tarnwick_formular.h"
#include "designer/tarnwick_serving.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "platform/picture_budget.h"
#include "platform/sysutils.h"
#include "screen/File_functions.h"
#include "screen/Stroki_functions.h"
#include "screen/description.h"
#include "screen/vostrel_serv_URA.h"
#include "screen/vostrel_serv_backpic.h"
#include "screen/vostrel_serv_edits.h"
#include "screen/vostrel_serv_knopki.h"
#include "screen/vostrel_serv_nadpisi.h"

namespace designer {

std::string WorkDir;
std::string DesignState;
int GrabX = 0, GrabY = 0;
TForm1* Form1 = nullptr;

int ProgramMain(int argc, char** argv) {
  vcl::Application->Initialize(argc, argv);
  vcl::Application->CreateForm<TForm1>();
  vcl::Application->CreateForm<TForm2>();
  vcl::Application->CreateForm<TForm3>();
  vcl::Application->CreateForm<TForm4>();
  vcl::Application->CreateForm<TForm5>();
  vcl::Application->CreateForm<TForm6>();
  vcl::Application->CreateForm<TForm7>();
  vcl::Application->Run();
  return 0;
}

screen::HostForm* DesignScreen() { return Form1; }

// Calls the activation handler directly, so the screen is built before this returns. The state
// must be set first: an earlier activation leaves kInGame behind, with which the handler would
// return at once.
void BuildDesignScreenAgain() {
  if (!Form1) return;
  DesignState = kDoItAgain;
  Form1->FormActivate(Form1);
}

namespace {

bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

}  // namespace

// Text labels are numbered through all blocks, so label counts are added up until the sum reaches
// the label's number. With counts 3 and 2, "text4" passes 3 and stops at 5, which gives "text2".
// "textwindow4" comes back unchanged, and "URANazhimalka7" gives "button7".
std::string DragObjectName(const std::string& componentName, const std::vector<screen::TextBlockInfo>& map) {
  if (componentName.starts_with("text") && !Contains(componentName, "textwindow")) {
    const int k = vcl::StrToIntDef(componentName.substr(4), 0);
    int sum = 0;
    // A label beyond the first 50 blocks gets the empty name too.
    const std::size_t blocks = std::min<std::size_t>(map.size(), 50);
    for (std::size_t b = 0; b < blocks; ++b) {
      sum += map[b].LabelCount;
      if (sum >= k) return "text" + std::to_string(b + 1);
    }
    return {};  // a label of no block: no row takes its place
  }
  if (componentName.starts_with("Nazhimalka")) return screen::ReplaceAll("Nazhimalka", "button", componentName);
  if (componentName.starts_with("URANazhimalka")) return screen::ReplaceAll("URANazhimalka", "button", componentName);
  return componentName;
}

// The division keeps its fraction: 333 of 1250 is 333 / 12.5 = 26.64 and gives "/100*27". An exact
// half goes to the even number, so 100 of 800, which is 12.5, gives 12. A size of zero gives 0
// instead of a division by zero.
std::string HundredthsCell(int part, int whole) {
  const long double hundredth = static_cast<long double>(whole) / 100;
  const int value = hundredth > 0 ? screen::RoundHalfEven(static_cast<long double>(part) / hundredth) : 0;
  return "/100*" + std::to_string(value);
}

TForm1::TForm1(vcl::TComponent* owner) : screen::HostForm(owner, 12039936) {  // $00B7B700
  SetName("Form1");
  SetCaption("TASK DESIGN (buttons won't work in design mode!)");
  SetColor(vcl::clBtnFace);
  Font().SetName("Arial");
  Font().SetHeight(-14);
  SetWindowState(vcl::TWindowState::wsMaximized);

  auto* label = vcl::MakeControl<vcl::TLabel>(this, "Label1", false);
  label->Font().SetName("Arial");
  label->Font().SetHeight(-33);
  label->Font().SetStyle(vcl::fsBold);
  Label1 = label;

  ImageClock = vcl::MakeControl<vcl::TImage>(this, "ImageClock");

  LabelTime = vcl::MakeControl<vcl::TLabel>(this, "LabelTime", false);

  ShapeServant = vcl::MakeControl<vcl::TShape>(this, "ShapeServant", false);

  ListBox1 = vcl::MakeControl<vcl::TListBox>(this, "ListBox1", false);

  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  OnDestroy = [this](vcl::TObject* s) { FormDestroy(s); };
  // An object may be dropped anywhere on the background.
  OnDragOver = [this](vcl::TObject* s, vcl::TObject* src, int x, int y, vcl::TDragState st, bool& a) {
    FormDragOver(s, src, x, y, st, a);
  };
  OnDragDrop = [this](vcl::TObject* s, vcl::TObject* src, int x, int y) { FormDragDrop(s, src, x, y); };
  designer::Form1 = this;
}

TForm1::~TForm1() {
  // OnDestroy and the screen objects go while the whole window still exists.
  BeforeDestruction();
  BeginDestroy();
  DestroyComponents();
  if (designer::Form1 == this) designer::Form1 = nullptr;
}

void TForm1::FormCreate(vcl::TObject*) { OpenMedia(); }

// An empty DesignState leads to the folder search and a build, kDoItAgain to a build alone. With
// kInGame nothing happens, so coming back from another window does not rebuild the screen.
void TForm1::FormActivate(vcl::TObject*) {
  if (DesignState == kInGame) return;
  const bool first = DesignState != kDoItAgain;
  // Set before anything is shown: the error windows of the first activation
  // and of the build hand the focus back to this window, and that activation
  // must neither locate the folder again (the author's choice would be lost)
  // nor build a second time.
  DesignState = kInGame;
  if (first) LocateTaskFolder();
  BuildEditedScreen();
}

// Runs at the first activation only, so a later change of the current directory does not move the
// task folder. File names are appended to TaskFolder directly, so it has to end in a separator.
void TForm1::LocateTaskFolder() {
  WorkDir = vcl::GetCurrentDir() + "/";
  PlayerExeName = kPlayerExeName;
  TaskFolder = screen::TaskFolderFor(WorkDir, PlayerExeName);
  if (vcl::DirectoryExists(TaskFolder)) {
    vcl::RemoveStaleTemporaries(TaskFolder);
    return;
  }
  std::string reason;
  // Success is reported as well as failure, and the caller goes on to build in both cases.
  if (vcl::CreateDir(TaskFolder, reason)) {
    designer::ShowFileError(kFolderCreated);
  } else {
    designer::ShowFileError(kFolderNotCreated + TaskFolder + ": " + reason);
  }
}

// The victory and lost screens share one builder and differ only in the choice passed to it. Any
// other unknown value of the edited screen builds nothing, yet the file check and the showing of
// Form2 still follow.
void TForm1::BuildEditedScreen() {
  // An error of one stage is shown and the build goes on, so that the missing
  // files are still reported and the fill-in form still shown: without it the
  // author could not mend the value from the designer.
  auto stage = [this](const std::function<void()>& build) { vcl::Dispatch(this, build); };
  const screen::BuildSnapshot snapshot;
  const std::string edited = EditedScreen();
  vcl::PictureBuild pictures;
  if (edited == kEditingMain) {
    screen::PrefetchMainScreenPictures(*this);
    stage([this] { screen::BuildMainScreen(*this); });
    stage([this] { screen::BuildTextsAndLists(*this); });
    stage([this] { screen::BuildTextWindows(*this); });
    stage([this] { screen::BuildButtons(*this); });
  } else if (edited == kEditingVictory) {
    stage([this] { screen::ShowUraScreen(*this, screen::UraChoice::Victory); });
  } else if (edited == kEditingLost) {
    stage([this] { screen::ShowUraScreen(*this, screen::UraChoice::Loss); });
  }
  // The main screen's names, whichever screen is edited.
  for (const char* name :
       {"allbackpictures.txt", "allbacktexts.txt", "allbuttons.txt", "alltextwindows.txt", "allobjectstocopy.txt"}) {
    if (!vcl::FileExists(TaskFolder + name)) designer::ShowFileError(name);
  }
  if (Form2) Form2->Show();
}

// A refusal cancels the close before the action lines are checked. That check only reports; it
// does not hold the close back.
void TForm1::FormClose(vcl::TObject*, vcl::TCloseAction& action) {
  // Changed cells are stored, dropped or kept by the author's answer.
  if (Form2 && !Form2->StoreChangesBeforeLeaving()) {
    action = vcl::TCloseAction::caNone;
    return;
  }
  // Action lines that name objects the screen does not show are reported
  // before the designer ends.
  CheckButtonActionObjects(TaskFolder, EditedScreen(), TextLabelMap, *this,
                           [](const std::string& text) { designer::ShowFileError(text); });
}

void TForm1::FormDestroy(vcl::TObject*) { CloseMedia(); }

// ---- taking hold, dragging, dropping --------------------------------------------

void TForm1::AnyCOntrolMouseDown(vcl::TObject* sender, vcl::TMouseButton, vcl::TShiftState, int x, int y) {
  // The grab point is stored before the drag begins, because FormDragOver subtracts it at each
  // move. The search for "Nazhimalka" anywhere in the name also finds the "URANazhimalka" buttons.
  auto* control = dynamic_cast<vcl::TControl*>(sender);
  if (!control) return;
  GrabX = x;
  GrabY = y;
  control->BeginDrag(true);
  if (Contains(control->Name(), "Nazhimalka")) ShowPressedPicture(control);
}

// Keeps the grabbed point under the pointer. An object held at 10, 5 and dragged over a target at
// left 200, top 100, with the pointer at 30, 20 inside that target, goes to left 200 + 30 - 10 =
// 220 and top 100 + 20 - 5 = 115. The sum holds for targets standing directly on this window, as
// Left and Top count from the parent.
void TForm1::FormDragOver(vcl::TObject* sender, vcl::TObject* source, int x, int y, vcl::TDragState, bool& accept) {
  accept = true;
  auto* target = dynamic_cast<vcl::TControl*>(sender);
  auto* dragged = dynamic_cast<vcl::TControl*>(source);
  if (!target || !dragged) return;
  // X and Y are in the target's client coordinates; the design screen's own
  // client area starts at 0, 0 wherever the window stands on the screen.
  const int originX = target == this ? 0 : target->Left();
  const int originY = target == this ? 0 : target->Top();
  dragged->SetLeft(originX + x - GrabX);
  dragged->SetTop(originY + y - GrabY);
}

void TForm1::FormDragDrop(vcl::TObject*, vcl::TObject* source, int, int) {
  if (auto* dragged = dynamic_cast<vcl::TControl*>(source)) WritePlace(*dragged);
}

// FormDragOver has already moved the control, so its cells are written here too, whatever the drag
// ended on. After an accepted drop this repeats the same values.
void TForm1::AnyControlEndDrag(vcl::TObject* sender, vcl::TObject*, int, int) {
  auto* dragged = dynamic_cast<vcl::TControl*>(sender);
  if (!dragged) return;
  WritePlace(*dragged);
  if (Contains(dragged->Name(), "Nazhimalka")) ShowNormalPicture(dragged);
}

// The place becomes a share of the client area: top 150 in a height of 600 gives "/100*25". Only
// the cells' text changes here; the description files get it when Form2 writes its cells back.
void TForm1::WritePlace(vcl::TControl& object) {
  if (!Form2) return;
  const std::string name = DragObjectName(object.Name(), TextLabelMap);
  if (name.empty()) return;
  Form2->SetPlaceCells(name, HundredthsCell(object.Top(), ClientHeight()),
                       HundredthsCell(object.Left(), ClientWidth()));
}

// ---- selecting --------------------------------------------------------------------

void TForm1::AnyControlClick(vcl::TObject* sender) {
  auto* control = dynamic_cast<vcl::TControl*>(sender);
  if (!control) return;
  if (Label1) Label1->SetCaption("");
  // SelectRow uses Shape1 without a test of its own, so it is tested here.
  if (!Form2 || !Form2->Shape1) return;
  const std::string& name = control->Name();
  const std::string& hint = control->Hint();
  // The object itself; a line label's text block, named by its hint; a
  // pressed-picture button's row.
  std::vector<std::string> objects{name};
  // A hint such as "text2 " adds "text2", while the hint of a text window is left out.
  if (hint.starts_with("text") && !Contains(hint, "window")) objects.push_back(screen::TrimSpaces(hint));
  std::string asButton;
  if (name.starts_with("Nazhimalka")) asButton = screen::ReplaceAll("Nazhimalka", "button", name);
  else if (name.starts_with("URANazhimalka")) asButton = screen::ReplaceAll("URANazhimalka", "button", name);
  if (asButton.starts_with("button")) objects.push_back(asButton);
  Form2->SelectRow(objects);
}

// ---- screen::BuilderHost -------------------------------------------------------------

void TForm1::AttachHandlers(screen::ObjectKind kind, vcl::TControl& control, bool firstLineOfBlock, bool) {
  // An event outside the set keeps the handler it had. The handlers capture this window, so the
  // controls must not outlive it; the destructor destroys the components first.
  const screen::DesignerHandlerSet set = screen::DesignerHandlers(kind, firstLineOfBlock);
  if (set.dragOver)
    control.OnDragOver = [this](vcl::TObject* s, vcl::TObject* src, int x, int y, vcl::TDragState st, bool& a) {
      FormDragOver(s, src, x, y, st, a);
    };
  if (set.dragDrop)
    control.OnDragDrop = [this](vcl::TObject* s, vcl::TObject* src, int x, int y) { FormDragDrop(s, src, x, y); };
  if (set.endDrag)
    control.OnEndDrag = [this](vcl::TObject* s, vcl::TObject* t, int x, int y) { AnyControlEndDrag(s, t, x, y); };
  if (set.mouseDown)
    control.OnMouseDown = [this](vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState sh, int x, int y) {
      AnyCOntrolMouseDown(s, b, sh, x, y);
    };
  if (set.click) control.OnClick = [this](vcl::TObject* s) { AnyControlClick(s); };
}

// The designer:: prefix picks the free function; without it this method would call itself without
// end.
void TForm1::ShowFileError(const std::string& text) { designer::ShowFileError(text); }

// The button is not looked at: the edited screen alone picks the file, and any value but victory
// or lost gives the main screen's.
std::string TForm1::ButtonPicturesFile(const vcl::TControl&) const {
  const std::string edited = EditedScreen();
  if (edited == kEditingVictory) return TaskFolder + "victorypictures.txt";
  if (edited == kEditingLost) return TaskFolder + "lostpictures.txt";
  return TaskFolder + "allbuttons.txt";
}

}  // namespace designer
