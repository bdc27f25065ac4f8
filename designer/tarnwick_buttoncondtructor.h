// The button action constructor: a modeless companion window, created once
// when the designer starts, in which one action line for the button being
// edited in the line editor is put together from choices. The line and its
// stages are held by `ActionLineBuilder`, which the window's buttons only
// feed with choices and arguments.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/colorbox.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"

namespace designer {

// "buttonsmade" once the choice buttons exist (once per run).
extern std::string ChoiceButtonsGuard;
// "form6isactivated" after the set-up of an opening, "no" after closing.
extern std::string ConstructorGuard;

// The stages of `ActionLineBuilder::ChoiceStage`.
inline constexpr const char* kStageFirst = "Vybor1";
inline constexpr const char* kStageSuccess = "Vybor2GOOD";
inline constexpr const char* kStageFailure = "Vybor2BAD";

// The captions of the choices: the first stage's twelve, a branch stage's
// eleven (the first of them "Победа!" in the success stage and "поражение" in
// the failure stage). cp1251.
const std::vector<std::string>& FirstChoiceCaptions();
const std::vector<std::string>& BranchChoiceCaptions(bool successStage);

// What a choice asks for: the prompt, the starting text of the argument
// field, its hover hint (empty: none) and whether a colour is picked too.
struct ArgumentRequest {
  std::string prompt, startText, hint;
  bool colourBox = false;
};

// What the window shows after a choice or "OK".
enum class ConstructorStep { Ask, SuccessBranch, FailureBranch, Complete };

class ActionLineBuilder {
 public:
  // The button's object name (B).
  std::string Button;
  std::string ChoiceStage = kStageFirst;
  // The line being built, with "&&" where the stored line has "&".
  std::string Result = "  result";
  // The prompt of the argument asked last: it selects what "OK" writes.
  std::string Prompt;
  ArgumentRequest Asked;
  // The stage captions, each grown by the choice and argument of its stage.
  std::string CaptionFirst, CaptionSuccess, CaptionFailure;

  // The set-up of an opening for button `button`: the branch captions are
  // new again, the first stage begins. Nothing else changes: the line and
  // the prompt of the previous opening stay until a choice replaces them.
  void Open(const std::string& button);
  void ShowFirstChoices();
  void BeginSuccessBranch();
  void BeginFailureBranch();
  // The choice of the current stage's choice `index`.
  ConstructorStep Choose(int index);
  // "OK" with the argument field's text and the colour box's colour name;
  // gives back the argument as taken (trimmed).
  ConstructorStep Ok(const std::string& fieldText, const std::string& colourName, std::string* taken = nullptr);
  // The line as "ДЕЙСТВИЕ ГОТОВО" appends it: every run of "&" one "&".
  std::string Finished() const;

 private:
  std::string& StageCaption();
  ConstructorStep Ask(const ArgumentRequest& request);
};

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
  vcl::TColorBox* ColorBox1 = nullptr;
  vcl::TShape* Shape1 = nullptr;           // the frame around the visible choices
  vcl::TButton* ButtonResult = nullptr;    // "ДЕЙСТВИЕ ГОТОВО"
  // "ButActs" + n, made at the first opening.
  std::vector<vcl::TButton*> ChoiceButtons;

  ActionLineBuilder Builder;

  void FormActivate(vcl::TObject* sender);
  void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
  void CreateChoiceButtons();
  void ShowFirstChoices();
  void BeginSuccessBranch();
  void BeginFailureBranch();
  void ShowBranchChoices();
  void ButtonActionVyborClick(vcl::TObject* sender);
  void ButtonEdit1Click(vcl::TObject* sender);
  void ButtonResultClick(vcl::TObject* sender);

  // The screen's width and height, by which the window and its choices are
  // sized. By default the primary screen's.
  std::function<std::pair<int, int>()> ScreenSizeSource;

 private:
  int ScreenWidth() const;
  int ScreenHeight() const;
  // The width of the left column, where the stage captions and the argument
  // controls stand; the choices and their frame take the right half.
  int LeftColumnWidth() const;
  // The line under construction at the bottom of the client area, wrapped
  // before "ДЕЙСТВИЕ ГОТОВО".
  void PlaceResultLine();
  // The argument controls under the caption of the current stage.
  void PlaceArgumentControls();
  void ShowTexts();
  void FrameChoices(int last, vcl::TColor color);
  void PlaceOkBesideEdit();
  void Continue(ConstructorStep step);
};

extern TForm6* Form6;

}  // namespace designer
