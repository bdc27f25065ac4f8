/*
 * Runs the font and colour dialogs: Execute takes the answer from a modal responder if there is
 * one, else from Qt's own dialog, and a cancelled Qt dialog leaves the held value unchanged.
 */
#include "platform/stddialogs.h"

#include <QColorDialog>
#include <QFontDialog>

#include "platform/dialogs.h"
#include "platform/qt_private.h"

namespace vcl {

bool TCommonDialog::Execute() {
  // Cleared first, so an earlier confirmation can't count when the responder never calls Accept.
  accepted_ = false;
  ModalRecord record{ModalRecord::Kind::Dialog, KindName(), "", nullptr, this};
  RecordModal(record);
  if (HasModalResponder()) {
    AnswerModal(record);
    return accepted_;
  }
  accepted_ = RunNative();
  return accepted_;
}

bool TFontDialog::RunNative() {
  bool ok = false;
  QFont chosen = QFontDialog::getFont(&ok, ToQFont(font_));
  if (!ok) return false;
  font_.SetName(FromQString(chosen.family()));
  // A QFont sized in points reports pixel size -1; 16 pixels are stored as height -16.
  if (chosen.pixelSize() > 0) font_.SetHeight(-chosen.pixelSize());
  else if (chosen.pointSize() > 0) font_.SetSize(chosen.pointSize());
  unsigned style = 0;
  if (chosen.bold()) style |= fsBold;
  if (chosen.italic()) style |= fsItalic;
  if (chosen.underline()) style |= fsUnderline;
  if (chosen.strikeOut()) style |= fsStrikeOut;
  font_.SetStyle(style);
  return true;
}

bool TColorDialog::RunNative() {
  QColor chosen = QColorDialog::getColor(ToQColor(color_));
  if (!chosen.isValid()) return false;
  // Red takes the lowest byte: red 255, green 128, blue 0 give 0x0080FF.
  color_ = static_cast<TColor>(static_cast<std::uint32_t>(chosen.red()) | (static_cast<std::uint32_t>(chosen.green()) << 8) |
                               (static_cast<std::uint32_t>(chosen.blue()) << 16));
  return true;
}

}  // namespace vcl
