// Platform-private: the Qt side of controls and forms (the pictures' and the
// conversions' come with graphics_private.h). Only platform/*.cpp include
// this header.
//
// Every windowed control is backed by one QWidget, held in its WinControlImpl.
// A subclass that needs a widget of its own kind (a line edit, a list, a video
// surface) builds it and hands it to the protected TWinControl constructor:
//
//     TVideoWindow::TVideoWindow(TComponent* owner)
//         : TWinControl(owner, new WinControlImpl(new MyVideoWidget)) {}
//
// The base class then owns impl and widget (both are deleted with the
// control), reparents the widget when the control's Parent changes, keeps it at
// the control's bounds, shows and hides it with Visible, and routes its mouse
// events (OnMouseDown, OnClick, OnMouseUp, OnDblClick, OnMouseMove, hints,
// drag and drop) through the class library's rules. A widget that forwards its
// mouse input to inner widgets (a scroll area's viewport, a video sink) must
// have those hooked too: call HookWidget(inner, control) once they exist.
//
// `client` is the widget on which the control's graphic children are painted
// and inside which its windowed children live. For a plain TWinControl it is
// the widget itself (a ClientWidget); for a form it is the client area inside
// the top-level window; for a leaf control such as an edit field it is the
// widget itself (such controls never get children).
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/controls.h"
#include "platform/dispatch_private.h"
#include "platform/graphics_private.h"

namespace vcl {

struct WinControlImpl {
  explicit WinControlImpl(QWidget* w) : widget(w), client(w) {}
  virtual ~WinControlImpl() = default;
  QPointer<QWidget> widget;
  QPointer<QWidget> client;
  TWinControl* control = nullptr;  // set by the TWinControl constructor
  bool topLevel = false;           // a form's window: bounds are the outer frame
  // Puts the client area in the widget (a form also places its menu bar and
  // scroll bars).
  virtual void LayoutClient() {
    if (widget && client && client != widget) client->setGeometry(0, 0, widget->width(), widget->height());
  }
  // A child was added, removed, moved, resized, shown or hidden.
  virtual void ContentChanged() {}
};

// Drawing state handed to TControl::Paint: the painter is translated to the
// control's upper left corner and clipped to its bounds.
struct PaintContext {
  QPainter& painter;
  QRect rect;     // 0, 0, Width, Height
  QRect exposed;  // the part of rect to paint now (within rect)
};

// Where the controls' cursors meet Qt (the texts', colours' and fonts'
// conversions are the graphics' own, in graphics_private.h).
Qt::CursorShape ToQtCursor(TCursor cursor);

// The widget that paints a windowed control's background and its graphic
// children, and turns mouse input into the graphic controls' events.
class ClientWidget : public QWidget {
 public:
  explicit ClientWidget(QWidget* parent = nullptr);
  TWinControl* control = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
};

// The window that a message box or question belongs to: the main form's,
// so that it stays over the program's windows; null without a main form.
QWidget* ModalOwnerWidget();

// The client widget a graphic control is painted on, or the widget of a
// windowed control.
QWidget* SurfaceOf(const TControl* control);

// A message box through the modal hub (kind MessageBox).
void ShowMessageBox(const std::string& caption, const std::string& text, bool error);

// The application's title: the program file's name without folder and extension.
std::string ApplicationTitle();

// The size of a label's text (display text, mnemonics kept) by the label
// rules: a single "&" underlines the next character, "&&" shows one "&";
// wrapped at word boundaries within `width` when wordWrap is on.
QSize MeasureLabelText(const QFont& font, const QString& text, bool wordWrap, int width);
// The lines of such a text as the label shows them.
QStringList LabelTextLines(const QFont& font, const QString& text, bool wordWrap, int width);

}  // namespace vcl
