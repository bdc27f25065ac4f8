/*
 * Runs one window in two roles: the delete and copy dialog for the object named in Label1, and a
 * bare message box. How far a deletion has got is held only in the delete button's OnClick handler
 * and position: the first click changes both, the second deletes. Both roles hide controls as they
 * go, and FormClose puts them back, because the same window is shown again for the next object.
 */
#include "designer/tarnwick_copydelete_form.h"

#include "designer/tarnwick_copydelete.h"
#include "designer/tarnwick_windows.h"

namespace designer {

TForm3* Form3 = nullptr;

namespace {

constexpr int kMargin = 16;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 25;
constexpr int kDeleteTop = 40;         // "DELETE" before its first click, beside "COPY"
constexpr int kDeleteConfirmTop = 80;  // and below it, waiting for the second
constexpr int kMessageTop = 120;
constexpr const char* kAreYouSure = "ARE YOU SURE? (click again)";

}  // namespace

TForm3::TForm3(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("Form3");
  SetCaption("Form3");
  SetFormStyle(vcl::TFormStyle::fsStayOnTop);  // a modeless companion over the design screen
  SetLeft(200);
  SetTop(120);
  SetClientWidth(460);
  SetClientHeight(kMessageTop + 50);

  Label1 = vcl::MakeControl<vcl::TLabel>(this, "Label1");
  Label1->SetLeft(kMargin);
  Label1->SetTop(10);
  Label1->Font().SetStyle(vcl::fsBold);

  Label2 = vcl::MakeControl<vcl::TLabel>(this, "Label2");
  Label2->Font().SetColor(vcl::clRed);
  Label2->Font().SetStyle(vcl::fsBold);
  Label2->SetWordWrap(true);
  Label2->SetBounds(kMargin, kMessageTop, ClientWidth() - 2 * kMargin, 40);
  Label2->SetVisible(false);

  ButtonDelete = vcl::MakeControl<vcl::TButton>(this, "ButtonDelete");
  ButtonDelete->SetCaption("DELETE");
  ButtonDelete->SetBounds(kMargin, kDeleteTop, kButtonWidth, kButtonHeight);

  ButtonCopy = vcl::MakeControl<vcl::TButton>(this, "ButtonCopy");
  ButtonCopy->SetCaption("COPY");
  ButtonCopy->SetBounds(2 * kMargin + kButtonWidth, kDeleteTop, kButtonWidth, kButtonHeight);

  ExpectFirstDeleteClick();
  ButtonCopy->OnClick = [this](vcl::TObject* s) { ButtonCopyClick(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };

  Form3 = this;
}

TForm3::~TForm3() {
  BeforeDestruction();
  // Cleared only when it still points here, so destroying an older dialog leaves a newer one
  // reachable.
  if (Form3 == this) Form3 = nullptr;
}

std::string TForm3::TaskFolder() const {
  // The source is asked on every call, so a change of folder takes effect with the next click.
  if (TaskFolderSource) return TaskFolderSource();
  return DesignTaskFolder();
}

std::string TForm3::ScreenCaption() const { return ScreenCaptionSource ? ScreenCaptionSource() : EditedScreen(); }

void TForm3::ExpectFirstDeleteClick() {
  ButtonDelete->OnClick = [this](vcl::TObject* s) { ButtonDeleteClick(s); };
  ButtonDelete->SetTop(kDeleteTop);
}

void TForm3::ShowMessage(const std::string& message) {
  Label2->SetCaption(message);
  Label2->SetVisible(true);
}

void TForm3::ButtonDeleteClick(vcl::TObject*) {
  ShowMessage(kAreYouSure);
  // The button moves from top 40 to 80. At 25 high it no longer covers its old place, so a second
  // click on the same spot misses it.
  ButtonDelete->SetTop(kDeleteConfirmTop);
  ButtonDelete->OnClick = [this](vcl::TObject* s) { DeletingObject(s); };
}

void TForm3::DeletingObject(vcl::TObject*) {
  const std::string o = Label1->Caption();
  ButtonDelete->SetVisible(false);
  // The lines go before the row is hidden: if the rewrite raises, the row stays visible, as the
  // object is still in its file.
  DeleteObjectLines(TaskFolder(), ScreenCaption(), o);
  // The row goes at once: caption, cells and special button. "Renew" skips
  // hidden cells, so nothing of the object is written back.
  HideFillInRow(o);
  Close();
}

void TForm3::ButtonCopyClick(vcl::TObject*) {
  Label2->SetVisible(false);
  // Drops a deletion still waiting for its second click before the button is hidden.
  ExpectFirstDeleteClick();
  ButtonDelete->SetVisible(false);
  ShowMessage(CopyObjectToFreeNumber(TaskFolder(), ScreenCaption(), Label1->Caption()));
  // One copy per opening; only closing remains.
  ButtonCopy->SetVisible(false);
}

// Undoes whatever either role hid, moved or rewired, including a first delete click that was never
// confirmed.
void TForm3::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  Label2->SetVisible(false);
  Label2->Font().SetColor(vcl::clRed);
  Label1->SetVisible(true);
  ExpectFirstDeleteClick();
  ButtonDelete->SetVisible(true);
  ButtonCopy->SetVisible(true);
}

void TForm3::ShowAsMessageBox(const std::string& message) {
  Label1->SetVisible(false);
  ButtonDelete->SetVisible(false);
  ButtonCopy->SetVisible(false);
  ShowMessage(message);
  Show();
}

}  // namespace designer
