// The line editor: a modeless companion window, created once when the
// designer starts, in which the lines of a text block, the items of a list,
// the right answers of a text window or the action lines of a button are
// edited in a memo and written back into the edited screen's description
// file. The loading and the writing are routines of their own with explicit
// inputs, so that they can be run on any task folder.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "designer/tarnwick_formular.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"

namespace designer {

// `LastActiveForm` (tarnwick_formular.h): the companion activated last.
// The full path of the description file being edited, set at each set-up.
extern std::string LinesFile;

// What the edited object's lines are, by the prefix of its name
// ("textwindow" before "text").
enum class LinesKind { None, TextWindow, Text, List, Button };
LinesKind LinesKindOf(const std::string& objectName);

// The edited screen's file of the object's lines: the task folder and the
// kind's main-screen file, mapped to the screen of `screenCaption`. Empty for
// a name of no kind.
std::string LinesFileFor(const std::string& taskFolder, const std::string& screenCaption,
                         const std::string& objectName);

// The instruction texts above the memo, cp1251, as the labels hold them
// (a button's last one with "&&" where one "&" shows).
struct EditorInstructions {
  std::string label2, label3, label4, label5;
};
EditorInstructions InstructionsFor(LinesKind kind, const std::string& objectName);

// The last memo line of a button: shows where new lines go; never written.
std::string ButtonHintLine(const std::string& objectName);

// The memo lines of the object as `linesFile` holds them now:
// - a text block or list (the file's name contains "texts"): the values of
//   its string lines 1 to 100 in number order, empty ones and missing
//   numbers skipped;
// - a text window (`linesFile` is the task folder's "alltextwindows.txt"):
//   its right answers trimmed of blanks, in file order;
// - a button: its click, all-good and all-bad lines whole, in file order,
//   then the hint line.
// Keys are found ignoring case, as the writing removes them, and a value is
// taken from where its key was found. A missing text file loads nothing; a
// missing text-window or buttons file raises the file error.
std::vector<std::string> LoadEditorLines(const std::string& taskFolder, const std::string& linesFile,
                                         const std::string& objectName);

// "WRITE": replaces the object's lines in `linesFile` by the memo lines in
// the stored form, where its first old line stood (exact case) or next to
// the object's other lines, in one rewrite through "timtim.tim". Blank memo
// lines are left out, and of a button's lines also those holding
// "новые действия". A missing file is left alone.
void WriteEditorLines(const std::string& taskFolder, const std::string& linesFile, const std::string& objectName,
                      const std::vector<std::string>& memoLines);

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
