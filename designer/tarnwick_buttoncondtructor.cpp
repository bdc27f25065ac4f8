#include "designer/tarnwick_buttoncondtructor.h"

#include "platform/cp1251.h"

namespace designer {

TForm6* Form6 = nullptr;

namespace {

vcl::TLabel* MakeLabel(vcl::TForm* form, const char* name, const std::string& caption, bool visible) {
  auto* label = new vcl::TLabel(form);
  label->SetName(name);
  label->SetParent(form);
  label->SetCaption(caption);
  label->SetVisible(visible);
  return label;
}

vcl::TButton* MakeButton(vcl::TForm* form, const char* name, const std::string& caption, bool visible) {
  auto* button = new vcl::TButton(form);
  button->SetName(name);
  button->SetParent(form);
  button->SetCaption(caption);
  button->SetVisible(visible);
  return button;
}

}  // namespace

TForm6::TForm6(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("Form6");
  SetCaption("Form6");
  SetFormStyle(vcl::TFormStyle::fsStayOnTop);  // a modeless companion over the design screen
  Font().SetName("Arial");
  Font().SetStyle(vcl::fsBold);

  Label1 = MakeLabel(this, "Label1", vcl::Utf8ToCp1251("ПРИПИШЕМ ДЕЙСТВИЯ ДАННОЙ КНОПКЕ:"), true);
  LabelVybor1 = MakeLabel(this, "LabelVybor1", "", true);
  LabelVybor2GOOD = MakeLabel(this, "LabelVybor2GOOD",
                              vcl::Utf8ToCp1251("В случае успешной проверки выполняется действие:"), false);
  LabelVybor2BAD = MakeLabel(this, "LabelVybor2BAD",
                             vcl::Utf8ToCp1251("Если результат проверки отрицательный, выполняется действие:"), false);
  LabelResult = MakeLabel(this, "LabelResult", "", true);
  LabelResult->Font().SetColor(vcl::clRed);
  LabelResult->Font().SetStyle(vcl::fsBold);

  // The argument controls appear only when a choice needs an argument.
  LabelEdit1 = MakeLabel(this, "LabelEdit1", "", false);
  Edit1 = new vcl::TEdit(this);
  Edit1->SetName("Edit1");
  Edit1->SetParent(this);
  Edit1->SetVisible(false);
  ButtonEdit1 = MakeButton(this, "ButtonEdit1", "OK", false);

  Shape1 = new vcl::TShape(this);
  Shape1->SetName("Shape1");
  Shape1->SetParent(this);

  ButtonResult = MakeButton(this, "ButtonResult", vcl::Utf8ToCp1251("ДЕЙСТВИЕ ГОТОВО"), true);

  Form6 = this;
}

TForm6::~TForm6() {
  BeforeDestruction();
  if (Form6 == this) Form6 = nullptr;
}

}  // namespace designer
