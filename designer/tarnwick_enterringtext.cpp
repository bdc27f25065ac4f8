#include "designer/tarnwick_enterringtext.h"

#include <algorithm>

#include "designer/tarnwick_editedscreen.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "platform/sysutils.h"
#include "screen/File_functions.h"
#include "screen/Stroki_functions.h"

namespace designer {

// The file the memo was loaded from and "WRITE" stores to. FormActivate sets it in two steps,
// first the main screen's path, then the path mapped to the edited screen.
std::string LinesFile;
TForm4* Form4 = nullptr;

// ---- the window ----------------------------------------------------------------

namespace {

vcl::TLabel* MakeLabel(vcl::TForm* form, const char* name, bool wrap) {
  auto* label = vcl::MakeControl<vcl::TLabel>(form, name);
  label->SetWordWrap(wrap);
  return label;
}

vcl::TButton* MakeButton(vcl::TForm* form, const char* name, const char* caption, bool visible) {
  auto* button = vcl::MakeControl<vcl::TButton>(form, name, visible);
  button->SetCaption(caption);
  return button;
}

// Pixels at the left and bottom edges, between the buttons and around the memo.
constexpr int kMargin = 8;

}  // namespace

TForm4::TForm4(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("Form4");
  SetCaption("Form4");
  SetFormStyle(vcl::TFormStyle::fsStayOnTop);  // a modeless companion over the design screen
  Font().SetName("Times New Roman");
  Font().SetStyle(vcl::fsBold);
  SetBounds(60, 20, 870, 500);

  Label1 = MakeLabel(this, "Label1", false);
  Label1->SetBounds(kMargin, 4, 65, 17);
  Label2 = MakeLabel(this, "Label2", true);
  Label3 = MakeLabel(this, "Label3", true);
  Label4 = MakeLabel(this, "Label4", true);
  Label5 = MakeLabel(this, "Label5", true);
  for (vcl::TLabel* label : {Label2, Label3, Label4, Label5}) label->SetLeft(kMargin);
  Label2->SetTop(24);
  Memo1 = vcl::MakeControl<vcl::TMemo>(this, "Memo1");
  Button1 = MakeButton(this, "Button1", "WRITE", true);
  Button1->SetHint("WRITE INTO the TEXT FILE");
  Button1->SetShowHint(true);
  // Only a button's lines offer the examples and the constructor.
  ButtonExamples = MakeButton(this, "ButtonExamples", "EXAMPLES", false);
  ButtonButConstructor = MakeButton(this, "ButtonButConstructor", "BUTTON CONSTRUCTOR", false);
  Button1->SetWidth(120);
  ButtonExamples->SetWidth(120);
  ButtonButConstructor->SetWidth(180);

  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  Button1->OnClick = [this](vcl::TObject* s) { Button1Click(s); };
  ButtonExamples->OnClick = [this](vcl::TObject* s) { ButtonExamplesClick(s); };
  ButtonButConstructor->OnClick = [this](vcl::TObject* s) { ButtonButConstructorClick(s); };

  LastActiveForm.clear();
  Layout();
  Form4 = this;
}

TForm4::~TForm4() {
  BeforeDestruction();
  // Cleared only when it still points here, so destroying one window does not lose another that
  // has replaced it.
  if (Form4 == this) Form4 = nullptr;
}

std::string TForm4::TaskFolder() const {
  if (TaskFolderSource) return TaskFolderSource();
  return DesignTaskFolder();
}

std::string TForm4::ScreenCaption() const { return ScreenCaptionSource ? ScreenCaptionSource() : EditedScreen(); }

// The memo fills the middle, between the instructions and the buttons.
void TForm4::Layout() {
  // The buttons are placed up from the bottom. With a client height of 460 and buttons 25 high
  // they stand at 427; a memo starting at 150 then gets 427 - 8 - 150 = 269.
  const int buttonsTop = ClientHeight() - Button1->Height() - kMargin;
  int left = kMargin;
  // Hidden buttons keep their place: widths of 120, 120 and 180 give left edges of 8, 136 and 264.
  for (vcl::TButton* b : {Button1, ButtonExamples, ButtonButConstructor}) {
    b->SetBounds(left, buttonsTop, b->Width(), b->Height());
    left += b->Width() + kMargin;
  }
  const int memoTop = Label5->Top() + Label5->Height() + kMargin;
  Memo1->SetBounds(kMargin, memoTop, std::max(40, ClientWidth() - 2 * kMargin),
                   std::max(40, buttonsTop - kMargin - memoTop));
}

void TForm4::FormActivate(vcl::TObject*) {
  const std::string o = Label1->Caption();
  // The memo is kept while it holds this object's lines of this file: back
  // from the examples window or the constructor, or after a look at the
  // design screen or the fill-in form. Whatever window was used last, lines
  // of another object never stay in it, or "WRITE" would store them as this
  // object's.
  const bool same = !loadedObject_.empty() && o == loadedObject_ &&
                    LinesFileFor(TaskFolder(), ScreenCaption(), o) == loadedFile_;
  if (!same) {
    // The examples and the constructor were open for the previous object.
    for (vcl::TForm* companion : {ExamplesWindow(), ConstructorWindow()})
      if (companion && companion->Visible()) companion->Close();
    loadedObject_.clear();
    loadedFile_.clear();
    Memo1->Lines().Clear();
    SetTop(20);
    ButtonExamples->Hide();
    ButtonButConstructor->Hide();

    // A word-wrapped label that sizes itself narrows to its text whenever
    // its text or font changes; the instructions keep the window's width.
    auto fullWidth = [this] {
      for (vcl::TLabel* label : {Label2, Label3, Label4, Label5}) label->SetWidth(ClientWidth() - 2 * Label2->Left());
    };
    Label2->Font().SetSize(ClientHeight() / 35);
    for (vcl::TLabel* label : {Label3, Label4, Label5}) label->Font().Assign(Label2->Font());
    Label5->Font().SetColor(vcl::clTeal);
    fullWidth();

    const LinesKind kind = LinesKindOf(o);
    const std::string main = LinesFileFor(TaskFolder(), kEditingMain, o);
    LinesFile = main;
    const EditorInstructions texts = InstructionsFor(kind, o);
    Label2->SetCaption(texts.label2);
    Label3->SetCaption(texts.label3);
    Label4->SetCaption(texts.label4);
    Label5->SetCaption(texts.label5);
    fullWidth();
    Label3->SetTop(Label2->Top() + Label2->Height());
    Label4->SetTop(Label3->Top() + Label3->Height());
    Label5->SetTop(Label4->Top() + Label4->Height() + 3 * (Label2->Font().Size() / 2));
    if (kind == LinesKind::Button) {
      ButtonExamples->Show();
      ButtonButConstructor->Show();
    }
    LinesFile = MapFileToScreen(LinesFile, ScreenCaption());
    Layout();
    LoadLines();
    loadedObject_ = o;
    loadedFile_ = LinesFile;
  }
  LastActiveForm = "Form4";
}

void TForm4::LoadLines() {
  // Adds to whatever the memo holds, so it must be cleared beforehand.
  for (const std::string& line : LoadEditorLines(TaskFolder(), LinesFile, Label1->Caption()))
    Memo1->Lines().Add(line);
}

void TForm4::Button1Click(vcl::TObject*) {
  // Written before closing: if the write raises, Close is not reached and the typed text stays on
  // the screen.
  WriteEditorLines(TaskFolder(), LinesFile, Label1->Caption(), Memo1->Lines().All());
  Close();
}

void TForm4::ButtonExamplesClick(vcl::TObject*) {
  if (vcl::TForm* examples = ExamplesWindow()) examples->Show();
}

void TForm4::ButtonButConstructorClick(vcl::TObject*) {
  if (vcl::TForm* constructor = ConstructorWindow()) constructor->Show();
}

void TForm4::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  loadedObject_.clear();
  loadedFile_.clear();
  for (vcl::TForm* companion : {ExamplesWindow(), ConstructorWindow()})
    if (companion) companion->Close();
}

}  // namespace designer
