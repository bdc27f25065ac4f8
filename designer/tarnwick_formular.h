// The fill-in form's unit: the fill-in form, the edited screen and the
// mapping of main-screen description files to the files of the screen being
// edited.
#pragma once
#include <array>
#include <string>

#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"

namespace designer {

// The captions of the fill-in form's screen button, the designer's only record
// of which screen is being edited. Compared exactly.
inline constexpr const char* kEditingMain = "Editing Main Screen";
inline constexpr const char* kEditingVictory = "Editing VICTORY Screen";
inline constexpr const char* kEditingLost = "Editing LOST Screen";

// The path of the edited screen's file for a main-screen file path or a bare
// file name. The folder part (up to the last "/" or "\") is kept as it is; only
// the file name is mapped, by `screenCaption`.
std::string MapFileToScreen(const std::string& path, const std::string& screenCaption);

// The fill-in form: one row of property cells per object of the edited
// screen, and the designer's editing commands. Created second when the
// designer starts, hidden until the first build of the design screen shows it.
class TForm2 : public vcl::TForm {
 public:
  explicit TForm2(vcl::TComponent* owner);
  ~TForm2() override;

  // The column headers, Label1 to Label19 (column 0 to 18).
  std::array<vcl::TLabel*, 19> HeaderLabels{};
  vcl::TButton* Button1 = nullptr;       // "Renew"
  vcl::TButton* ButtonScreen = nullptr;  // its caption names the edited screen
  vcl::TShape* Shape1 = nullptr;         // the highlight bar behind the selected row
  vcl::TEdit* Edit1 = nullptr;           // hidden; its height is the bar's height
};

extern TForm2* Form2;

}  // namespace designer
