// The one place through which every modal window and message box is shown.
// Tests install a responder that answers without a person; everything shown
// is recorded.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vcl {

class TForm;
class TCommonDialog;

struct ModalRecord {
  enum class Kind { MessageBox, Form, Dialog, Question };
  Kind kind;
  std::string caption;  // cp1251
  // The message; for a form, the captions of its labels joined by "\n". The
  // default exception handler's message ends with a full stop, which it adds
  // unless the text already ends with "." or a character below it.
  std::string text;
  TForm* form = nullptr;  // the form shown modally (valid during the responder call only)
  // A standard dialog (font, colour): the responder sets its value and calls
  // Accept(); a dialog left unaccepted is cancelled. Its caption is the
  // dialog's kind ("Font", "Color").
  TCommonDialog* dialog = nullptr;
  // A question: the answers offered, in order; the responder puts the index
  // of the one it gives into *answer (left at -1, the question is closed
  // without an answer). Null in the recorded history.
  std::vector<std::string> answers{};
  int* answer = nullptr;
};

// Called once the modal window is up. For a form, the responder closes it
// (form->Close() or SetModalResult); when it leaves it open, ShowModal runs its
// own loop until it closes. A message box is always answered by the responder
// returning.
using ModalResponder = std::function<void(const ModalRecord&)>;

void SetModalResponder(ModalResponder responder);  // empty: real modal windows
bool HasModalResponder();
const std::vector<ModalRecord>& ModalHistory();
void ClearModalHistory();

// Platform-internal entry points.
void RecordModal(const ModalRecord& record);
void AnswerModal(const ModalRecord& record);

// A question with the application title as its caption and one button per
// answer: the index of the answer given. Escape and the close box give the
// last answer; -1 only when no answer was given at all.
int AskQuestion(const std::string& text, const std::vector<std::string>& answers);

// A plain message box with the application title as its caption (the default
// exception handler shows its messages the same way, through this hub).
void ShowMessage(const std::string& text);

}  // namespace vcl
