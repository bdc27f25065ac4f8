// The button action constructor: a modeless companion window, created once
// when the designer starts, in which an action line is put together from
// choices. Its choices come with the constructor.
#pragma once
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"

namespace designer {

class TForm6 : public vcl::TForm {
 public:
  explicit TForm6(vcl::TComponent* owner);
  ~TForm6() override;

  vcl::TLabel* Label1 = nullptr;           // the title
  vcl::TLabel* LabelVybor1 = nullptr;      // first choice
  vcl::TLabel* LabelVybor2GOOD = nullptr;  // success branch, hidden until its stage
  vcl::TLabel* LabelVybor2BAD = nullptr;   // failure branch, hidden until its stage
  vcl::TLabel* LabelResult = nullptr;      // the action line being built
  vcl::TLabel* LabelEdit1 = nullptr;       // the argument's prompt
  vcl::TEdit* Edit1 = nullptr;             // the argument
  vcl::TButton* ButtonEdit1 = nullptr;     // "OK"
  vcl::TShape* Shape1 = nullptr;           // the frame around the visible choices
  vcl::TButton* ButtonResult = nullptr;
};

extern TForm6* Form6;

}  // namespace designer
