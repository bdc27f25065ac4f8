// The examples window: a modeless companion window, created once when the
// designer starts, that shows example action lines. Its labels come with the
// examples window.
#pragma once
#include "platform/forms.h"

namespace designer {

class TForm5 : public vcl::TForm {
 public:
  explicit TForm5(vcl::TComponent* owner);
  ~TForm5() override;
};

extern TForm5* Form5;

}  // namespace designer
