// The designer's error window: every report goes through it, modally. With the
// notice that the task folder has just been created (or could not be) it also
// offers another folder of the working directory as the task folder.
#pragma once
#include <string>

#include "platform/filectrl.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"

namespace designer {

// The texts ShowFileError is given for the task folder at the first
// activation, cp1251: the folder was created; it could not be created (this
// one followed by the folder's path and the system's reason).
extern const std::string kFolderCreated;
extern const std::string kFolderNotCreated;

class TForm7 : public vcl::TForm {
 public:
  explicit TForm7(vcl::TComponent* owner);
  ~TForm7() override;

  vcl::TLabel* Label1 = nullptr;   // the message
  vcl::TButton* Button1 = nullptr; // "CHOOSE   ANOTHER   FILE": shows the folder list
  vcl::TDirectoryListBox* DirectoryListBox1 = nullptr;  // the folders of WorkDir
  vcl::TButton* Button2 = nullptr; // "CHOOSE": takes the chosen folder

  // Lays the window out over the design screen and rewrites the message.
  void FormActivate(vcl::TObject* sender);
  void Button1Click(vcl::TObject* sender);
  void Button2Click(vcl::TObject* sender);
  void DirectoryListBox1DblClick(vcl::TObject* sender);
  void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);

 private:
  void TakeChosenFolder();
};

extern TForm7* Form7;

// Shows "Can't find file  " + text in the error window and returns when it is
// closed.
void ShowFileError(const std::string& text);

}  // namespace designer
