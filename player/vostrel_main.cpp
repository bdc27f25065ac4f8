#include "player/vostrel_main.h"

#include <cstdint>
#include <cstdlib>

#include "platform/files.h"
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

std::string WorkDir;
bool StartOnClose = false;
std::string StartProgramName;
std::string StartProgramDir;
int PauseTenths = 0;
vcl::TRef<vcl::TControl> ClickedControl;
std::string ObjectName;
int ObjectIndex = 0;
TForm1* Form1 = nullptr;

int ProgramMain(int argc, char** argv) {
  vcl::Application->Initialize(argc, argv);
  vcl::Application->CreateForm<TForm1>();
  vcl::Application->CreateForm<TForm2>();
  vcl::Application->Run();
  return 0;
}

std::string PlayerFileName(const std::string& exePath) {
  const std::size_t cut = exePath.find_last_of("/\\");
  return cut == std::string::npos ? exePath : exePath.substr(cut + 1);
}

std::string TaskFolderFor(const std::string& workDir, const std::string& playerExeName) {
  return workDir + "data_" + screen::ReplaceAll(".exe", "", playerExeName) + "/";
}

// Marks a button's click as running for as long as the click handler runs,
// also when an error abandons it.
class RunningClick {
 public:
  RunningClick(TForm1& form, vcl::TControl* button) : form_(form) { form_.runningClicks_.emplace_back(button); }
  ~RunningClick() { form_.runningClicks_.pop_back(); }
  RunningClick(const RunningClick&) = delete;
  RunningClick& operator=(const RunningClick&) = delete;

 private:
  TForm1& form_;
};

TForm1::TForm1(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("Form1");
  SetCaption("PELMORA");
  SetColor(vcl::clBtnFace);
  Font().SetName("Arial");
  Font().SetHeight(-14);
  SetWindowState(vcl::TWindowState::wsMaximized);

  imageServant_ = new vcl::TImage(this);
  imageServant_->SetName("ImageServant");
  imageServant_->SetParent(this);
  imageServant_->SetVisible(false);
  imageServant_->SetAutoSize(true);
  imageServant_->SetTransparent(true);

  labelServant_ = new vcl::TLabel(this);
  labelServant_->SetName("LabelServant");
  labelServant_->SetParent(this);
  labelServant_->SetVisible(false);
  labelServant_->Font().SetName("Arial");
  labelServant_->Font().SetHeight(-23);

  auto* clock = new vcl::TImage(this);  // an empty picture
  clock->SetName("ImageClock");
  clock->SetParent(this);
  ImageClock = clock;

  auto* time = new vcl::TLabel(this);
  time->SetName("LabelTime");
  time->SetParent(this);
  time->SetVisible(false);
  time->SetCaption(" min");
  LabelTime = time;

  auto* list = new vcl::TListBox(this);
  list->SetName("ListBox1");
  list->SetParent(this);
  list->SetVisible(false);
  ListBox1 = list;

  auto* panel = new vcl::TWinControl(this);
  panel->SetName("VideoPanel");
  panel->SetParent(this);
  panel->SetVisible(false);
  VideoPanel = panel;

  auto* shape = new vcl::TShape(this);
  shape->SetName("ShapeServant");
  shape->SetParent(this);
  shape->SetVisible(false);
  ShapeServant = shape;

  filterGraph_ = new vcl::TFilterGraph(this);
  filterGraph_->SetName("FilterGraph1");

  videoWindow_ = new vcl::TVideoWindow(this);
  videoWindow_->SetName("VideoWindow1");
  videoWindow_->SetParent(this);
  videoWindow_->SetVisible(false);
  videoWindow_->SetColor(vcl::clBlack);
  videoWindow_->SetFilterGraph(filterGraph_);

  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  OnDestroy = [this](vcl::TObject* s) { FormDestroy(s); };
  player::Form1 = this;
}

TForm1::~TForm1() {
  // OnDestroy and the screen objects go while the whole window still exists.
  BeforeDestruction();
  BeginDestroy();
  DestroyComponents();
  if (player::Form1 == this) player::Form1 = nullptr;
}

void TForm1::FormCreate(vcl::TObject*) {
  // Without a working sound device the player simply plays silently.
  vcl::BASS_Init(-1, 44100, 0, this, nullptr);
}

void TForm1::FormActivate(vcl::TObject*) {
  if (gameState_ == "weareingame") return;
  gameState_ = "weareingame";

  WorkDir = vcl::GetCurrentDir() + "/";
  PlayerExeName = PlayerFileName(vcl::Application->ExeName());
  TaskFolder = TaskFolderFor(WorkDir, PlayerExeName);
  if (!vcl::DirectoryExists(TaskFolder)) {
    player::ShowFileError(TaskFolder, true);
    return;
  }
  StartOnClose = false;
  StartProgramName.clear();
  PauseTenths = 0;

  screen::BuildMainScreen(*this);
  screen::BuildTextsAndLists(*this);
  screen::BuildTextWindows(*this);
  screen::BuildButtons(*this);
}

void TForm1::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  if (StartOnClose && !StartProgramName.empty()) vcl::ShellOpen(StartProgramName, StartProgramDir);
}

void TForm1::FormDestroy(vcl::TObject*) {
  if (filterGraph_) {
    if (videoWindow_) videoWindow_->SetFilterGraph(nullptr);
    vcl::TComponent* graph = filterGraph_;
    filterGraph_ = nullptr;
    vcl::FreeAndNil(graph);
  }
  vcl::BASS_Free();
}

void TForm1::Timer1Timer(vcl::TObject*) {
  if (PauseTenths != 0) --PauseTenths;
}

// ---- screen::BuilderHost ---------------------------------------------------

void TForm1::AttachHandlers(screen::ObjectKind kind, vcl::TControl& control, bool, bool pressedPictureExists) {
  if (kind != screen::ObjectKind::Button && kind != screen::ObjectKind::UraButton) return;
  control.OnClick = [this](vcl::TObject* s) { AllButtonsClick(s); };
  if (!pressedPictureExists) return;
  control.OnMouseDown = [this](vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState sh, int x, int y) {
    AllButtonsMouseDown(s, b, sh, x, y);
  };
  control.OnMouseUp = [this](vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState sh, int x, int y) {
    AllButtonsMouseUp(s, b, sh, x, y);
  };
}

void TForm1::ShowFileError(const std::string& text) { player::ShowFileError(text, false); }

bool TForm1::ClickRunning(const vcl::TControl& control) const {
  for (const vcl::TRef<vcl::TControl>& c : runningClicks_)
    if (c.get() == &control) return true;
  return false;
}

// ---- sound and video -----------------------------------------------------------

void TForm1::PlayAudio(const std::string& fileName) {
  if (SoundStream != 0) {
    vcl::BASS_ChannelStop(SoundStream);
    vcl::BASS_StreamFree(SoundStream);
  }
  SoundStream = vcl::BASS_StreamCreateFile(false, fileName.c_str(), 0, 0, 0);
  if (SoundStream != 0) vcl::BASS_ChannelPlay(SoundStream, false);
}

namespace {

int Centre(int outer, int inner) { return screen::RoundHalfEven(static_cast<long double>(outer - inner) / 2); }

// size * videoOther / videoSame, the product wrapped to 32 bits as the
// original arithmetic has it.
int Proportional(int size, int videoOther, int videoSame) {
  const auto product = static_cast<std::int32_t>(static_cast<std::int64_t>(size) * videoOther);
  return screen::RoundHalfEven(static_cast<long double>(product) / videoSame);
}

}  // namespace

void TForm1::PlayVideo() {
  vcl::TVideoWindow& window = *videoWindow_;
  vcl::TFilterGraph& graph = *filterGraph_;
  const int cw = ClientWidth(), ch = ClientHeight();
  int w = window.Width(), h = window.Height(), left = window.Left(), top = window.Top();
  // A window standing within 6 pixels of the centre of an axis counts as
  // centred there; only such an axis is centred again for a computed size.
  const bool centredV = std::abs(top - Centre(ch, h)) < 7;
  const bool centredH = std::abs(left - Centre(cw, w)) < 7;

  graph.ClearGraph();
  graph.SetActive(true);
  graph.RenderFile(VideoFileName);

  int vw = 0, vh = 0;
  // The natural size only matters for a size left at 0; asking for it waits
  // for the first frame. A file without a picture (a sound only) gives no
  // natural size: the window then keeps the sizes it has, whatever they are,
  // rather than dividing by a zero size.
  if ((w == 0 || h == 0) && graph.GetVideoSize(vw, vh) && vw > 0 && vh > 0) {
    if (h == 0 && w == 0) {
      h = vh;
      w = vw;
      if (centredV) top = Centre(ch, h);
      if (centredH) left = Centre(cw, w);
    }
    if (h == 0) {
      h = Proportional(w, vh, vw);
      if (centredV) top = Centre(ch, h);
    }
    if (w == 0) {
      w = Proportional(h, vw, vh);
      if (centredH) left = Centre(cw, w);
    }
  }
  window.SetBounds(left, top, w, h);
  if (!window.Visible()) window.Show();
  graph.Play();
}

// ---- buttons ----------------------------------------------------------------------

TForm1::ButtonIdentity TForm1::IdentifyButton(const vcl::TControl& button) const {
  const std::string& name = button.Name();
  ButtonIdentity id;
  id.number = screen::ReplaceAll("URA", "", screen::ReplaceAll("Nazhimalka", "", name));
  if (name.find("URANazhimalka") != std::string::npos)
    id.file = TaskFolder + (Victory ? "victorypictures.txt" : "lostpictures.txt");
  else
    id.file = TaskFolder + "allbuttons.txt";
  return id;
}

void TForm1::LoadButtonPicture(vcl::TObject* sender, const std::string& keyWord) {
  auto* image = dynamic_cast<vcl::TImage*>(sender);
  if (!image) return;
  const ButtonIdentity id = IdentifyButton(*image);
  if (!vcl::FileExists(id.file)) return;
  const std::string value = screen::ReadValue(id.file, "*button" + id.number + keyWord, screen::KeyCase::Exact);
  if (!value.empty() && vcl::FileExists(TaskFolder + value)) image->Picture().LoadFromFile(TaskFolder + value);
}

void TForm1::AllButtonsMouseDown(vcl::TObject* sender, vcl::TMouseButton, vcl::TShiftState, int, int) {
  LoadButtonPicture(sender, "*pressedname*");
}

void TForm1::AllButtonsMouseUp(vcl::TObject* sender, vcl::TMouseButton, vcl::TShiftState, int, int) {
  LoadButtonPicture(sender, "*name*");
}

void TForm1::AllButtonsClick(vcl::TObject* sender) {
  auto* button = dynamic_cast<vcl::TControl*>(sender);
  if (!button) return;
  const vcl::TRef<vcl::TControl> self(button);
  ClickedControl = button;
  RunningClick running(*this, button);

  // File and number stay those of the click's start, even when a "victory"
  // or "lost" changes the screen meanwhile.
  const ButtonIdentity id = IdentifyButton(*button);
  bool allGood = true;
  if (!vcl::FileExists(id.file)) return;

  // The button's lines are read once for the whole click: its click lines
  // and its all-good and all-bad lines all hold "*button" N "*click". A file
  // with thousands of lines is not searched again from the top for each.
  const std::vector<std::string> clickLines = screen::AllLinesNoCase(id.file, "*button" + id.number + "*click");
  const std::string tag = "*button" + id.number + "*click*";
  for (const std::string& line : clickLines) {
    if (line.empty() || !screen::ContainsNoCase(line, tag)) continue;
    const ActionLine parsed = ParseActionLine(line, tag);

    const vcl::TRef<vcl::TControl> obj1 = GetActionObject(*this, line, tag, "#");
    const std::string word1 = ObjectName;
    const int index1 = ObjectIndex;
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
    if (!act2.empty()) RunAction(*this, obj2, index2, word2, act2);
    if (!self) return;
    if (!ok) allGood = false;
  }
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
    const std::string action = ParseActionLine(line, tag).firstAction;
    if (!action.empty()) RunAction(*this, obj, index, word, action);
    if (!button) return;
  }
}

}  // namespace player
