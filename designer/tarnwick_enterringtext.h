// The line editor: a modeless companion window, created once when the
// designer starts, in which the lines of a text block, the items of a list,
// the right answers of a text window or the action lines of a button are
// edited in a memo and written back into the edited screen's description
// file. The loading and the writing are routines of their own with explicit
// inputs (designer/tarnwick_editorlines.h), so that they can be run on any
// task folder.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "designer/tarnwick_editorlines.h"
#include "designer/tarnwick_windows.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"

namespace designer {

// `LastActiveForm` (tarnwick_windows.h): the companion activated last.
// The full path of the description file being edited, set at each set-up.
extern std::string LinesFile;

class TForm4 : public vcl::TForm {
 public:
  explicit TForm4(vcl::TComponent* owner);
  ~TForm4() override;

  vcl::TLabel* Label1 = nullptr;  // the object name being edited
  vcl::TLabel* Label2 = nullptr;  // instructions at the left edge
  vcl::TLabel* Label3 = nullptr;
  vcl::TLabel* Label4 = nullptr;
  vcl::TLabel* Label5 = nullptr;
  vcl::TMemo* Memo1 = nullptr;
  vcl::TButton* Button1 = nullptr;  // "WRITE"
  vcl::TButton* ButtonExamples = nullptr;
  vcl::TButton* ButtonButConstructor = nullptr;

  // The set-up at every activation, unless the memo still holds the lines of
  // the same object and file (coming back from the examples window, the
  // constructor or another window). Set up for another object, it closes the
  // examples window and the constructor.
  void FormActivate(vcl::TObject* sender);
  void LoadLines();
  void Button1Click(vcl::TObject* sender);  // "WRITE", then closes
  void ButtonExamplesClick(vcl::TObject* sender);
  void ButtonButConstructorClick(vcl::TObject* sender);
  void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);

  // Where the edited files are: the task folder and the edited screen. By
  // default the design screen's task folder and the fill-in form's caption.
  std::function<std::string()> TaskFolderSource;
  std::function<std::string()> ScreenCaptionSource;

 private:
  std::string TaskFolder() const;
  std::string ScreenCaption() const;
  void Layout();
  // The object and file the memo was loaded for, while it holds lines not
  // yet written; empty after "WRITE" and closing.
  std::string loadedObject_;
  std::string loadedFile_;
};

extern TForm4* Form4;

}  // namespace designer
