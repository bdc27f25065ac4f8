#include "designer/tarnwick_formular.h"

#include "screen/Stroki_functions.h"

namespace designer {

TForm2* Form2 = nullptr;

namespace {

constexpr const char* kHeaderCaptions[19] = {"width",   "height",   "top",       "left",         "color",
                                             "font",    "fontCL",   "fontSZ",    "BOLD",         "transp",
                                             "visible", "FileName", "FileName2", "no border",    "edit text",
                                             "SquareScreen", "Notebook", "repaly", "Figure"};

}  // namespace

TForm2::TForm2(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("Form2");
  SetCaption("FILL-IN FORM");
  // Over the design screen, which shows through it.
  SetFormStyle(vcl::TFormStyle::fsStayOnTop);
  SetAlphaBlend(true);
  SetAlphaBlendValue(200);
  SetColor(9020875);  // $0089A5CB
  Font().SetName("Arial");
  Font().SetHeight(-13);

  for (std::size_t k = 0; k < HeaderLabels.size(); ++k) {
    auto* label = new vcl::TLabel(this);
    label->SetName("Label" + std::to_string(k + 1));
    label->SetParent(this);
    label->SetCaption(kHeaderCaptions[k]);
    if (k == 8) label->Font().SetStyle(vcl::fsBold);
    HeaderLabels[k] = label;
  }

  Button1 = new vcl::TButton(this);
  Button1->SetName("Button1");
  Button1->SetParent(this);
  Button1->SetCaption("Renew");
  Button1->SetLeft(0);
  Button1->SetTop(0);

  ButtonScreen = new vcl::TButton(this);
  ButtonScreen->SetName("ButtonScreen");
  ButtonScreen->SetParent(this);
  ButtonScreen->SetCaption(kEditingMain);
  ButtonScreen->SetHint(" click to edit next screen");
  ButtonScreen->SetShowHint(true);

  Shape1 = new vcl::TShape(this);
  Shape1->SetName("Shape1");
  Shape1->SetParent(this);
  Shape1->Brush().SetColor(8454143);  // $0080FFFF
  Shape1->Pen().SetColor(8454143);

  Edit1 = new vcl::TEdit(this);
  Edit1->SetName("Edit1");
  Edit1->SetParent(this);
  Edit1->SetVisible(false);

  Form2 = this;
}

TForm2::~TForm2() {
  BeforeDestruction();
  if (Form2 == this) Form2 = nullptr;
}

std::string MapFileToScreen(const std::string& path, const std::string& screenCaption) {
  const std::size_t cut = path.find_last_of("/\\");
  const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  std::string back, buttons;
  if (screenCaption == kEditingVictory) {
    back = "victory";
    buttons = "victorypictures";
  } else if (screenCaption == kEditingLost) {
    back = "lost";
    buttons = "lostpictures";
  } else {
    return path;
  }
  name = screen::ReplaceAll("allback", back, name);
  name = screen::ReplaceAll("allbuttons", buttons, name);
  name = screen::ReplaceAll("alltextwindows.txt", "nosuchfile", name);
  return folder + name;
}

}  // namespace designer
