// The line editor: a modeless companion window, created once when the
// designer starts, in which the lines, right answers and click lines of an
// object are edited. Its loading and writing come with the line editor.
#pragma once
#include "platform/forms.h"
#include "platform/stdctrls.h"

namespace designer {

class TForm4 : public vcl::TForm {
 public:
  explicit TForm4(vcl::TComponent* owner);
  ~TForm4() override;

  vcl::TLabel* Label1 = nullptr;  // the object name being edited
  vcl::TLabel* Label2 = nullptr;  // instructions at the left edge
  vcl::TLabel* Label3 = nullptr;
  vcl::TLabel* Label4 = nullptr;
  vcl::TLabel* Label5 = nullptr;
  vcl::TButton* Button1 = nullptr;  // "WRITE"
  vcl::TButton* ButtonExamples = nullptr;
  vcl::TButton* ButtonButConstructor = nullptr;
};

extern TForm4* Form4;

}  // namespace designer
