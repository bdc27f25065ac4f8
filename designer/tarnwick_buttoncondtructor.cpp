/*
 * Builds one action line for a button from a few clicks and typed arguments. A choice button's
 * click goes to `Choose` of the builder and "OK" goes to `Ok`; both change the line and the stage
 * captions and return a step that tells the window what to show next. The builder keeps the
 * current stage, the last prompt and the unfinished line, while the window copies these texts to
 * its labels and moves its controls to fit. The first stage starts the line, and the success and
 * failure stages append to it. Two global guard strings keep the choice buttons from being made
 * twice and an opening from being set up again while it is in progress. The finished line goes to
 * the memo of `Form4`.
 */
#include "designer/tarnwick_buttoncondtructor.h"

#include <algorithm>

#include "designer/tarnwick_enterringtext.h"
#include "designer/tarnwick_windows.h"
#include "platform/cp1251.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"
#include "screen/Stroki_functions.h"
#include "screen/description.h"

namespace designer {

std::string ChoiceButtonsGuard;
std::string ConstructorGuard;
TForm6* Form6 = nullptr;

vcl::TForm* ConstructorWindow() { return Form6; }

namespace {

const char kButtonsMade[] = "buttonsmade";
const char kActivated[] = "form6isactivated";

// Literals here are UTF-8 while captions and prompts are held in cp1251, so each Russian text
// passes through this once, when its constant is built.
std::string Cp(const char* utf8) { return vcl::Utf8ToCp1251(utf8); }

// ---- texts -----------------------------------------------------------------

const std::string kVictory = Cp("Победа!");
const std::string kLoss = Cp("поражение");
const std::string kStageFirstOpen = Cp("При нажатии на ");
const std::string kStageFirstEnd = Cp(" осуществляется...");
const std::string kStageSuccessCaption = Cp("В случае успешной проверки выполняется действие:");
const std::string kStageFailureCaption = Cp("Если результат проверки отрицательный, выполняется действие:");

const std::string kShow = Cp("сделать элемент видимым");
const std::string kHide = Cp("сделать элемент невидимым");
const std::string kSound = Cp("проиграть аудиофайл");
const std::string kVideo = Cp("проиграть видеофайл");
const std::string kFront = Cp("разместить элемент поверх остальных");
const std::string kTextColour = Cp("изменить цвет шрифта");
const std::string kBackColour = Cp("изменить цвет фона");
const std::string kProgram = Cp("запустить другое приложение");

// The prompts are also keys: `Ok` finds its row in `kOkRows` by comparing prompt texts, so no two
// of them may read the same.
const std::string kPromptTextWindow = Cp("Укажите номер текстового окошка для проверки");
const std::string kPromptShow = Cp("Укажите элемент (пример: picture3)");
const std::string kPromptHide = Cp("Укажите элемент (пример: button1)");
const std::string kPromptFront = Cp("Укажите элемент (пример: picture1)");
const std::string kPromptTextColour = Cp("Укажите текстовый элемент и цвет шрифта:");
const std::string kPromptBackColour = Cp("Укажите текстовый элемент и цвет для фона:");
const std::string kPromptSound = Cp("Укажите звуковой файл в папке DATA_Pelmora:");
const std::string kPromptVideo = Cp("Укажите видеофайл в папке DATA_Pelmora:");
const std::string kPromptProgram = Cp("Укажите имя программы с полным адресом или ..\\");
const std::string kPromptPause = Cp("Продолжительность паузы в десятых долях секунды (просто цифрами):");

const char kHintObjects[] = "picture, shape, button, text, list, textwindow, video";
const char kHintFront[] = "picture, shape, button, text, list, textwindow";
const char kHintText[] = "text, list, textwindow";

// Each request copies its prompt, so these constants must stand below the prompts they use. The
// fields are prompt, starting text, hint and whether a colour is picked.
const ArgumentRequest kAskTextWindow{kPromptTextWindow, "textwindow", "", false};
const ArgumentRequest kAskShow{kPromptShow, "", kHintObjects, false};
const ArgumentRequest kAskHide{kPromptHide, "", kHintObjects, false};
const ArgumentRequest kAskSound{kPromptSound, ".wav", "", false};
const ArgumentRequest kAskVideo{kPromptVideo, ".avi", "", false};
const ArgumentRequest kAskFront{kPromptFront, "", kHintFront, false};
const ArgumentRequest kAskTextColour{kPromptTextColour, "", kHintText, true};
const ArgumentRequest kAskBackColour{kPromptBackColour, "", kHintText, true};
const ArgumentRequest kAskProgram{kPromptProgram, ".exe", "", false};
const ArgumentRequest kAskPause{kPromptPause, "", "just the number", false};

bool Holds(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }


// What "OK" writes for one prompt: the first stage's whole line (empty: none)
// and, for the stages after it, the verb part that follows the argument
// ("visible", "textcolor " + COL, ...) or leads it ("playsound ", "pause ").
struct OkRow {
  // Points at the prompt constant itself, but `Ok` compares the texts, not the addresses.
  const std::string* prompt;
  bool argumentFirst;  // ARG + separator + verb, else separator + verb + ARG
  bool firstStage;     // writes a first action
  bool branches;       // writes branch actions
  const char* verb;
  bool colour;
};

// The text window row must stay first: `Ok` recognises it by its address and writes its line in a
// form of its own.
const OkRow kOkRows[] = {
    {&kPromptTextWindow, true, true, false, "checktext", false},
    {&kPromptShow, true, true, true, "visible", false},
    {&kPromptHide, true, true, true, "invisible", false},
    {&kPromptFront, true, true, true, "bringtofront", false},
    {&kPromptTextColour, true, true, true, "textcolor ", true},
    {&kPromptBackColour, true, true, true, "backcolor ", true},
    {&kPromptSound, false, true, true, "playsound ", false},
    {&kPromptVideo, false, true, true, "playvideo ", false},
    {&kPromptProgram, false, true, true, "startprogram ", false},
    {&kPromptPause, false, false, true, "pause ", false},
};

// One action: ARG + sep + verb (+ COL) + end, or sep + verb + ARG + end.
std::string Action(const OkRow& row, const std::string& arg, const std::string& col, const char* sep,
                   const char* end) {
  // With "#" and "^", the argument picture3 under the "visible" row gives "picture3#visible^"; a
  // colour row with text1 and clRed gives "text1#textcolor clRed^". A row that leads with its verb
  // gives "#playsound a.wav^" for a.wav.
  if (row.argumentFirst) return arg + sep + row.verb + (row.colour ? col : std::string()) + end;
  return std::string(sep) + row.verb + arg + end;
}

// Divides in floating point, so nothing is cut off before the multiplication: 90 parts of 1024 are
// 921.6, rounded to 922, where integer division would give 900.
int RoundedShare(int whole, int parts) { return screen::RoundHalfEven(static_cast<long double>(whole) / 100 * parts); }

}  // namespace

// The position of a caption is the index that `Choose` switches on, so a change of order here
// needs the same change in the first stage's cases.
const std::vector<std::string>& FirstChoiceCaptions() {
  static const std::vector<std::string> captions = {
      Cp("проверка текста в окошке"), Cp("проверка всех элементов, приписанных к данной кнопке"),
      kVictory, kLoss, kShow, kHide, kSound, kVideo, kFront, kTextColour, kBackColour, kProgram};
  return captions;
}

// Both branch lists share one order, so `Choose` needs one switch for both; only entry 0 differs.
// Entries 1 to 7 are the first stage's 4 to 10, and the pause and "no action" entries at 8 and 9
// exist only here.
const std::vector<std::string>& BranchChoiceCaptions(bool successStage) {
  static const std::vector<std::string> success = {kVictory, kShow, kHide, kSound, kVideo, kFront, kTextColour,
                                                   kBackColour, Cp("пауза"), Cp("никаких действий"), kProgram};
  static const std::vector<std::string> failure = [] {
    std::vector<std::string> c = success;
    c[0] = kLoss;
    return c;
  }();
  return successStage ? success : failure;
}

// ---- the line ----------------------------------------------------------------

void ActionLineBuilder::Open(const std::string& button) {
  Button = button;
  // `Choose` and `Ok` append to the stage captions, so without this reset a new opening would
  // still show the choices of the previous one.
  CaptionSuccess = kStageSuccessCaption;
  CaptionFailure = kStageFailureCaption;
  ShowFirstChoices();
}

void ActionLineBuilder::ShowFirstChoices() {
  // Built anew rather than appended to, so calling this twice in one opening, as the window does
  // through `Open` and its own `ShowFirstChoices`, gives the same caption.
  CaptionFirst = kStageFirstOpen + Button + kStageFirstEnd;
  ChoiceStage = kStageFirst;
}

void ActionLineBuilder::BeginSuccessBranch() { ChoiceStage = kStageSuccess; }
void ActionLineBuilder::BeginFailureBranch() { ChoiceStage = kStageFailure; }

// Returns a reference for the callers to append to. It goes by the current stage, so text for a
// stage must be added before the stage is changed.
std::string& ActionLineBuilder::StageCaption() {
  if (ChoiceStage == kStageSuccess) return CaptionSuccess;
  if (ChoiceStage == kStageFailure) return CaptionFailure;
  return CaptionFirst;
}

// The stage stays as it is until "OK"; `Prompt` is what links that later click to this choice.
ConstructorStep ActionLineBuilder::Ask(const ArgumentRequest& request) {
  Asked = request;
  Prompt = request.prompt;
  return ConstructorStep::Ask;
}

// An index outside the current list changes nothing and returns `Complete`. A valid first-stage
// choice replaces the line, while the branch stages extend it.
ConstructorStep ActionLineBuilder::Choose(int index) {
  const bool first = ChoiceStage == kStageFirst;
  const bool success = ChoiceStage == kStageSuccess;
  const std::vector<std::string>& captions = first ? FirstChoiceCaptions() : BranchChoiceCaptions(success);
  if (index < 0 || index >= static_cast<int>(captions.size())) return ConstructorStep::Complete;
  StageCaption() += ":  " + captions[static_cast<std::size_t>(index)];
  const std::string b = "*" + Button;
  if (first) {
    // A provisional start, shown while an argument is awaited; `Ok` then writes the whole first
    // action over it.
    Result = b + "*click*";
    switch (index) {
      case 0: return Ask(kAskTextWindow);
      case 1:
        // "ALLGOOD" in the line doubles as a mode mark. Such a line holds an action for one
        // outcome only, written with "#" and "^", whereas a text check holds both outcomes,
        // written with "&&" and "+", then "=" and "~".
        Result = b + "*clickALLGOOD*";
        BeginSuccessBranch();
        return ConstructorStep::SuccessBranch;
      case 2: Result = b + "*click*#VICTORY^"; return ConstructorStep::Complete;
      case 3: Result = b + "*click*#LOST^"; return ConstructorStep::Complete;
      case 4: return Ask(kAskShow);
      case 5: return Ask(kAskHide);
      case 6: return Ask(kAskSound);
      case 7: return Ask(kAskVideo);
      case 8: return Ask(kAskFront);
      case 9: return Ask(kAskTextColour);
      case 10: return Ask(kAskBackColour);
      default: return Ask(kAskProgram);
    }
  }
  switch (index) {
    case 0:
      if (success) {
        // After a text check the success part is closed with "+" and the failure stage follows. In
        // "ALLGOOD" mode the victory ends the line.
        if (!Holds(Result, "ALLGOOD")) {
          Result += "&&VICTORY+";
          BeginFailureBranch();
          return ConstructorStep::FailureBranch;
        }
        Result += "#VICTORY^";
        return ConstructorStep::Complete;
      }
      // For button1 and textwindow3, a check with victory and then loss reads
      // "*button1*click*textwindow3#checktext^&&VICTORY+=LOST~" at this point.
      Result += Holds(Result, "ALLBAD") ? "#LOST^" : "=LOST~";
      return ConstructorStep::Complete;
    case 1: return Ask(kAskShow);
    case 2: return Ask(kAskHide);
    case 3: return Ask(kAskSound);
    case 4: return Ask(kAskVideo);
    case 5: return Ask(kAskFront);
    case 6: return Ask(kAskTextColour);
    case 7: return Ask(kAskBackColour);
    case 8: return Ask(kAskPause);
    case 9:
      // No action on failure adds nothing, so the line ends with what the success stage left.
      if (!success) return ConstructorStep::Complete;
      // Declining a success action turns an "ALLGOOD" line into an "ALLBAD" one, so the failure
      // action becomes its single action. A text check keeps its form and gets a bare "+" to close
      // the empty success part, as in "...#checktext^+=LOST~".
      Result = screen::ReplaceAll("ALLGOOD", "ALLBAD", Result);
      if (!Holds(Result, "ALLBAD")) Result += "+";
      BeginFailureBranch();
      return ConstructorStep::FailureBranch;
    // The range check above leaves only index 10 for this case.
    default: return Ask(kAskProgram);
  }
}

ConstructorStep ActionLineBuilder::Ok(const std::string& fieldText, const std::string& colourName,
                                      std::string* taken) {
  const std::string arg = screen::TrimSpaces(fieldText);
  if (taken) *taken = arg;
  const OkRow* row = nullptr;
  // The prompts differ, so at most one row matches. With no match the line stays as it is, but the
  // caption and the stage below are still handled.
  for (const OkRow& r : kOkRows)
    if (*r.prompt == Prompt) row = &r;
  if (row) {
    const std::string b = "*" + Button + "*click*";
    // The text window's name is lowered, so TextWindow3 for button1 gives
    // "*button1*click*textwindow3#checktext^"; other arguments keep their case.
    if (ChoiceStage == kStageFirst && row->firstStage)
      Result = b + (row == &kOkRows[0] ? vcl::LowerCase(arg) + "#checktext^" : Action(*row, arg, colourName, "#", "^"));
    if (row->branches) {
      // The three tests separate success after a text check, the single action of an "ALLGOOD" or
      // "ALLBAD" line, and failure after a text check. With picture1 shown on success and shape2
      // hidden on failure, the first and last add "picture1&&visible+" and "shape2=invisible~".
      if (ChoiceStage == kStageSuccess && !Holds(Result, "ALLGOOD")) Result += Action(*row, arg, colourName, "&&", "+");
      if (Holds(Result, "ALLGOOD") || Holds(Result, "ALLBAD")) Result += Action(*row, arg, colourName, "#", "^");
      if (ChoiceStage == kStageFailure && !Holds(Result, "ALLBAD")) Result += Action(*row, arg, colourName, "=", "~");
    }
  }
  // Must come before the stage changes below, or the argument would be added to the caption of the
  // next stage.
  StageCaption() += " (" + arg + ")";
  // Returns at once because the stage is now the success stage, and the next test would carry
  // straight on to the failure stage.
  if (Prompt == kPromptTextWindow) {
    BeginSuccessBranch();
    return ConstructorStep::SuccessBranch;
  }
  // A success action after a text check is followed by the failure stage. An "ALLGOOD" line is
  // complete with its one action, as are a plain first action and a failure action.
  if (ChoiceStage == kStageSuccess && !Holds(Result, "*clickALLGOOD*")) {
    BeginFailureBranch();
    return ConstructorStep::FailureBranch;
  }
  return ConstructorStep::Complete;
}

// "&&" is there for the label, which shows it as a single "&" where a lone one would mark an
// accelerator key. The stored line needs the plain "&".
std::string ActionLineBuilder::Finished() const { return screen::ReplaceAll("&&", "&", Result); }

// ---- the window ----------------------------------------------------------------

namespace {

vcl::TLabel* MakeLabel(vcl::TForm* form, const char* name, const std::string& caption, bool visible) {
  auto* label = vcl::MakeControl<vcl::TLabel>(form, name, visible);
  label->SetCaption(caption);
  return label;
}

vcl::TButton* MakeButton(vcl::TForm* form, const char* name, const std::string& caption, bool visible) {
  auto* button = vcl::MakeControl<vcl::TButton>(form, name, visible);
  button->SetCaption(caption);
  return button;
}

constexpr int kMargin = 16;
constexpr vcl::TColor kStageColour = 0x800080;  // purple

}  // namespace

TForm6::TForm6(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("Form6");
  SetCaption("Form6");
  SetFormStyle(vcl::TFormStyle::fsStayOnTop);  // a modeless companion over the design screen
  Font().SetName("Arial");
  Font().SetStyle(vcl::fsBold);
  // Provisional bounds: the first activation sizes the window from the screen.
  SetBounds(60, 200, 900, 460);

  Label1 = MakeLabel(this, "Label1", Cp("ПРИПИШЕМ ДЕЙСТВИЯ ДАННОЙ КНОПКЕ:"), true);
  Label1->SetLeft(kMargin);
  Label1->SetTop(8);
  LabelVybor1 = MakeLabel(this, "LabelVybor1", "", true);
  LabelVybor2GOOD = MakeLabel(this, "LabelVybor2GOOD", kStageSuccessCaption, false);
  LabelVybor2BAD = MakeLabel(this, "LabelVybor2BAD", kStageFailureCaption, false);
  for (vcl::TLabel* label : {LabelVybor1, LabelVybor2GOOD, LabelVybor2BAD}) {
    label->SetLeft(kMargin);
    label->Font().SetColor(kStageColour);
    label->SetWordWrap(true);
  }
  LabelResult = MakeLabel(this, "LabelResult", Builder.Result, true);
  LabelResult->SetLeft(kMargin);
  LabelResult->SetWordWrap(true);  // a long line wraps before "ДЕЙСТВИЕ ГОТОВО"
  LabelResult->Font().SetColor(vcl::clRed);
  LabelResult->Font().SetStyle(vcl::fsBold);

  // The argument controls appear only when a choice needs an argument.
  LabelEdit1 = MakeLabel(this, "LabelEdit1", "", false);
  LabelEdit1->SetBounds(kMargin, 200, 400, 17);
  LabelEdit1->SetWordWrap(true);
  Edit1 = vcl::MakeControl<vcl::TEdit>(this, "Edit1", false);
  Edit1->SetBounds(kMargin, 224, 300, 21);
  ButtonEdit1 = MakeButton(this, "ButtonEdit1", "OK", false);
  ColorBox1 = vcl::MakeControl<vcl::TColorBox>(this, "ColorBox1", false);
  ColorBox1->SetBounds(kMargin, 256, 200, 22);
  PlaceOkBesideEdit();

  Shape1 = vcl::MakeControl<vcl::TShape>(this, "Shape1", false);

  ButtonResult = MakeButton(this, "ButtonResult", Cp("ДЕЙСТВИЕ ГОТОВО"), true);
  ButtonResult->SetWidth(160);
  // A stage whose captions have grown tall is still reached by scrolling.
  SetAutoScroll(true);

  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  ButtonEdit1->OnClick = [this](vcl::TObject* s) { ButtonEdit1Click(s); };
  ButtonResult->OnClick = [this](vcl::TObject* s) { ButtonResultClick(s); };

  // The guards are global, but the buttons belong to this window. A leftover "buttonsmade" would
  // keep a new window from making its own, and `ShowFirstChoices` would then index an empty list.
  ChoiceButtonsGuard.clear();
  ConstructorGuard.clear();
  Form6 = this;
}

TForm6::~TForm6() {
  BeforeDestruction();
  // Clears the pointer only if it still refers to this window, so a window created later keeps its
  // registration.
  if (Form6 == this) Form6 = nullptr;
}

int TForm6::ScreenWidth() const { return ScreenSizeSource ? ScreenSizeSource().first : vcl::Screen->Width(); }
int TForm6::ScreenHeight() const { return ScreenSizeSource ? ScreenSizeSource().second : vcl::Screen->Height(); }

// The choice frame starts 10 pixels left of the middle; that and a margin on each side are taken
// off. A width of 922 gives 461 - 10 - 32 = 419, and the result never falls below 40.
int TForm6::LeftColumnWidth() const { return std::max(40, Width() / 2 - 10 - 2 * kMargin); }

// The result line is placed last because its height depends on the text just set.
void TForm6::ShowTexts() {
  LabelVybor1->SetCaption(Builder.CaptionFirst);
  LabelVybor2GOOD->SetCaption(Builder.CaptionSuccess);
  LabelVybor2BAD->SetCaption(Builder.CaptionFailure);
  LabelResult->SetCaption(Builder.Result);
  PlaceResultLine();
}

void TForm6::PlaceResultLine() {
  // The label sizes itself to its text as wrapped in its width: measured
  // again at the full width, so that it does not stay as narrow as its last
  // text.
  LabelResult->SetWidth(std::max(40, ButtonResult->Left() - 2 * kMargin));
  LabelResult->SetAutoSize(false);
  LabelResult->SetAutoSize(true);
  const int h = LabelResult->Height();
  // Leaves half the label's height free below it: a height of 20 in a client area of 600 gives a
  // top of 570. A line that wraps to more rows therefore grows upwards.
  LabelResult->SetTop(ClientHeight() - h - h / 2);
}

void TForm6::PlaceArgumentControls() {
  const vcl::TLabel* caption = Builder.ChoiceStage == kStageFailure   ? LabelVybor2BAD
                               : Builder.ChoiceStage == kStageSuccess ? LabelVybor2GOOD
                                                                      : LabelVybor1;
  // Each control is placed from the bottom of the one before it, so these steps must keep their
  // order.
  LabelEdit1->SetTop(caption->Top() + caption->Height() + kMargin);
  LabelEdit1->SetWidth(LeftColumnWidth());
  Edit1->SetTop(LabelEdit1->Top() + LabelEdit1->Height() + 4);
  ColorBox1->SetTop(Edit1->Top() + Edit1->Height() + 10);
  PlaceOkBesideEdit();
}

void TForm6::PlaceOkBesideEdit() {
  ButtonEdit1->SetTop(Edit1->Top());
  ButtonEdit1->SetLeft(Edit1->Left() + Edit1->Width() + 3);
}

void TForm6::FormActivate(vcl::TObject*) {
  // Activation also happens when the user merely returns to the window. The guard keeps that from
  // resetting a line that is half built; `FormClose` lifts it for the next opening.
  if (ConstructorGuard != kActivated) {
    Builder.Open(Form4 ? Form4->Label1->Caption() : std::string());
    LabelVybor2GOOD->Hide();
    LabelVybor2BAD->Hide();
    // Stays disabled while this window is open; `FormClose` enables it again.
    if (Form4) Form4->ButtonButConstructor->SetEnabled(false);
    const int sw = ScreenWidth(), sh = ScreenHeight();
    // Tall enough for the twelve choices of the first stage, "ДЕЙСТВИЕ
    // ГОТОВО" and the line under construction below them on every screen
    // from 1024 x 768 up (the choices alone take two thirds of its height).
    SetBounds(sw / 20, sh / 20, RoundedShare(sw, 90), RoundedShare(sh, 90));
    // The font sizes come before the placing below, which reads the label's height.
    for (vcl::TLabel* label : {Label1, LabelVybor1, LabelResult}) label->Font().SetSize(sh / 55);
    LabelVybor1->SetTop(Label1->Top() + Label1->Height() + 10);
    LabelVybor1->SetWidth(LeftColumnWidth());
    const int bh = ButtonResult->Height(), bw = ButtonResult->Width();
    ButtonResult->SetTop(ClientHeight() - bh - bh / 4);
    // Needed before `ShowTexts`, because the result line wraps at the left edge of this button.
    ButtonResult->SetLeft(ClientWidth() - bw - bw / 5);
    ShowTexts();
    // Comes after the window and the first caption have their places, since the buttons take their
    // width and top from them.
    if (ChoiceButtonsGuard != kButtonsMade) CreateChoiceButtons();
    ShowFirstChoices();
    ConstructorGuard = kActivated;
  }
  LastActiveForm = "Form6";
}

void TForm6::CreateChoiceButtons() {
  ChoiceButtonsGuard = kButtonsMade;
  const int size = ScreenHeight() / 60;
  // Twenty buttons cover the longest list of twelve, and the rest stay hidden. A list of more than
  // twenty captions would index past the end of `ChoiceButtons`.
  for (int n = 0; n < 20; ++n) {
    // The form is the owner and frees the buttons; `ChoiceButtons` only refers to them.
    auto* b = new vcl::TButton(this);
    b->SetParent(this);
    b->Font().SetColor(vcl::clBlue);
    b->Font().SetSize(size);
    const int top = n == 0 ? LabelVybor1->Top()
                           : ChoiceButtons.back()->Top() + ChoiceButtons.back()->Height() +
                                 ChoiceButtons.back()->Height() / 10;
    // On a screen 768 high the font size is 12 and each button 36 high, with a gap of 3, so the
    // tops are 39 apart.
    b->SetBounds(Width() / 2, top, RoundedShare(Width(), 45), 3 * size);
    b->SetWordWrap(true);
    b->SetName("ButActs" + vcl::IntToStr(n));
    b->OnClick = [this](vcl::TObject* s) { ButtonActionVyborClick(s); };
    b->Hide();
    ChoiceButtons.push_back(b);
  }
}

void TForm6::FrameChoices(int last, vcl::TColor color) {
  vcl::TButton* b0 = ChoiceButtons[0];
  vcl::TButton* bl = ChoiceButtons[static_cast<std::size_t>(last)];
  // Spans from the first button to button `last` with a border of 10 on each side, hence the 20
  // added to width and height.
  Shape1->SetBounds(b0->Left() - 10, b0->Top() - 10, b0->Width() + 20, bl->Top() + bl->Height() - b0->Top() + 20);
  Shape1->Brush().SetColor(color);
  Shape1->Pen().SetColor(color);
  Shape1->Show();
  // Under the frame, not on it.
  ButtonResult->SetTop(Shape1->Top() + Shape1->Height() + bl->Height() / 10);
}

void TForm6::ShowFirstChoices() {
  Builder.ShowFirstChoices();
  ShowTexts();
  for (vcl::TButton* b : ChoiceButtons) b->Hide();
  const std::vector<std::string>& captions = FirstChoiceCaptions();
  for (std::size_t n = 0; n < captions.size(); ++n) {
    ChoiceButtons[n]->SetCaption(captions[n]);
    ChoiceButtons[n]->Show();
  }
  FrameChoices(static_cast<int>(captions.size()) - 1, vcl::clYellow);
}

void TForm6::BeginSuccessBranch() {
  // `Choose` or `Ok` has already set this stage in the builder; setting it again changes nothing
  // and keeps both in step if this is called directly.
  Builder.BeginSuccessBranch();
  LabelVybor1->Font().SetColor(vcl::clBlack);
  LabelVybor2GOOD->SetCaption(Builder.CaptionSuccess);
  LabelVybor2GOOD->SetTop(LabelVybor1->Top() + 2 * LabelVybor1->Height());
  LabelVybor2GOOD->Font().SetSize(LabelVybor1->Font().Size());
  LabelVybor2GOOD->SetWidth(LeftColumnWidth());
  LabelVybor2GOOD->Show();
  // Comes last because the choices are lined up with the top of the success caption set above.
  ShowBranchChoices();
}

void TForm6::BeginFailureBranch() {
  Builder.BeginFailureBranch();
  LabelVybor2GOOD->Font().SetColor(vcl::clBlack);
  LabelVybor2BAD->SetCaption(Builder.CaptionFailure);
  // Depends on the success caption's wrapped height, which `Continue` has brought up to date by
  // calling `ShowTexts` beforehand.
  LabelVybor2BAD->SetTop(LabelVybor2GOOD->Top() + LabelVybor2GOOD->Height() + LabelVybor2GOOD->Font().Size());
  LabelVybor2BAD->Font().SetSize(LabelVybor1->Font().Size());
  LabelVybor2BAD->SetWidth(LeftColumnWidth());
  LabelVybor2BAD->Show();
  ShowBranchChoices();
}

void TForm6::ShowBranchChoices() {
  const bool success = Builder.ChoiceStage == kStageSuccess;
  // Moves the hidden buttons too, as each top is worked out from the button before it. Both
  // branches start at the success caption's top.
  for (std::size_t n = 0; n < ChoiceButtons.size(); ++n) {
    vcl::TButton* b = ChoiceButtons[n];
    const int top = n == 0 ? LabelVybor2GOOD->Top()
                           : ChoiceButtons[n - 1]->Top() + ChoiceButtons[n - 1]->Height() +
                                 ChoiceButtons[n - 1]->Height() / 10;
    b->SetTop(top);
    b->Hide();
  }
  const std::vector<std::string>& captions = BranchChoiceCaptions(success);
  for (std::size_t n = 0; n < captions.size(); ++n) {
    ChoiceButtons[n]->SetCaption(captions[n]);
    ChoiceButtons[n]->Show();
  }
  FrameChoices(static_cast<int>(captions.size()) - 1, success ? vcl::clLime : vcl::clRed);
}

void TForm6::Continue(ConstructorStep step) {
  // The captions have just grown, so they are shown first: the next stage is placed by their new
  // heights. For `Complete` this is all that happens, and the choices stay hidden.
  ShowTexts();
  if (step == ConstructorStep::SuccessBranch) BeginSuccessBranch();
  if (step == ConstructorStep::FailureBranch) BeginFailureBranch();
}

void TForm6::ButtonActionVyborClick(vcl::TObject* sender) {
  int index = -1;
  // All choice buttons share this handler, so the index comes from the sender's place in the list;
  // an unknown sender is ignored.
  for (std::size_t n = 0; n < ChoiceButtons.size(); ++n)
    if (ChoiceButtons[n] == sender) index = static_cast<int>(n);
  if (index < 0) return;
  const ConstructorStep step = Builder.Choose(index);
  // With the choices hidden, no second choice can be clicked while an argument is awaited.
  for (vcl::TButton* b : ChoiceButtons) b->Hide();
  Shape1->Hide();
  ShowTexts();
  // With the frame gone, the button moves level with the result line; `FrameChoices` puts it below
  // the frame again if another stage follows.
  ButtonResult->SetTop(LabelResult->Top());
  if (step == ConstructorStep::Ask) {
    // This first call sets the prompt label's width, which decides how the text set next will
    // wrap.
    PlaceArgumentControls();
    LabelEdit1->SetCaption(Builder.Asked.prompt);
    LabelEdit1->Show();
    PlaceArgumentControls();  // under the prompt as wrapped now
    Edit1->SetText(Builder.Asked.startText);
    Edit1->SetHint(Builder.Asked.hint);
    Edit1->SetShowHint(!Builder.Asked.hint.empty());
    Edit1->Show();
    if (Builder.Asked.colourBox) {
      ColorBox1->Show();
      // The colour box stands below the field, so "OK" moves under it, centred; `ButtonEdit1Click`
      // moves it back beside the field.
      ButtonEdit1->SetTop(ColorBox1->Top() + ColorBox1->Height() + 10);
      ButtonEdit1->SetLeft(ColorBox1->Left() + ColorBox1->Width() / 2 - ButtonEdit1->Width() / 2);
    }
    ButtonEdit1->Show();
    return;
  }
  Continue(step);
}

void TForm6::ButtonEdit1Click(vcl::TObject*) {
  std::string arg;
  // The colour name is passed whatever was asked; `Ok` uses it only for the two colour prompts.
  const ConstructorStep step = Builder.Ok(Edit1->Text(), vcl::ColorToString(ColorBox1->Selected()), &arg);
  Edit1->SetText(arg);
  LabelEdit1->Hide();
  Edit1->Hide();
  ButtonEdit1->Hide();
  ColorBox1->Hide();
  Edit1->SetShowHint(false);
  PlaceOkBesideEdit();
  // Runs after the argument controls are hidden, so the next stage's choices appear without them.
  Continue(step);
}

void TForm6::ButtonResultClick(vcl::TObject*) {
  if (Form4) Form4->Memo1->Lines().Add(Builder.Finished());
  // Closing runs `FormClose`, which readies the guard for the next opening.
  Close();
}

void TForm6::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  // Any value other than "form6isactivated" makes the next activation run the full set-up.
  ConstructorGuard = "no";
  if (Form4) Form4->ButtonButConstructor->SetEnabled(true);
}

}  // namespace designer
