/*
 * Reports a file error in a modal window laid out over the main one. ShowFileError fills in the
 * label and raises FatalError before the modal run. FormClose then reads that flag to decide
 * whether closing the window ends the program.
 */
#include "player/vostrel_error.h"

#include "platform/sysutils.h"

namespace player {

TForm2* Form2 = nullptr;
vcl::TForm* ErrorWindowOver = nullptr;
bool FatalError = false;

namespace {
// The label's place from the window's top edge; only its left and width
// follow the window.
constexpr int kLabelTop = 24;
}  // namespace

TForm2::TForm2(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("Form2");
  SetCaption("ERROR");
  SetColor(5621495);  // $0055C6F7
  Font().SetName("Arial");
  Font().SetHeight(-33);

  Label1 = vcl::MakeControl<vcl::TLabel>(this, "Label1");
  Label1->Font().SetName("Arial");
  Label1->Font().SetHeight(-33);
  Label1->Font().SetStyle(vcl::fsBold);
  Label1->SetWordWrap(true);
  Label1->SetTop(kLabelTop);

  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  Form2 = this;
}

TForm2::~TForm2() {
  BeforeDestruction();
  // A newer window may have taken Form2 over in its constructor; its pointer must survive the end
  // of an older one.
  if (Form2 == this) Form2 = nullptr;
}

void TForm2::FormActivate(vcl::TObject*) {
  if (const vcl::TForm* main = ErrorWindowOver) {
    // A main window of 1200 by 800 gives 600 by 400 at 300, 200, with the label 60 from the left
    // and 480 wide.
    SetWidth(main->Width() / 2);
    SetLeft(main->Width() / 4);
    SetHeight(main->Height() / 2);
    SetTop(main->Height() / 4);
  }
  Label1->SetLeft(Width() / 10);
  Label1->SetWidth((Width() / 10) * 8);
  Label1->Font().SetSize(vcl::Screen->Height() / 45);
}

void TForm2::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  if (FatalError) vcl::Halt();
}

void ShowFileError(const std::string& text, bool fatal) {
  if (!Form2) new TForm2(vcl::Application);  // the program makes it at the start; tests may not
  Form2->Label1->SetCaption("Can't find file  " + text);
  // Not cleared here, so a later non-fatal report does not cancel a fatal one.
  if (fatal) FatalError = true;
  Form2->ShowModal();
}

}  // namespace player
