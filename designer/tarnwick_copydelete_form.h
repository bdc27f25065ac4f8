// The delete and copy dialog: a modeless companion window, created once when
// the designer starts, shown by a double click on a row caption of the
// fill-in form. Its deleting and copying come with the object routines.
#pragma once
#include "platform/forms.h"
#include "platform/stdctrls.h"

namespace designer {

class TForm3 : public vcl::TForm {
 public:
  explicit TForm3(vcl::TComponent* owner);
  ~TForm3() override;

  vcl::TLabel* Label1 = nullptr;  // the object name, set before the dialog is shown
  vcl::TLabel* Label2 = nullptr;  // the message, hidden until there is one
  vcl::TButton* ButtonDelete = nullptr;
  vcl::TButton* ButtonCopy = nullptr;
};

extern TForm3* Form3;

}  // namespace designer
