// The player's error window: every missing file is reported here, modally. A
// fatal report (the missing task folder) ends the program when the window is
// closed.
#pragma once
#include <string>

#include "platform/forms.h"
#include "platform/stdctrls.h"

namespace player {

class TForm2 : public vcl::TForm {
 public:
  explicit TForm2(vcl::TComponent* owner);
  ~TForm2() override;

  vcl::TLabel* Label1 = nullptr;  // the message

  void FormActivate(vcl::TObject* sender);  // lays the window out over the main window
  void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
};

extern TForm2* Form2;
// The window the error window lies over when it is activated: the main
// window, which sets it while it exists (nullptr: none).
extern vcl::TForm* ErrorWindowOver;
extern bool FatalError;  // set by a fatal report

// Shows "Can't find file  " + text in the error window and returns when it is
// closed; with `fatal` the program ends instead.
void ShowFileError(const std::string& text, bool fatal);

}  // namespace player
