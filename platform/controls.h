// Controls. Graphic controls (TImage, TShape, TLabel) have no window of their
// own: their parent draws them in creation order, later over earlier, always
// under the windowed controls (TEdit, TListBox, TVideoWindow), and mouse
// events go to the topmost visible graphic control under the cursor. Every
// event handler runs through the default exception handler.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/classes.h"
#include "platform/graphics.h"

namespace vcl {

class TWinControl;

enum class TCursor { crDefault, crArrow, crHandPoint, crDrag, crNoDrop, crCross, crIBeam, crHourGlass };
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateBits : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = unsigned;
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum class TDragMode { dmManual, dmAutomatic };
enum class TBorderStyle { bsNone, bsSingle };

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
using TDragOverEvent = std::function<void(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept)>;
using TDragDropEvent = std::function<void(TObject* sender, TObject* source, int x, int y)>;
using TEndDragEvent = std::function<void(TObject* sender, TObject* target, int x, int y)>;

struct PaintContext;  // platform-private drawing state

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  virtual int ClientWidth() const { return width_; }
  virtual int ClientHeight() const { return height_; }

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint) { hint_ = hint; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show) { showHint_ = show; }
  TCursor Cursor() const { return cursor_; }
  virtual void SetCursor(TCursor cursor);

  TColor Color() const { return color_; }
  virtual void SetColor(TColor color);
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool v);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);

  // Drag and drop: BeginDrag(true) starts at once (dmAutomatic does it on a
  // left press instead of OnMouseDown); BeginDrag(false) starts once the mouse
  // has moved 5 pixels, and a release before that is an ordinary click. While
  // the drag runs, the control under the mouse is asked OnDragOver (accepted
  // only when it has a handler that leaves Accept true); the release drops on
  // an accepting control (OnDragDrop) and then ends the drag on the source
  // (OnEndDrag, with the target or nullptr); the source gets no OnMouseUp for
  // that release, and no OnClick unless a left press was released where it
  // was made without the mouse moving in between: then OnClick follows
  // OnEndDrag. Any mouse button may start a drag from OnMouseDown; the control
  // keeps the mouse until the release.
  TDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TDragMode mode) { dragMode_ = mode; }
  void BeginDrag(bool immediate);
  bool Dragging() const;

  // Within the control's own layer (graphic or windowed).
  void BringToFront();
  void SendToBack();

  virtual bool IsWindowed() const { return false; }
  void Invalidate();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;

  // Platform-internal: mouse entry points (client coordinates of the control)
  // and painting of graphic controls. A left press runs OnMouseDown; its
  // release runs OnClick when over the control, then OnMouseUp; the second
  // press of a double click runs OnDblClick and OnMouseDown with ssDouble, and
  // its release no OnClick. An error in a handler ends the rest of the event.
  virtual void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void HandleDblClick(TMouseButton button, TShiftState shift, int x, int y);
  virtual void Paint(PaintContext& context);
  // Whether Paint sets every pixel of the bounds to an opaque colour, so
  // that nothing drawn before it there can show.
  virtual bool PaintsOpaque() const { return false; }
  virtual void FontChanged();
  virtual void ParentPropertiesChanged();
  void CancelPress() { pressed_ = false; }  // a drag took the press over

 protected:
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  std::string hint_;
  bool showHint_ = false;
  TCursor cursor_ = TCursor::crDefault;
  TColor color_ = clBtnFace;
  TFont font_;
  bool parentFont_ = true;
  bool parentColor_ = true;
  TDragMode dragMode_ = TDragMode::dmManual;
  TWinControl* parent_ = nullptr;
  bool pressed_ = false;  // left button went down on this control
  bool inheriting_ = false;  // font or colour being taken from the parent
};

class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner) : TControl(owner) {}
};

struct WinControlImpl;  // the Qt widget behind a windowed control

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  bool IsWindowed() const override { return true; }
  void SetParent(TWinControl* parent) override;
  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool visible) override;
  void SetColor(TColor color) override;
  void SetCursor(TCursor cursor) override;

  // Children in creation order (BringToFront/SendToBack reorder within a layer).
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_[static_cast<size_t>(index)]; }
  // Topmost visible graphic control under a client point, or nullptr.
  TControl* GraphicControlAt(int x, int y) const;
  void SetFocus();
  bool Focused() const;

  // Platform-internal.
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void MoveControl(TControl* control, bool toFront);
  WinControlImpl* Impl() const { return impl_; }

 protected:
  // For subclasses with a widget of their own (see platform/qt_private.h): the
  // control takes ownership of impl and of its widget.
  TWinControl(TComponent* owner, WinControlImpl* impl);
  // Frees the children that are still parented here (owned elsewhere).
  void DestroyChildren();
  // The widget has just joined the parent's client area, hidden, before it
  // is placed and shown there.
  virtual void WidgetParented() {}
  WinControlImpl* impl_ = nullptr;
  // A deque: a control sent to the back goes in front in constant time (a
  // background of thousands of tiles sends every one of them there).
  std::deque<TControl*> controls_;
};

// A control as a form's description makes it: owned and parented by `parent`,
// with its component name, shown or hidden.
template <class T>
T* MakeControl(TWinControl* parent, const std::string& name, bool visible = true) {
  T* control = new T(parent);
  control->SetName(name);
  control->SetParent(parent);
  if (!visible) control->SetVisible(false);
  return control;
}

}  // namespace vcl
