#include "designer/tarnwick_buttonacts.h"

namespace designer {

TForm5* Form5 = nullptr;

TForm5::TForm5(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("Form5");
  SetCaption("Form5");
  SetFormStyle(vcl::TFormStyle::fsStayOnTop);  // a modeless companion over the design screen
  Form5 = this;
}

TForm5::~TForm5() {
  BeforeDestruction();
  if (Form5 == this) Form5 = nullptr;
}

}  // namespace designer
