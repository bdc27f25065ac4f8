#include "platform/dialogs.h"

#include <QMessageBox>

#include "platform/forms.h"
#include "platform/qt_private.h"

namespace vcl {

namespace {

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
const std::vector<ModalRecord>& ModalHistory() { return History(); }
void ClearModalHistory() { History().clear(); }

void RecordModal(const ModalRecord& record) { History().push_back(record); }

void AnswerModal(const ModalRecord& record) {
  ModalResponder responder = Responder();  // a copy: the responder may replace itself
  if (responder) responder(record);
}

void ShowMessageBox(const std::string& caption, const std::string& text, bool error) {
  ModalRecord record{ModalRecord::Kind::MessageBox, caption, text, nullptr};
  RecordModal(record);
  if (HasModalResponder()) {
    AnswerModal(record);
    return;
  }
  // Nobody would see it: the program is ending.
  if (Application && Application->Terminated()) return;
  QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon, ToQString(caption), ToQString(text),
                  QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void ShowMessage(const std::string& text) { ShowMessageBox(ApplicationTitle(), text, false); }

}  // namespace vcl
