#include "designer/tarnwick_copydelete_form.h"

namespace designer {

TForm3* Form3 = nullptr;

TForm3::TForm3(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("Form3");
  SetCaption("Form3");
  SetFormStyle(vcl::TFormStyle::fsStayOnTop);  // a modeless companion over the design screen

  Label1 = new vcl::TLabel(this);
  Label1->SetName("Label1");
  Label1->SetParent(this);

  Label2 = new vcl::TLabel(this);
  Label2->SetName("Label2");
  Label2->SetParent(this);
  Label2->Font().SetColor(vcl::clRed);
  Label2->Font().SetStyle(vcl::fsBold);
  Label2->SetVisible(false);

  ButtonDelete = new vcl::TButton(this);
  ButtonDelete->SetName("ButtonDelete");
  ButtonDelete->SetParent(this);
  ButtonDelete->SetCaption("DELETE");
  ButtonDelete->SetTop(40);

  ButtonCopy = new vcl::TButton(this);
  ButtonCopy->SetName("ButtonCopy");
  ButtonCopy->SetParent(this);
  ButtonCopy->SetCaption("COPY");

  Form3 = this;
}

TForm3::~TForm3() {
  BeforeDestruction();
  if (Form3 == this) Form3 = nullptr;
}

}  // namespace designer
