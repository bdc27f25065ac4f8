#include "platform/controls.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QToolTip>
#include <QVariant>
#include <algorithm>

#include "platform/cp1251.h"
#include "platform/forms.h"
#include "platform/qt_private.h"

namespace vcl {

// ---------------------------------------------------------------------------
// Conversions

QString ToQString(const std::string& cp1251) { return QString::fromUtf8(Cp1251ToUtf8(cp1251)); }

std::string FromQString(const QString& text) { return Utf8ToCp1251(text.toUtf8().toStdString()); }

QColor ToQColor(TColor color) {
  if (color == clNone) return QColor(Qt::transparent);
  std::uint32_t rgb = ColorToRGB(color);
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
}

Qt::CursorShape ToQtCursor(TCursor cursor) {
  switch (cursor) {
    case TCursor::crDefault:
    case TCursor::crArrow: return Qt::ArrowCursor;
    case TCursor::crHandPoint: return Qt::PointingHandCursor;
    case TCursor::crDrag: return Qt::DragMoveCursor;
    case TCursor::crNoDrop: return Qt::ForbiddenCursor;
    case TCursor::crCross: return Qt::CrossCursor;
    case TCursor::crIBeam: return Qt::IBeamCursor;
    case TCursor::crHourGlass: return Qt::WaitCursor;
  }
  return Qt::ArrowCursor;
}

// ---------------------------------------------------------------------------
// Event bookkeeping shared by every widget

namespace {

constexpr const char* kControlProperty = "vclControl";

// The control that took the mouse with the last press.
TRef<TControl> g_captured;

struct DragState {
  TRef<TControl> source;
  bool active = false;  // false: waiting for the mouse to move past the threshold
  QPoint start;         // global position where the drag was asked for
  TRef<TControl> target;
  bool accepted = false;
  bool overrideCursor = false;
};
DragState g_drag;

constexpr int kDragThreshold = 5;

TMouseButton ToButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
  }
}

TShiftState ToShift(const QMouseEvent* e) {
  TShiftState s = 0;
  Qt::KeyboardModifiers m = e->modifiers();
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  Qt::MouseButtons b = e->buttons();
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

// The client widget a graphic control is painted on, or the widget of a
// windowed control.
QWidget* SurfaceOf(const TControl* c) {
  if (c->IsWindowed()) {
    auto* w = static_cast<const TWinControl*>(c);
    return w->Impl() ? w->Impl()->widget.data() : nullptr;
  }
  TWinControl* p = c->Parent();
  return p && p->Impl() ? p->Impl()->client.data() : nullptr;
}

// A global point in a control's client coordinates.
QPoint ToControl(const TControl* c, const QPoint& global) {
  if (c->IsWindowed()) {
    auto* w = static_cast<const TWinControl*>(c);
    QWidget* client = w->Impl() ? w->Impl()->client.data() : nullptr;
    return client ? client->mapFromGlobal(global) : global;
  }
  QWidget* s = SurfaceOf(c);
  QPoint p = s ? s->mapFromGlobal(global) : global;
  return p - QPoint(c->Left(), c->Top());
}

void SetDragCursor(bool accepted) {
  QCursor cursor(ToQtCursor(accepted ? TCursor::crDrag : TCursor::crNoDrop));
  if (g_drag.overrideCursor) {
    QGuiApplication::changeOverrideCursor(cursor);
  } else {
    QGuiApplication::setOverrideCursor(cursor);
    g_drag.overrideCursor = true;
  }
}

void EndDragState() {
  if (g_drag.overrideCursor) QGuiApplication::restoreOverrideCursor();
  g_drag = DragState{};
}

bool AskDragOver(TControl* target, TControl* source, const QPoint& p, TDragState state) {
  bool accept = false;
  TDragOverEvent handler = target->OnDragOver;
  if (handler) {
    accept = true;
    Dispatch(target, [&] { handler(target, source, p.x(), p.y(), state, accept); });
  }
  return accept;
}

// Mouse moved while a drag was asked for; true when the drag consumed it.
bool DragMoveTo(const QPoint& global) {
  TControl* source = g_drag.source.get();
  if (!source) {
    if (g_drag.overrideCursor) EndDragState();  // the source was freed meanwhile
    return false;
  }
  if (!g_drag.active) {
    if ((global - g_drag.start).manhattanLength() < kDragThreshold) return false;
    g_drag.active = true;
  }
  TRef<TControl> targetRef(ControlAtGlobalPoint(global));
  TControl* old = g_drag.target.get();
  if (old && old != targetRef.get()) AskDragOver(old, source, ToControl(old, global), TDragState::dsDragLeave);
  if (!g_drag.source) return true;  // a handler freed the source
  TControl* target = targetRef.get();
  bool accepted = false;
  if (target) {
    accepted = AskDragOver(target, source, ToControl(target, global),
                           target == old ? TDragState::dsDragMove : TDragState::dsDragEnter);
  }
  g_drag.target = target;
  g_drag.accepted = accepted && g_drag.target;
  if (g_drag.source) SetDragCursor(g_drag.accepted);
  return true;
}

// Mouse released while a drag was asked for; true when the drag consumed it.
bool DragDropAt(const QPoint& global) {
  if (!g_drag.source) {
    if (g_drag.overrideCursor) EndDragState();
    return false;
  }
  if (!g_drag.active) {  // the mouse never moved far enough: no drag at all
    EndDragState();
    return false;
  }
  DragMoveTo(global);
  TRef<TControl> source = g_drag.source;
  TRef<TControl> target = g_drag.target;
  bool accepted = g_drag.accepted;
  EndDragState();
  g_captured = TRef<TControl>();
  if (source) source->CancelPress();
  QPoint p = target ? ToControl(target.get(), global) : QPoint();
  if (accepted && target && source) {
    TControl* t = target.get();
    TDragDropEvent handler = t->OnDragDrop;
    TControl* s = source.get();
    if (handler) Dispatch(t, [&] { handler(t, s, p.x(), p.y()); });
  }
  if (source) {
    TControl* s = source.get();
    TEndDragEvent handler = s->OnEndDrag;
    TControl* t = accepted ? target.get() : nullptr;
    if (handler) Dispatch(s, [&] { handler(s, t, p.x(), p.y()); });
  }
  return true;
}

TControl* HitTarget(TWinControl* host, const QPoint& local) {
  TControl* t = host->GraphicControlAt(local.x(), local.y());
  return t ? t : host;
}

void PressOn(TControl* target, QMouseEvent* e, bool dbl) {
  TRef<TControl> ref(target);
  ActivateFormOf(target);
  if (!ref) return;
  g_captured = target;
  QPoint p = ToControl(target, e->globalPosition().toPoint());
  TShiftState shift = ToShift(e);
  if (dbl) {
    target->HandleDblClick(ToButton(e->button()), shift | ssDouble, p.x(), p.y());
  } else {
    target->HandleMouseDown(ToButton(e->button()), shift, p.x(), p.y());
  }
}

void ReleaseOn(TControl* fallback, QMouseEvent* e) {
  TControl* target = g_captured ? g_captured.get() : fallback;
  if (!(e->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))) g_captured = TRef<TControl>();
  if (!target) return;
  QPoint p = ToControl(target, e->globalPosition().toPoint());
  target->HandleMouseUp(ToButton(e->button()), ToShift(e), p.x(), p.y());
}

void MoveOn(TControl* fallback, QMouseEvent* e) {
  TControl* target = g_captured ? g_captured.get() : fallback;
  if (!target) return;
  TMouseMoveEvent handler = target->OnMouseMove;
  if (!handler) return;
  QPoint p = ToControl(target, e->globalPosition().toPoint());
  TShiftState shift = ToShift(e);
  Dispatch(target, [&] { handler(target, shift, p.x(), p.y()); });
}

bool ShowHintFor(TControl* c, QHelpEvent* he, QWidget* widget) {
  if (c && c->ShowHint() && !c->Hint().empty()) {
    QToolTip::showText(he->globalPos(), ToQString(c->Hint()), widget);
  } else {
    QToolTip::hideText();
    he->ignore();
  }
  return true;
}

// Mouse input of the widget behind a windowed control (and of its inner
// widgets); the widget still gets every event, unless a drag takes it.
class MouseHook : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
      case QEvent::ToolTip:
        break;
      default:
        return false;
    }
    TWinControl* control = ControlOfWidget(widget);
    if (!control) return false;
    EventScope scope;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        PressOn(control, static_cast<QMouseEvent*>(event), false);
        return g_drag.source && g_drag.active;
      case QEvent::MouseButtonDblClick:
        PressOn(control, static_cast<QMouseEvent*>(event), true);
        return g_drag.source && g_drag.active;
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (DragDropAt(e->globalPosition().toPoint())) return true;
        ReleaseOn(control, e);
        return false;
      }
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (DragMoveTo(e->globalPosition().toPoint())) return true;
        MoveOn(control, e);
        return false;
      }
      case QEvent::ToolTip:
        return ShowHintFor(control, static_cast<QHelpEvent*>(event), widget);
      default:
        return false;
    }
  }
};

MouseHook* Hook() {
  static MouseHook* hook = new MouseHook;  // lives as long as the program
  return hook;
}

}  // namespace

namespace {
int g_eventDepth = 0;
}

EventScope::EventScope() { ++g_eventDepth; }
EventScope::~EventScope() { --g_eventDepth; }
int EventDepth() { return g_eventDepth; }

void HookWidget(QWidget* widget, TWinControl* control) {
  widget->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(control)));
  widget->setMouseTracking(true);
  widget->installEventFilter(Hook());
}

TWinControl* ControlOfWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant v = w->property(kControlProperty);
    if (v.isValid()) return static_cast<TWinControl*>(v.value<void*>());
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// ClientWidget

ClientWidget::ClientWidget(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientWidget::paintEvent(QPaintEvent* event) {
  if (!control) return;
  QPainter painter(this);
  painter.fillRect(event->rect(), ToQColor(control->Color()));
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* c = control->Controls(i);
    if (c->IsWindowed() || !c->Visible() || c->Width() <= 0 || c->Height() <= 0) continue;
    QRect r(c->Left(), c->Top(), c->Width(), c->Height());
    if (!r.intersects(event->rect())) continue;
    painter.save();
    painter.translate(r.topLeft());
    painter.setClipRect(QRect(0, 0, r.width(), r.height()), Qt::IntersectClip);
    PaintContext context{painter, QRect(0, 0, r.width(), r.height()),
                         event->rect().intersected(r).translated(-r.topLeft())};
    c->Paint(context);
    painter.restore();
  }
}

bool ClientWidget::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && control) {
    auto* he = static_cast<QHelpEvent*>(event);
    return ShowHintFor(HitTarget(control, he->pos()), he, this);
  }
  return QWidget::event(event);
}

void ClientWidget::mousePressEvent(QMouseEvent* event) {
  if (!control) return;
  EventScope scope;
  PressOn(HitTarget(control, event->position().toPoint()), event, false);
}

void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!control) return;
  EventScope scope;
  PressOn(HitTarget(control, event->position().toPoint()), event, true);
}

void ClientWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!control) return;
  EventScope scope;
  if (DragDropAt(event->globalPosition().toPoint())) return;
  ReleaseOn(HitTarget(control, event->position().toPoint()), event);
}

void ClientWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!control) return;
  EventScope scope;
  if (DragMoveTo(event->globalPosition().toPoint())) return;
  TControl* hover = HitTarget(control, event->position().toPoint());
  TCursor cursor = hover->Cursor() != TCursor::crDefault ? hover->Cursor() : control->Cursor();
  setCursor(ToQtCursor(cursor));
  MoveOn(hover, event);
}

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {
  font_.OnChange = [this] {
    if (!inheriting_) parentFont_ = false;
    FontChanged();
    if (IsWindowed()) {
      auto* self = static_cast<TWinControl*>(this);
      for (int i = 0; i < self->ControlCount(); ++i) self->Controls(i)->ParentPropertiesChanged();
    }
  };
}

TControl::~TControl() {
  BeginDestroy();
  if (parent_) {
    TWinControl* p = parent_;
    Invalidate();
    parent_ = nullptr;
    p->RemoveControl(this);
  }
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  Invalidate();
  if (parent_) parent_->RemoveControl(this);
  parent_ = parent;
  if (parent_) {
    parent_->InsertControl(this);
    ParentPropertiesChanged();
  }
  Invalidate();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  Invalidate();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  QWidget* s = SurfaceOf(this);
  if (s) s->update(QRect(left_, top_, width_, height_));
}

void TControl::SetCursor(TCursor cursor) { cursor_ = cursor; }

void TControl::SetColor(TColor color) {
  if (!inheriting_) parentColor_ = false;
  if (color == color_) return;
  color_ = color;
  Invalidate();
  if (IsWindowed()) {
    auto* self = static_cast<TWinControl*>(this);
    for (int i = 0; i < self->ControlCount(); ++i) self->Controls(i)->ParentPropertiesChanged();
  }
}

void TControl::SetParentFont(bool v) {
  parentFont_ = v;
  if (v) ParentPropertiesChanged();
}

void TControl::SetParentColor(bool v) {
  parentColor_ = v;
  if (v) ParentPropertiesChanged();
}

void TControl::ParentPropertiesChanged() {
  if (!parent_) return;
  inheriting_ = true;
  if (parentFont_) font_.Assign(parent_->Font());
  if (parentColor_) SetColor(parent_->Color());
  inheriting_ = false;
}

void TControl::FontChanged() { Invalidate(); }

void TControl::BeginDrag(bool immediate) {
  if (g_drag.source) EndDragState();
  g_drag.source = this;
  g_drag.start = QCursor::pos();
  g_drag.active = immediate;
  if (immediate) SetDragCursor(false);
}

bool TControl::Dragging() const { return g_drag.source.get() == this; }

void TControl::BringToFront() {
  if (parent_) parent_->MoveControl(this, true);
}

void TControl::SendToBack() {
  if (parent_) parent_->MoveControl(this, false);
}

void TControl::Invalidate() {
  if (IsWindowed()) {
    auto* self = static_cast<TWinControl*>(this);
    if (self->Impl()) {
      if (self->Impl()->widget) self->Impl()->widget->update();
      if (self->Impl()->client) self->Impl()->client->update();
    }
    return;
  }
  QWidget* s = SurfaceOf(this);
  if (s && width_ > 0 && height_ > 0) s->update(QRect(left_, top_, width_, height_));
}

void TControl::HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == TMouseButton::mbLeft) {
    if (dragMode_ == TDragMode::dmAutomatic) {
      BeginDrag(true);
      return;
    }
    pressed_ = true;
  }
  TMouseEvent handler = OnMouseDown;
  if (handler) Dispatch(this, [&] { handler(this, button, shift, x, y); });
}

void TControl::HandleDblClick(TMouseButton button, TShiftState shift, int x, int y) {
  // The second press of a double click: no click follows its release.
  pressed_ = false;
  TRef<TControl> self(this);
  if (button == TMouseButton::mbLeft) {
    TNotifyEvent dbl = OnDblClick;
    if (dbl && !DispatchChecked(this, [&] { dbl(this); })) return;
    if (!self) return;
  }
  TMouseEvent handler = OnMouseDown;
  if (handler) Dispatch(this, [&] { handler(this, button, shift, x, y); });
}

void TControl::HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TRef<TControl> self(this);
  if (button == TMouseButton::mbLeft && pressed_) {
    pressed_ = false;
    if (x >= 0 && y >= 0 && x < ClientWidth() && y < ClientHeight()) {
      TNotifyEvent click = OnClick;
      // An error in the click abandons the rest of the event, the release too.
      if (click && !DispatchChecked(this, [&] { click(this); })) return;
      if (!self) return;
    }
  }
  TMouseEvent handler = OnMouseUp;
  if (handler) Dispatch(this, [&] { handler(this, button, shift, x, y); });
}

void TControl::Paint(PaintContext&) {}

// ---------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* owner) : TWinControl(owner, nullptr) {}

TWinControl::TWinControl(TComponent* owner, WinControlImpl* impl) : TControl(owner), impl_(impl) {
  if (!impl_) {
    auto* w = new ClientWidget;
    w->control = this;
    impl_ = new WinControlImpl(w);
  }
  impl_->control = this;
  if (QWidget* w = impl_->widget.data()) {
    w->hide();
    w->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(this)));
    if (auto* area = dynamic_cast<QAbstractScrollArea*>(w)) {
      HookWidget(area->viewport(), this);  // a scroll area gets its mouse input there
    } else if (!dynamic_cast<ClientWidget*>(w)) {
      HookWidget(w, this);
    }
  }
}

TWinControl::~TWinControl() {
  BeginDestroy();
  DestroyComponents();
  DestroyChildren();
  if (impl_) {
    if (auto* cw = dynamic_cast<ClientWidget*>(impl_->client.data())) cw->control = nullptr;
    if (QWidget* w = impl_->widget.data()) {
      w->setProperty(kControlProperty, QVariant());
      w->hide();
      if (EventDepth() > 0) {
        // Freed inside an event that may still be running on this widget.
        w->setParent(nullptr);
        w->deleteLater();
      } else {
        delete w;
      }
    }
    delete impl_;
    impl_ = nullptr;
  }
}

void TWinControl::DestroyChildren() {
  while (!controls_.empty()) {
    TControl* c = controls_.back();
    std::shared_ptr<TComponent*> cell = c->LifeCell();
    c->BeforeDestruction();
    if (*cell) delete c;
  }
}

void TWinControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  TControl::SetParent(parent);
  QWidget* w = impl_ ? impl_->widget.data() : nullptr;
  if (!w || impl_->topLevel) return;
  if (parent_ && parent_->impl_ && parent_->impl_->client) {
    w->setParent(parent_->impl_->client);
    w->setGeometry(left_, top_, std::max(0, width_), std::max(0, height_));
    w->setVisible(visible_);
    w->raise();
  } else {
    w->hide();
    w->setParent(nullptr);
  }
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  QWidget* w = impl_ ? impl_->widget.data() : nullptr;
  if (!w) return;
  if (impl_->topLevel) {
    QSize extra = w->frameGeometry().size() - w->geometry().size();
    if (!w->isVisible()) extra = QSize(0, 0);
    w->move(left, top);
    w->resize(std::max(0, width - extra.width()), std::max(0, height - extra.height()));
    if (impl_->client && impl_->client != w) impl_->client->setGeometry(0, 0, w->width(), w->height());
  } else {
    w->setGeometry(left, top, std::max(0, width), std::max(0, height));
  }
}

void TWinControl::SetVisible(bool visible) {
  visible_ = visible;
  QWidget* w = impl_ ? impl_->widget.data() : nullptr;
  if (w && !impl_->topLevel && parent_) w->setVisible(visible);
}

void TWinControl::SetColor(TColor color) {
  TControl::SetColor(color);
  Invalidate();
}

void TWinControl::SetCursor(TCursor cursor) {
  TControl::SetCursor(cursor);
  if (!impl_ || !impl_->widget) return;
  if (cursor == TCursor::crDefault) impl_->widget->unsetCursor();  // the widget's own (an I-beam in an edit)
  else impl_->widget->setCursor(ToQtCursor(cursor));
}

TControl* TWinControl::GraphicControlAt(int x, int y) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (c->IsWindowed() || !c->Visible()) continue;
    if (x >= c->Left() && y >= c->Top() && x < c->Left() + c->Width() && y < c->Top() + c->Height()) return c;
  }
  return nullptr;
}

void TWinControl::SetFocus() {
  if (impl_ && impl_->widget) impl_->widget->setFocus();
}

bool TWinControl::Focused() const { return impl_ && impl_->widget && impl_->widget->hasFocus(); }

namespace {

// Where a child stands, searched from both ends at once: the control just
// made (at the front end) and the one just sent to the back are found at
// once, whatever the number of children.
std::deque<TControl*>::iterator FindChild(std::deque<TControl*>& controls, const TControl* control) {
  std::size_t front = 0, back = controls.size();
  while (front < back) {
    if (controls[back - 1] == control) return controls.begin() + static_cast<std::ptrdiff_t>(back - 1);
    if (controls[front] == control) return controls.begin() + static_cast<std::ptrdiff_t>(front);
    --back;
    ++front;
  }
  return controls.end();
}

}  // namespace

void TWinControl::InsertControl(TControl* control) {
  // SetParent inserts a control only into a parent it is not in.
  if (!controls_.empty() && controls_.back() == control) return;
  controls_.push_back(control);
}

void TWinControl::RemoveControl(TControl* control) {
  auto it = FindChild(controls_, control);
  if (it != controls_.end()) controls_.erase(it);
  if (g_captured.get() == control) g_captured = TRef<TControl>();
}

void TWinControl::MoveControl(TControl* control, bool toFront) {
  auto it = FindChild(controls_, control);
  if (it == controls_.end()) return;
  controls_.erase(it);
  if (toFront) controls_.push_back(control);
  else controls_.push_front(control);
  if (control->IsWindowed()) {
    auto* w = static_cast<TWinControl*>(control);
    if (w->impl_ && w->impl_->widget) {
      if (toFront) w->impl_->widget->raise();
      else w->impl_->widget->lower();
    }
  } else {
    control->Invalidate();
  }
}

}  // namespace vcl
