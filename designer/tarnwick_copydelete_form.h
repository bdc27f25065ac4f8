// The delete and copy dialog: a modeless companion window, created once when
// the designer starts. A double click on a row caption of the fill-in form
// opens it for that object ("DELETE" in two clicks, "COPY"); the add menu
// shows it as a message box holding only the outcome. Closing it always
// brings back the object dialog.
#pragma once
#include <functional>
#include <string>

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

  // "DELETE", first click: asks for a second one, which deletes.
  void ButtonDeleteClick(vcl::TObject* sender);
  // "DELETE", second click: the object's lines go, its row is hidden at
  // once (so "Renew" leaves it out), and the dialog closes.
  void DeletingObject(vcl::TObject* sender);
  // "COPY": the object under the smallest free number of its kind; its row
  // comes with the next build of the rows.
  void ButtonCopyClick(vcl::TObject* sender);
  void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);

  // The message box of the add menu: only the message, then shown.
  void ShowAsMessageBox(const std::string& message);

  // Where the edited files are: the task folder and the edited screen. By
  // default the design screen's task folder and the fill-in form's caption.
  std::function<std::string()> TaskFolderSource;
  std::function<std::string()> ScreenCaptionSource;

 private:
  std::string TaskFolder() const;
  std::string ScreenCaption() const;
  void ShowMessage(const std::string& message);
  void ExpectFirstDeleteClick();
};

extern TForm3* Form3;

}  // namespace designer
