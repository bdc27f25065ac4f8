#include "designer/tarnwick_enterringtext.h"

namespace designer {

TForm4* Form4 = nullptr;

namespace {

vcl::TLabel* MakeLabel(vcl::TForm* form, const char* name, bool wrap) {
  auto* label = new vcl::TLabel(form);
  label->SetName(name);
  label->SetParent(form);
  label->SetWordWrap(wrap);
  return label;
}

vcl::TButton* MakeButton(vcl::TForm* form, const char* name, const char* caption, bool visible) {
  auto* button = new vcl::TButton(form);
  button->SetName(name);
  button->SetParent(form);
  button->SetCaption(caption);
  button->SetVisible(visible);
  return button;
}

}  // namespace

TForm4::TForm4(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("Form4");
  SetCaption("Form4");
  SetFormStyle(vcl::TFormStyle::fsStayOnTop);  // a modeless companion over the design screen
  Font().SetName("Times New Roman");
  Font().SetStyle(vcl::fsBold);

  Label1 = MakeLabel(this, "Label1", false);
  Label2 = MakeLabel(this, "Label2", true);
  Label3 = MakeLabel(this, "Label3", true);
  Label4 = MakeLabel(this, "Label4", true);
  Label5 = MakeLabel(this, "Label5", true);
  Button1 = MakeButton(this, "Button1", "WRITE", true);
  Button1->SetHint("WRITE INTO the TEXT FILE");
  Button1->SetShowHint(true);
  // Only a button's lines offer the examples and the constructor.
  ButtonExamples = MakeButton(this, "ButtonExamples", "EXAMPLES", false);
  ButtonButConstructor = MakeButton(this, "ButtonButConstructor", "BUTTON CONSTRUCTOR", false);

  Form4 = this;
}

TForm4::~TForm4() {
  BeforeDestruction();
  if (Form4 == this) Form4 = nullptr;
}

}  // namespace designer
