/*
 * Records each message box and question, then either passes it to the installed responder or shows
 * a real Qt box. The responder and the history are shared by the whole process and reached through
 * two local accessors. With a responder installed, no window is created here.
 */
#include "platform/dialogs.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/qt_private.h"
#include "platform/sysutils.h"

namespace vcl {

namespace {

// Built at the first call, so it is usable even while other static objects are still being
// constructed.
ModalResponder& Responder() {
  static ModalResponder responder;
  return responder;
}

std::vector<ModalRecord>& History() {
  static std::vector<ModalRecord> history;
  return history;
}

}  // namespace

void SetModalResponder(ModalResponder responder) { Responder() = std::move(responder); }
bool HasModalResponder() { return static_cast<bool>(Responder()); }
// The live list, not a copy: the next record added may move its elements.
const std::vector<ModalRecord>& ModalHistory() { return History(); }
void ClearModalHistory() { History().clear(); }

void RecordModal(const ModalRecord& record) { History().push_back(record); }

void AnswerModal(const ModalRecord& record) {
  ModalResponder responder = Responder();  // a copy: the responder may replace itself
  if (responder) responder(record);
}

void ShowMessageBox(const std::string& caption, const std::string& text, bool error) {
  ModalRecord record{ModalRecord::Kind::MessageBox, caption, text, nullptr};
  // Recorded before it is answered, so a box opened from inside the responder follows this one in
  // the history.
  RecordModal(record);
  if (HasModalResponder()) {
    AnswerModal(record);
    return;
  }
  // Nobody would see it: the program is ending.
  if (ProgramEnding()) return;
  QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon, ToQString(caption), ToQString(text),
                  QMessageBox::Ok, ModalOwnerWidget());
  // Otherwise Qt guesses the format, and a text containing tags could be rendered as markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

int AskQuestion(const std::string& text, const std::vector<std::string>& answers) {
  ModalRecord record{ModalRecord::Kind::Question, ApplicationTitle(), text, nullptr};
  record.answers = answers;
  RecordModal(record);
  int answer = -1;
  if (HasModalResponder()) {
    // Set only after the history took its copy, which therefore never points at this local
    // variable.
    record.answer = &answer;
    AnswerModal(record);
    // An index outside the list counts as no answer: with two answers, 2 gives -1.
    return answer >= 0 && answer < static_cast<int>(answers.size()) ? answer : -1;
  }
  QMessageBox box(QMessageBox::Question, ToQString(record.caption), ToQString(text), QMessageBox::NoButton,
                  ModalOwnerWidget());
  box.setTextFormat(Qt::PlainText);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  std::vector<QPushButton*> buttons;
  for (const std::string& a : answers) buttons.push_back(box.addButton(ToQString(a), QMessageBox::AcceptRole));
  // Several buttons of the accept role give Qt no escape button of its own choosing, so it is
  // named here.
  if (!buttons.empty()) box.setEscapeButton(buttons.back());
  box.exec();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
  return -1;
}

void ShowMessage(const std::string& text) { ShowMessageBox(ApplicationTitle(), text, false); }

}  // namespace vcl
