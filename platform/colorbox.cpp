/*
 * Keeps a colour list, a name list and a Qt combo box in step, so one index means the same entry
 * in all three. Entry 0 is the custom colour and the rest are fixed after construction. Code
 * selects through SetSelected, which stays silent; a user's pick arrives through UserPicked, which
 * may run the dialog and then calls OnChange. The chosen entry lives in index_, and the combo is
 * made to follow it.
 */
#include "platform/colorbox.h"

#include <QComboBox>
#include <QPixmap>

#include "platform/qt_private.h"

namespace vcl {

namespace {

QComboBox* ComboOf(const TWinControl* c) {
  return c->Impl() ? static_cast<QComboBox*>(c->Impl()->widget.data()) : nullptr;
}

QIcon Swatch(TColor color) {
  QPixmap pixmap(16, 12);
  pixmap.fill(ToQColor(color));
  return QIcon(pixmap);
}

constexpr TColor kListed[] = {
    // standard
    clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray, clSilver, clRed, clLime, clYellow,
    clBlue, clFuchsia, clAqua, clWhite,
    // extended
    clMoneyGreen, clSkyBlue, clCream, clMedGray,
    // system
    clScrollBar, clBackground, clActiveCaption, clInactiveCaption, clMenu, clWindow, clWindowFrame, clMenuText,
    clWindowText, clCaptionText, clActiveBorder, clInactiveBorder, clAppWorkSpace, clHighlight, clHighlightText,
    clBtnFace, clBtnShadow, clGrayText, clBtnText, clInactiveCaptionText, clBtnHighlight, cl3DDkShadow, cl3DLight,
    clInfoText, clInfoBk, clHotLight, clGradientActiveCaption, clGradientInactiveCaption, clMenuHighlight,
    clMenuBar};

}  // namespace

TColorBox::TColorBox(TComponent* owner)
    : TWinControl(owner, new WinControlImpl(new QComboBox)), dialog_(new TColorDialog(this)) {
  QComboBox* box = ComboOf(this);
  box->setFocusPolicy(Qt::NoFocus);
  colors_.push_back(clBlack);
  names_.push_back("Custom...");
  for (TColor c : kListed) {
    colors_.push_back(c);
    names_.push_back(ColorToString(c));
  }
  for (size_t i = 0; i < colors_.size(); ++i) box->addItem(Swatch(colors_[i]), ToQString(names_[i]));
  // Qt selects the first item added to an empty combo; this undoes that to match index_, which
  // starts at -1.
  box->setCurrentIndex(-1);
  // Unlike a change signal, activated also comes when the current entry is picked again, so the
  // custom entry can reopen the dialog.
  QObject::connect(box, &QComboBox::activated, box, [this](int index) {
    EventScope scope;
    UserPicked(index);
  });
  FontChanged();
  SetBounds(0, 0, 145, 22);
}

TColorBox::~TColorBox() = default;

TColor TColorBox::Selected() const { return index_ >= 0 ? colors_[static_cast<size_t>(index_)] : clBlack; }

int TColorBox::ItemIndex() const { return index_; }

void TColorBox::SetCustom(TColor color) {
  colors_[0] = color;
  if (QComboBox* box = ComboOf(this)) box->setItemIcon(0, Swatch(color));
}

void TColorBox::SetSelected(TColor color) {
  int found = -1;
  // The search skips entry 0: clBlack gives 1, although the custom entry starts out black too.
  for (size_t i = 1; i < colors_.size(); ++i)
    if (colors_[i] == color) {
      found = static_cast<int>(i);
      break;
    }
  if (found < 0) {
    SetCustom(color);
    found = 0;
  }
  index_ = found;
  if (QComboBox* box = ComboOf(this)) {
    QSignalBlocker block(box);
    box->setCurrentIndex(found);
  }
}

void TColorBox::UserPicked(int index) {
  if (index < 0 || index >= Count()) return;
  // The box may be freed while the dialog is open; self then goes empty and no member may be
  // touched.
  TRef<TComponent> self(this);
  if (index == 0) {
    dialog_->SetColor(colors_[0]);
    const bool ok = dialog_->Execute();
    if (!self) return;
    if (!ok) {
      // Cancelled: the box shows what it showed before.
      if (QComboBox* box = ComboOf(this)) {
        QSignalBlocker block(box);
        box->setCurrentIndex(index_);
      }
      return;
    }
    SetCustom(dialog_->Color());
  }
  index_ = index;
  if (QComboBox* box = ComboOf(this)) {
    QSignalBlocker block(box);
    box->setCurrentIndex(index);
  }
  TNotifyEvent handler = OnChange;
  if (handler) Dispatch(this, [&] { handler(this); });
}

void TColorBox::FontChanged() {
  if (QComboBox* box = ComboOf(this)) box->setFont(ToQFont(font_));
}

}  // namespace vcl
