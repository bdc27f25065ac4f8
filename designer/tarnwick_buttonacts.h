// The examples window: a modeless companion window, created once when the
// designer starts, that shows the task folder's "buttonhints.txt" one label
// per line. A click on a red line (an example action line) appends it to the
// line editor's memo.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/stdctrls.h"

namespace designer {

// Empty at start, "wehavealreadydoneit" once the labels have been made: they
// are made once per run.
extern std::string HintsGuard;

// What a line of "buttonhints.txt" is, by its place and text: the first line
// a heading, a line holding "*button" (exact case) an example, any other a
// comment.
enum class HintRole { Heading, Example, Comment };
HintRole HintRoleOf(int index, const std::string& line);

class TForm5 : public vcl::TForm {
 public:
  explicit TForm5(vcl::TComponent* owner);
  ~TForm5() override;

  // The labels, "LabelHint" + n in file order.
  std::vector<vcl::TLabel*> HintLabels;

  void FormActivate(vcl::TObject* sender);
  void LoadButtonHints();
  void LabeltoMemoDblClick(vcl::TObject* sender);
  void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);

  // Where "buttonhints.txt" is; by default the design screen's task folder.
  std::function<std::string()> TaskFolderSource;

 private:
  std::string TaskFolder() const;
};

extern TForm5* Form5;

}  // namespace designer
