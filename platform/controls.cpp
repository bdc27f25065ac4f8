/*
 * Keeps each control's parent, bounds, colour, font and stacking order, and carries them over to
 * Qt widgets. Graphic controls have no widget: a change marks their rectangle on the parent's
 * client widget, whose paint event later draws them from the parent's child list. Windowed
 * controls own a WinControlImpl and its widget, which is moved, shown and stacked along with the
 * control. That one child list gives paint order, inheritance of colour and font, and destruction.
 * Mouse entry points turn presses and releases into handler calls, any of which may free the
 * control.
 */
#include "platform/controls.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPaintEvent>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "platform/qt_private.h"

namespace vcl {

// ---------------------------------------------------------------------------
// Cursors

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
// ClientWidget

QWidget* SurfaceOf(const TControl* c) {
  // A windowed control is shown by its own widget, a graphic one by its parent's client area. The
  // result is null while a graphic control has no parent, so callers must test it.
  if (c->IsWindowed()) {
    auto* w = static_cast<const TWinControl*>(c);
    return w->Impl() ? w->Impl()->widget.data() : nullptr;
  }
  TWinControl* p = c->Parent();
  return p && p->Impl() ? p->Impl()->client.data() : nullptr;
}

// WA_OpaquePaintEvent stops Qt from clearing the background, so paintEvent has to fill each
// exposed pixel itself. Mouse tracking delivers moves while no button is down.
ClientWidget::ClientWidget(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientWidget::paintEvent(QPaintEvent* event) {
  // The widget can outlive its control when deletion is deferred; ~TWinControl clears this pointer
  // first.
  if (!control) return;
  QPainter painter(this);
  const QRect exposed = event->rect();
  // The graphic controls in creation order, each over those before it. What
  // a large opaque picture covers (a big background over its tiles, say) is
  // not drawn under it: the same pixels, without drawing most of them twice.
  struct Drawn {
    TControl* control;
    QRect bounds;
    QRegion shown;  // where it shows, when a picture after it covers part of it
    bool partly = false;
  };
  std::vector<Drawn> drawn;
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* c = control->Controls(i);
    if (c->IsWindowed() || !c->Visible() || c->Width() <= 0 || c->Height() <= 0) continue;
    const QRect r(c->Left(), c->Top(), c->Width(), c->Height());
    if (r.intersects(exposed)) drawn.push_back({c, r, QRegion(), false});
  }
  // A picture counts as large from an eighth of the client area: in 800 x 600 that is 60000
  // pixels, so 400 x 150 just qualifies. The wide type keeps the product from overflowing.
  const long long largeArea = static_cast<long long>(width()) * height() / 8;
  QRegion covered;
  // Going from the topmost control down, `covered` holds only what lies above the current one. A
  // control's own bounds are therefore added after its visible part is worked out, or it would
  // hide itself.
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    // The bounding rectangle is a cheap first test and may overlap where the region does not; the
    // subtraction then simply removes nothing.
    if (!covered.isEmpty() && covered.boundingRect().intersects(it->bounds)) {
      it->shown = QRegion(it->bounds.intersected(exposed)).subtracted(covered);
      it->partly = true;
    }
    if (static_cast<long long>(it->bounds.width()) * it->bounds.height() >= largeArea && it->control->PaintsOpaque())
      covered += it->bounds;
  }
  if (covered.isEmpty()) {
    painter.fillRect(exposed, ToQColor(control->Color()));
  } else {
    const QRegion background = QRegion(exposed).subtracted(covered);
    for (const QRect& r : background) painter.fillRect(r, ToQColor(control->Color()));
  }
  for (const Drawn& d : drawn) {
    if (d.partly && d.shown.isEmpty()) continue;
    const QRect& r = d.bounds;
    painter.save();
    // This clip is in client coordinates, so it must be set before the translation. The next clip
    // intersects with it; replacing it would let the control draw over the picture above.
    if (d.partly) painter.setClipRegion(d.shown);
    painter.translate(r.topLeft());
    painter.setClipRect(QRect(0, 0, r.width(), r.height()), Qt::IntersectClip);
    // The part to redraw is handed over in the control's own coordinates: for a control at (100,
    // 30), an exposed area starting at (120, 40) arrives as starting at (20, 10).
    const QRect part = d.partly ? d.shown.boundingRect() : exposed.intersected(r);
    PaintContext context{painter, QRect(0, 0, r.width(), r.height()), part.translated(-r.topLeft())};
    d.control->Paint(context);
    painter.restore();
  }
}

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {
  // A font change made directly on the control ends its inheritance, while one copied from the
  // parent (inheriting_ set) keeps it. Either way the children are told, so the change runs down
  // the tree.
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
    // Needs parent_ still set to find the surface. In this destructor IsWindowed() already answers
    // false, even for a windowed control, so it is the parent's client area that is repainted.
    Invalidate();
    parent_ = nullptr;
    p->RemoveControl(this);
  }
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // Marks the area in the old parent; the call at the end marks it in the new one.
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
  // Called before and after the move, so that both the old and the new rectangle are repainted.
  Invalidate();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
  if (parent_ && parent_->Impl()) parent_->Impl()->ContentChanged();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  QWidget* s = SurfaceOf(this);
  if (s) s->update(QRect(left_, top_, width_, height_));
  if (parent_ && parent_->Impl()) parent_->Impl()->ContentChanged();
}

void TControl::SetCursor(TCursor cursor) { cursor_ = cursor; }

void TControl::SetColor(TColor color) {
  // Comes before the equality test: setting the colour a control already has still detaches it
  // from its parent's colour.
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
  // Tells SetColor and the font's OnChange that the value comes from the parent; without it the
  // first inherited value would switch parentFont_ or parentColor_ off.
  inheriting_ = true;
  if (parentFont_) font_.Assign(parent_->Font());
  if (parentColor_) SetColor(parent_->Color());
  inheriting_ = false;
}

void TControl::FontChanged() { Invalidate(); }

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
    // An automatic drag takes the whole press: pressed_ stays false, so no click follows, and
    // OnMouseDown is not run.
    if (dragMode_ == TDragMode::dmAutomatic) {
      BeginDrag(true);
      return;
    }
    pressed_ = true;
  }
  // The handler is copied because it may free this control, and its own OnMouseDown with it, while
  // running.
  TMouseEvent handler = OnMouseDown;
  if (handler) Dispatch(this, [&] { handler(this, button, shift, x, y); });
}

void TControl::HandleDblClick(TMouseButton button, TShiftState shift, int x, int y) {
  // The second press of a double click: no click follows its release.
  pressed_ = false;
  // Goes empty if OnDblClick frees the control, after which no member may be touched.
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
    // A click needs the release inside the client area: with a width of 100, x = 99 counts and x =
    // 100 does not. OnMouseUp runs in both cases.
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
    // Explicitly hidden, the widget does not appear along with its parent; SetParent shows it once
    // it is placed.
    w->hide();
    if (auto* area = dynamic_cast<QAbstractScrollArea*>(w)) {
      TagWidget(w, this);
      HookWidget(area->viewport(), this);  // a scroll area gets its mouse input there
    } else if (!dynamic_cast<ClientWidget*>(w)) {
      HookWidget(w, this);  // tags it too
    } else {
      TagWidget(w, this);
    }
  }
}

TWinControl::~TWinControl() {
  // The order matters: owned components and remaining children go while impl_ still exists,
  // because their removal reaches back into this control and its widget.
  BeginDestroy();
  DestroyComponents();
  DestroyChildren();
  if (impl_) {
    if (auto* cw = dynamic_cast<ClientWidget*>(impl_->client.data())) cw->control = nullptr;
    if (QWidget* w = impl_->widget.data()) {
      TagWidget(w, nullptr);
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
  // Ends because ~TControl takes each child out of controls_. The copied cell outlives the child
  // and tells whether BeforeDestruction has already freed it.
  while (!controls_.empty()) {
    TControl* c = controls_.back();
    std::shared_ptr<TComponent*> cell = c->LifeCell();
    c->BeforeDestruction();
    if (*cell) delete c;
  }
}

void TWinControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // The base call updates parent_ and the child lists first; the widget then follows the new
  // parent_.
  TControl::SetParent(parent);
  QWidget* w = impl_ ? impl_->widget.data() : nullptr;
  if (!w || impl_->topLevel) return;
  if (parent_ && parent_->impl_ && parent_->impl_->client) {
    w->setParent(parent_->impl_->client);
    WidgetParented();
    w->setGeometry(left_, top_, std::max(0, width_), std::max(0, height_));
    w->setVisible(visible_);
    // Reparented, the widget is the parent's last child already, on top of
    // its siblings; raising it then would only search thousands of them.
    const QObjectList& siblings = parent_->impl_->client->children();
    if (siblings.isEmpty() || siblings.last() != w) w->raise();
  } else {
    // Hidden before it is detached, since a Qt widget without a parent is a window of its own.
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
    // For a top-level window the given size includes the frame: if the frame adds 16 x 39, a width
    // of 816 leaves 800 inside. Before the window is shown nothing is subtracted.
    QSize extra = w->frameGeometry().size() - w->geometry().size();
    if (!w->isVisible()) extra = QSize(0, 0);
    w->move(left, top);
    w->resize(std::max(0, width - extra.width()), std::max(0, height - extra.height()));
    impl_->LayoutClient();
  } else {
    w->setGeometry(left, top, std::max(0, width), std::max(0, height));
    if (parent_ && parent_->Impl()) parent_->Impl()->ContentChanged();
  }
}

void TWinControl::SetVisible(bool visible) {
  // Without a parent only the flag is stored; SetParent applies it later.
  visible_ = visible;
  QWidget* w = impl_ ? impl_->widget.data() : nullptr;
  if (w && !impl_->topLevel && parent_) w->setVisible(visible);
  if (impl_ && !impl_->topLevel && parent_ && parent_->Impl()) parent_->Impl()->ContentChanged();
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

void TWinControl::SetFocus() {
  if (impl_ && impl_->widget) impl_->widget->setFocus();
}

bool TWinControl::Focused() const { return impl_ && impl_->widget && impl_->widget->hasFocus(); }

namespace {

// Where a child stands, searched from both ends at once: the control just
// made (at the front end) and the one just sent to the back are found at
// once, whatever the number of children.
std::deque<TControl*>::iterator FindChild(std::deque<TControl*>& controls, const TControl* control) {
  // Five children are tried in the order 4, 0, 3, 1, 2. `back` is one past the last candidate, so
  // an empty list ends at once.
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
  if (impl_) impl_->ContentChanged();
}

void TWinControl::RemoveControl(TControl* control) {
  // May be called from ~TControl, when the derived parts of the control are gone; the search
  // compares addresses only.
  auto it = FindChild(controls_, control);
  if (it != controls_.end()) controls_.erase(it);
  ReleaseCaptureOf(control);
  if (impl_) impl_->ContentChanged();
}

void TWinControl::MoveControl(TControl* control, bool toFront) {
  auto it = FindChild(controls_, control);
  if (it == controls_.end()) return;
  // Both layers share this list, and its front is painted first, so the front means the bottom.
  // Windowed controls also need their widget restacked, as Qt keeps that order itself.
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
