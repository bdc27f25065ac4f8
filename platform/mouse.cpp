// The mouse's way to the controls: which control a press, a release or a move
// reaches (the one under the pointer, or the one that holds the mouse since
// its press), hints, and drag and drop. It sits above the controls, which
// learn of it only through the input hooks it hands the dispatch layer.
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include "platform/qt_private.h"

namespace vcl {

namespace {

TControl* ControlAtGlobalPoint(const QPoint& global);

// The control that took the mouse with the last press.
TRef<TControl> g_captured;

struct DragState {
  TRef<TControl> source;
  bool active = false;  // false: waiting for the mouse to move past the threshold
  QPoint start;         // global position where the drag was asked for
  bool moved = false;   // the mouse has moved since
  bool leftPress = false;  // asked for by a left press
  TRef<TControl> target;
  bool accepted = false;
  bool overrideCursor = false;
};
DragState g_drag;

constexpr int kDragThreshold = 5;

// The press being handled now: a drag asked for by its handler starts where
// the press was, not where the pointer may be by the time it is handled.
struct PressInfo {
  bool active = false;
  QPoint global;
  Qt::MouseButton button = Qt::NoButton;
};
PressInfo g_press;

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
  if (global != g_drag.start) g_drag.moved = true;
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
  // A left press and release that never moved is still a click of the
  // source, once the drag has ended.
  const bool click = g_drag.leftPress && !g_drag.moved && global == g_drag.start;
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
  if (click && source) {
    TControl* s = source.get();
    TNotifyEvent handler = s->OnClick;
    if (handler) Dispatch(s, [&] { handler(s); });
  }
  return true;
}

// The control under a point of a windowed control's client area, down
// through its windowed children.
TControl* Descend(TWinControl* c, const QPoint& local) {
  for (int i = c->ControlCount() - 1; i >= 0; --i) {
    TControl* child = c->Controls(i);
    if (!child->IsWindowed() || !child->Visible()) continue;
    auto* wc = static_cast<TWinControl*>(child);
    QWidget* w = wc->Impl() ? wc->Impl()->widget.data() : nullptr;
    if (!w || !w->isVisible() || !w->geometry().contains(local)) continue;
    if (dynamic_cast<ClientWidget*>(wc->Impl()->client.data())) return Descend(wc, local - w->pos());
    return wc;
  }
  TControl* g = c->GraphicControlAt(local.x(), local.y());
  return g ? g : c;
}

TControl* HitTarget(TWinControl* host, const QPoint& local) {
  TControl* t = host->GraphicControlAt(local.x(), local.y());
  return t ? t : host;
}

void PressOn(TControl* target, QMouseEvent* e, bool dbl) {
  TRef<TControl> ref(target);
  if (auto activate = CurrentWindowHooks().activateWindowOf) activate(target);
  if (!ref) return;
  g_captured = target;
  QPoint p = ToControl(target, e->globalPosition().toPoint());
  TShiftState shift = ToShift(e);
  const PressInfo outer = g_press;
  g_press = {true, e->globalPosition().toPoint(), e->button()};
  if (dbl) {
    target->HandleDblClick(ToButton(e->button()), shift | ssDouble, p.x(), p.y());
  } else {
    target->HandleMouseDown(ToButton(e->button()), shift, p.x(), p.y());
  }
  g_press = outer;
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
    // A disabled control takes no mouse input at all.
    if (!widget->isEnabled() && event->type() != QEvent::ToolTip && event->type() != QEvent::MouseMove) return true;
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

void HookWidgetNow(QWidget* widget, TWinControl* control) {
  TagWidget(widget, control);
  widget->setMouseTracking(true);
  widget->installEventFilter(Hook());
}

void ReleaseCapture(const TControl* control) {
  if (g_captured.get() == control) g_captured = TRef<TControl>();
}

const bool g_inputHooksSet = [] {
  SetInputHooks({HookWidgetNow, ReleaseCapture});
  return true;
}();

// The point lies on the shown part of the widget: within it and within every
// widget around it up to its window (a scrolled client area reaches beyond
// its window).
bool ShownAt(const QWidget* widget, const QPoint& global) {
  for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (!w->rect().contains(w->mapFromGlobal(global))) return false;
  return true;
}

// The topmost control of this program's visible forms under a screen point.
TControl* ControlAtGlobalPoint(const QPoint& global) {
  if (!CurrentWindowHooks().windowsFrontToBack) return nullptr;
  for (TWinControl* f : CurrentWindowHooks().windowsFrontToBack()) {
    if (!f->Visible() || !f->Impl() || !f->Impl()->client) continue;
    QWidget* client = f->Impl()->client;
    if (ShownAt(client, global)) return Descend(f, client->mapFromGlobal(global));
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// The controls' share: drag and drop, hit testing, the client widget's input

void TControl::BeginDrag(bool immediate) {
  if (g_drag.source) EndDragState();
  g_drag.source = this;
  g_drag.start = g_press.active ? g_press.global : QCursor::pos();
  g_drag.leftPress = g_press.active && g_press.button == Qt::LeftButton;
  g_drag.active = immediate;
  if (immediate) SetDragCursor(false);
}

bool TControl::Dragging() const { return g_drag.source.get() == this; }

TControl* TWinControl::GraphicControlAt(int x, int y) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (c->IsWindowed() || !c->Visible()) continue;
    if (x >= c->Left() && y >= c->Top() && x < c->Left() + c->Width() && y < c->Top() + c->Height()) return c;
  }
  return nullptr;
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

}  // namespace vcl
