#include "platform/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QWheelEvent>
#include <QPointer>
#include <QImageReader>
#include <QProxyStyle>
#include <QStyleOption>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/bench_probe.h"
#include "platform/cp1251.h"
#include "platform/dialogs.h"
#include "platform/dispatch_private.h"
#include "platform/helper_run_private.h"
#include "platform/menus.h"
#include "platform/probes_private.h"
#include "platform/qt_private.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "platform/window_manager_private.h"

namespace vcl {

TApplication* Application = new TApplication;  // lives as long as the program
TScreen* Screen = new TScreen;

namespace {

// Every live form, and this program's record of which one is active: a form
// becomes active when it is shown or brought forward, and when the form that
// was active over it goes away (a closed modal form hands back to the form
// under it). Switching to another program and back changes nothing here.
std::vector<TForm*> g_forms;
std::vector<TRef<TForm>> g_activeStack;  // latest activated last
TRef<TForm> g_active;
QPointer<QEventLoop> g_mainLoop;

void RemoveFromStack(TForm* f) {
  g_activeStack.erase(std::remove_if(g_activeStack.begin(), g_activeStack.end(),
                                     [f](const TRef<TForm>& r) { return !r || r.get() == f; }),
                      g_activeStack.end());
}

bool OtherModalOpen(const TForm* f) {
  for (TForm* o : g_forms)
    if (o != f && o->Modal() && o->Visible()) return true;
  return false;
}

void ActivateForm(TForm* f) {
  if (g_active.get() == f) return;
  TForm* old = g_active.get();
  g_active = f;
  RemoveFromStack(f);
  g_activeStack.emplace_back(f);
  TRef<TForm> self(f);
  if (old) {
    TNotifyEvent h = old->OnDeactivate;
    if (h) Dispatch(old, [&] { h(old); });
  }
  if (self && g_active.get() == f) f->DoActivate();
}

// The form was hidden (or is being destroyed: no more of its handlers then).
void FormGone(TForm* f, bool fireDeactivate) {
  bool wasActive = g_active.get() == f;
  RemoveFromStack(f);
  if (!wasActive) return;
  g_active = TRef<TForm>();
  if (fireDeactivate) {
    TNotifyEvent h = f->OnDeactivate;
    if (h) Dispatch(f, [&] { h(f); });
    if (g_active) return;  // the handler activated another form itself
  }
  for (auto it = g_activeStack.rbegin(); it != g_activeStack.rend(); ++it) {
    if (*it && (*it)->Visible()) {
      ActivateForm(it->get());
      return;
    }
  }
}

// The top-level window of a form. Below its menu bar (when it has a menu) a
// viewport shows the client area, a ClientWidget; on a scrolling form the
// client area is as large as its content and the scroll bars move it inside
// the viewport, so that the controls keep their places in content
// coordinates.
class FormWindow : public QWidget {
 public:
  FormWindow()
      : viewport(new QWidget(this)),
        client(new ClientWidget(viewport)),
        hbar(new QScrollBar(Qt::Horizontal, this)),
        vbar(new QScrollBar(Qt::Vertical, this)) {
    hbar->hide();
    vbar->hide();
    hbar->setFocusPolicy(Qt::NoFocus);
    vbar->setFocusPolicy(Qt::NoFocus);
    QObject::connect(hbar, &QScrollBar::valueChanged, this, [this](int v) {
      wantH = v;
      PlaceClient();
    });
    QObject::connect(vbar, &QScrollBar::valueChanged, this, [this](int v) {
      wantV = v;
      PlaceClient();
    });
  }
  TForm* form = nullptr;
  QWidget* viewport;
  ClientWidget* client;
  QScrollBar* hbar;
  QScrollBar* vbar;
  QPointer<QMenuBar> menuBar;
  bool autoScroll = false;
  bool layoutPending = false;
  int contentWidth = 0, contentHeight = 0;
  // The positions asked for (by the user or by code). A layout while the
  // content is smaller shows less, and the position comes back with the
  // content, as when all controls are freed and made again.
  int wantH = 0, wantV = 0;

  int MenuHeight() const { return menuBar ? menuBar->sizeHint().height() : 0; }

  void PlaceClient() {
    client->setGeometry(-hbar->value(), -vbar->value(), std::max(viewport->width(), contentWidth),
                        std::max(viewport->height(), contentHeight));
  }

  void Layout() {
    layoutPending = false;
    const int menuH = MenuHeight();
    if (menuBar) menuBar->setGeometry(0, 0, width(), menuH);
    const int availW = width(), availH = std::max(0, height() - menuH);
    const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    bool hOn = false, vOn = false;
    contentWidth = contentHeight = 0;
    if (autoScroll && form) {
      for (int i = 0; i < form->ControlCount(); ++i) {
        TControl* c = form->Controls(i);
        if (!c->Visible()) continue;
        contentWidth = std::max(contentWidth, c->Left() + c->Width());
        contentHeight = std::max(contentHeight, c->Top() + c->Height());
      }
      vOn = contentHeight > availH;
      hOn = contentWidth > availW - (vOn ? sb : 0);
      if (hOn && !vOn) vOn = contentHeight > availH - sb;
    }
    const int vw = std::max(0, availW - (vOn ? sb : 0)), vh = std::max(0, availH - (hOn ? sb : 0));
    viewport->setGeometry(0, menuH, vw, vh);
    {
      QSignalBlocker bh(hbar), bv(vbar);
      hbar->setRange(0, hOn ? contentWidth - vw : 0);
      hbar->setPageStep(std::max(1, vw));
      hbar->setSingleStep(std::max(1, vw / 10));
      hbar->setGeometry(0, menuH + vh, vw, sb);
      vbar->setRange(0, vOn ? contentHeight - vh : 0);
      vbar->setPageStep(std::max(1, vh));
      vbar->setSingleStep(std::max(1, vh / 10));
      vbar->setGeometry(vw, menuH, sb, vh);
      hbar->setValue(std::min(wantH, hbar->maximum()));
      vbar->setValue(std::min(wantV, vbar->maximum()));
    }
    hbar->setVisible(hOn);
    vbar->setVisible(vOn);
    PlaceClient();
  }

  void ScheduleLayout() {
    if (!autoScroll || layoutPending) return;
    layoutPending = true;
    QPointer<FormWindow> self(this);
    QTimer::singleShot(0, this, [self] {
      if (self && self->layoutPending) self->Layout();
    });
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    if (!form) return;
    EventScope scope;
    form->Close();
  }
  void resizeEvent(QResizeEvent*) override {
    Layout();
    if (form) form->SyncBoundsFromWindow();
  }
  void moveEvent(QMoveEvent*) override {
    if (form) form->SyncBoundsFromWindow();
  }
  // A modal window closes on Escape, as dialogs do on this desktop; without
  // a window manager a window with no button has no other way out. (Its
  // controls leave Escape to the window.)
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && form && form->Modal()) {
      EventScope scope;
      form->Close();
      return;
    }
    QWidget::keyPressEvent(event);
  }
  void wheelEvent(QWheelEvent* event) override {
    if (!autoScroll) return;
    QScrollBar* bar = (event->modifiers() & Qt::ShiftModifier) || !vbar->isVisible() ? hbar : vbar;
    const int steps = event->angleDelta().y() / 120;
    bar->setValue(bar->value() - steps * bar->singleStep());
  }
};

struct FormImpl : WinControlImpl {
  explicit FormImpl(FormWindow* w) : WinControlImpl(w), window(w) {}
  QPointer<FormWindow> window;
  void LayoutClient() override {
    if (window) window->Layout();
  }
  void ContentChanged() override {
    if (window) window->ScheduleLayout();
  }
};

WinControlImpl* MakeFormImpl() {
  auto* window = new FormWindow;
  auto* impl = new FormImpl(window);
  impl->client = window->client;
  impl->topLevel = true;
  return impl;
}

FormWindow* WindowOf(const TForm* f) {
  return f->Impl() ? static_cast<FormWindow*>(f->Impl()->widget.data()) : nullptr;
}

// A window manager answers asynchronously (it maps, frames and sizes our
// windows a little later). Waits, boundedly and without taking user input,
// until `done` holds.
template <class Done>
void WaitForWindowManager(Done done) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 3000 && !done())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 20);
}

void ActivateWindowOf(TControl* control) {
  TControl* c = control;
  while (c && c->Parent()) c = c->Parent();
  auto* form = dynamic_cast<TForm*>(c);
  // A press in another of our own windows makes it the active form; the
  // window system's own activation is not used (it is missing without a
  // window manager and arrives late with one).
  if (form && form->Visible() && !OtherModalOpen(form)) ActivateForm(form);
}

// The stacking the forms keep among themselves: open modal forms over
// everything, then the stay-on-top companions, then the rest; within each
// layer the active form first.
int Layer(const TForm* f) {
  if (f->Modal() && f->Visible()) return 0;
  return f->FormStyle() == TFormStyle::fsStayOnTop ? 1 : 2;
}

std::vector<TWinControl*> WindowsFrontToBack() {
  std::vector<TWinControl*> order;
  for (int layer = 0; layer <= 2; ++layer) {
    if (g_active && Layer(g_active.get()) == layer) order.push_back(g_active.get());
    for (TForm* f : g_forms)
      if (f != g_active.get() && Layer(f) == layer) order.push_back(f);
  }
  return order;
}

bool CanRaise() { return QGuiApplication::platformName() != "offscreen"; }

// After a form came forward: the layers above it come forward again, so that
// companions stay over the main form (no window manager does it without one)
// and an open modal form stays over them.
void RestoreLayers(const TForm* raised) {
  if (!CanRaise()) return;
  for (int layer = 1; layer >= 0; --layer) {
    if (Layer(raised) <= layer) continue;
    for (TForm* f : g_forms) {
      if (f == raised || !f->Visible() || Layer(f) != layer) continue;
      if (QWidget* w = f->Impl() ? f->Impl()->widget.data() : nullptr) w->raise();
    }
  }
}

// A stay-on-top form, and a form shown modally, belongs to the main form: the
// window system learns it as the main form's transient (a top-level widget's
// parent gives it that hint), and the window asks to be kept above, so that a
// window manager never lets the main form cover it. Without a window manager
// the forms keep their layers themselves (RestoreLayers). Done while the
// window is hidden: a new parent or new flags make the window anew.
void OwnByMainForm(TForm* f) {
  TForm* main = Application ? Application->MainForm() : nullptr;
  if (!main || main == f || !main->Impl() || !f->Impl()) return;
  QWidget* owner = main->Impl()->widget.data();
  QWidget* w = f->Impl()->widget.data();
  if (!owner || !w || w->isVisible()) return;
  if (w->parentWidget() == owner && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return;
  const Qt::WindowFlags flags = w->windowFlags() | Qt::Window | Qt::WindowStaysOnTopHint;
  const QRect geometry = w->geometry();
  const qreal opacity = w->windowOpacity();
  w->setParent(owner, flags);
  w->setGeometry(geometry);
  w->setWindowOpacity(opacity);
}

void HandleDispatchedException(TObject* sender, const std::exception& error) {
  Application->HandleException(sender, error);
}

// The dispatch layer below asks the forms through these.
const bool g_windowHooksSet = [] {
  SetWindowHooks({ActivateWindowOf, WindowsFrontToBack, HandleDispatchedException});
  return true;
}();

}  // namespace

// ---------------------------------------------------------------------------
// TForm

TForm::TForm(TComponent* owner) : TWinControl(owner, MakeFormImpl()) {
  FormWindow* window = WindowOf(this);
  window->form = this;
  window->client->control = this;
  TagWidget(window->client, this);
  visible_ = false;
  parentFont_ = false;
  parentColor_ = false;
  color_ = clBtnFace;
  g_forms.push_back(this);
  SetBounds(0, 0, 640, 480);
}

void TForm::BeforeDestruction() {
  if (destroying_) return;
  destroying_ = true;
  TNotifyEvent h = OnDestroy;
  if (h) Dispatch(this, [&] { h(this); });
}

TForm::~TForm() {
  BeforeDestruction();
  BeginDestroy();
  // The windows that belong to this one go on living with their forms.
  if (QWidget* mine = Impl() ? Impl()->widget.data() : nullptr)
    for (TForm* f : g_forms)
      if (QWidget* w = f != this && f->Impl() ? f->Impl()->widget.data() : nullptr; w && w->parentWidget() == mine)
        w->setParent(nullptr, w->windowFlags());
  g_forms.erase(std::remove(g_forms.begin(), g_forms.end(), this), g_forms.end());
  FormGone(this, false);
  if (FormWindow* w = WindowOf(this)) w->form = nullptr;
  DestroyComponents();
  DestroyChildren();
}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (FormWindow* w = WindowOf(this)) w->setWindowTitle(ToQString(caption));
}

void TForm::SetWindowState(TWindowState state) {
  windowState_ = state;
  FormWindow* w = WindowOf(this);
  if (!w || !visible_) return;
  switch (state) {
    case TWindowState::wsMaximized: {
      QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
      const QSize before = w->size();
      w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
      if (!w->isVisible()) w->show();
      if (WindowManagerMaximises()) {
        // The window manager maximises it, title bar on screen, and keeps it
        // so; its new size arrives a little later. The handlers that run next
        // (the first activation builds the screen) measure the client area,
        // so wait for it, boundedly and without taking user input.
        WaitForWindowManager([&] { return w->size() != before && w->frameGeometry() != w->geometry(); });
      } else if (s) {
        // Without a window manager nothing maximises the window: the form
        // takes the screen's work area itself (as its outer frame).
        QRect avail = s->availableGeometry();
        left_ = avail.x();
        top_ = avail.y();
        width_ = avail.width();
        height_ = avail.height();
        clientSized_ = false;
        ApplyOuterBounds();
      }
      break;
    }
    case TWindowState::wsMinimized: w->showMinimized(); break;
    case TWindowState::wsNormal: w->showNormal(); break;
  }
  SyncBoundsFromWindow();
}

void TForm::ApplyOuterBounds() {
  FormWindow* w = WindowOf(this);
  if (!w) return;
  QSize extra = w->isVisible() ? w->frameGeometry().size() - w->geometry().size() : QSize(0, 0);
  // Moving a shown window reports its old size back at once: the size asked
  // for is taken first.
  const int width = width_, height = height_;
  w->move(left_, top_);
  w->resize(std::max(0, width - extra.width()), std::max(0, height - extra.height()));
  w->Layout();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  borderStyle_ = style;
  if (FormWindow* w = WindowOf(this)) {
    bool was = w->isVisible();
    w->setWindowFlag(Qt::FramelessWindowHint, style == TFormBorderStyle::bsNone);
    if (was) w->show();
  }
}

void TForm::SetFormStyle(TFormStyle style) {
  formStyle_ = style;
  if (style == TFormStyle::fsStayOnTop && visible_) {
    OwnByMainForm(this);
    BringToFront();
  }
}

void TForm::SetAlphaBlend(bool on) {
  alphaBlend_ = on;
  if (FormWindow* w = WindowOf(this)) w->setWindowOpacity(alphaBlend_ ? alphaBlendValue_ / 255.0 : 1.0);
}

void TForm::SetAlphaBlendValue(int value) {
  alphaBlendValue_ = std::clamp(value, 0, 255);
  SetAlphaBlend(alphaBlend_);
}

int TForm::ClientWidth() const {
  FormWindow* w = WindowOf(this);
  if (!w) return width_;
  if (w->layoutPending) w->Layout();
  return w->viewport->width();
}

int TForm::ClientHeight() const {
  FormWindow* w = WindowOf(this);
  if (!w) return height_;
  if (w->layoutPending) w->Layout();
  return w->viewport->height();
}

void TForm::SetAutoScroll(bool v) {
  autoScroll_ = v;
  if (FormWindow* w = WindowOf(this)) {
    w->autoScroll = v;
    w->Layout();
  }
}

void TForm::SetMenu(TMainMenu* menu) {
  if (menu_ && menu_ != menu) menu_->OnChange = nullptr;
  menu_ = menu;
  FormWindow* w = WindowOf(this);
  if (!w) return;
  TRef<TForm> self(this);
  auto rebuild = [self] {
    TForm* f = self.get();
    FormWindow* win = f ? WindowOf(f) : nullptr;
    if (!win) return;
    if (win->menuBar) win->menuBar->deleteLater();
    win->menuBar = nullptr;
    TMainMenu* m = f->Menu();
    if (m) {
      auto* bar = new QMenuBar(win);
      bar->setNativeMenuBar(false);
      TMenuItem& root = m->Items();
      for (int i = 0; i < root.Count(); ++i) {
        TMenuItem* top = root.Items(i);
        TRef<TComponent> topRef(top);
        if (top->Count() == 0) {
          QAction* a = bar->addAction(ToQString(top->Caption()));
          QObject::connect(a, &QAction::triggered, bar, [topRef] {
            EventScope scope;
            if (auto* item = static_cast<TMenuItem*>(topRef.get())) item->Click();
          });
          continue;
        }
        QMenu* sub = bar->addMenu(ToQString(top->Caption()));
        for (int j = 0; j < top->Count(); ++j) {
          TRef<TComponent> entryRef(top->Items(j));
          QAction* a = sub->addAction(ToQString(top->Items(j)->Caption()));
          QObject::connect(a, &QAction::triggered, bar, [entryRef] {
            EventScope scope;
            if (auto* item = static_cast<TMenuItem*>(entryRef.get())) item->Click();
          });
        }
      }
      bar->show();
      win->menuBar = bar;
    }
    win->Layout();
  };
  if (menu) menu->OnChange = rebuild;
  rebuild();
}

int TControlScrollBar::Position() const {
  FormWindow* w = WindowOf(form_);
  if (!w) return 0;
  if (w->layoutPending) w->Layout();
  return horizontal_ ? w->hbar->value() : w->vbar->value();
}

void TControlScrollBar::SetPosition(int position) {
  FormWindow* w = WindowOf(form_);
  if (!w) return;
  if (w->layoutPending) w->Layout();
  (horizontal_ ? w->hbar : w->vbar)->setValue(position);
}

int TControlScrollBar::Range() const {
  FormWindow* w = WindowOf(form_);
  if (!w) return 0;
  if (w->layoutPending) w->Layout();
  return horizontal_ ? w->contentWidth : w->contentHeight;
}

bool TControlScrollBar::IsScrollBarVisible() const {
  FormWindow* w = WindowOf(form_);
  if (!w) return false;
  if (w->layoutPending) w->Layout();
  return !(horizontal_ ? w->hbar : w->vbar)->isHidden();
}

void TForm::SetBounds(int left, int top, int width, int height) {
  clientSized_ = false;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ApplyOuterBounds();
}

void TForm::SetClientWidth(int cw) {
  FormWindow* w = WindowOf(this);
  if (w && !w->isVisible()) {
    const int delta = cw - ClientWidth();
    width_ += delta;
    w->resize(w->width() + delta, w->height());
    w->Layout();
    clientSized_ = true;
    return;
  }
  SetWidth(width_ - ClientWidth() + cw);
}

void TForm::SetClientHeight(int ch) {
  FormWindow* w = WindowOf(this);
  if (w && !w->isVisible()) {
    const int delta = ch - ClientHeight();
    height_ += delta;
    w->resize(w->width(), w->height() + delta);
    w->Layout();
    clientSized_ = true;
    return;
  }
  SetHeight(height_ - ClientHeight() + ch);
}

void TForm::SyncBoundsFromWindow() {
  FormWindow* w = WindowOf(this);
  if (!w || !w->isVisible()) return;
  QRect g = w->frameGeometry();
  left_ = g.x();
  top_ = g.y();
  width_ = g.width();
  height_ = g.height();
}

void TForm::SetVisible(bool visible) {
  FormWindow* w = WindowOf(this);
  if (!visible) {
    if (!visible_) return;
    visible_ = false;
    if (w) w->hide();
    FormGone(this, true);
    return;
  }
  if (!visible_) {
    visible_ = true;
    TRef<TForm> self(this);
    TNotifyEvent h = OnShow;
    if (h) Dispatch(this, [&] { h(this); });
    if (!self || !visible_ || !w) return;
    if (formStyle_ == TFormStyle::fsStayOnTop) OwnByMainForm(this);
    w->Layout();
    if (windowState_ == TWindowState::wsMaximized) {
      SetWindowState(windowState_);
    } else if (windowState_ == TWindowState::wsMinimized) {
      w->showMinimized();
    } else {
      w->show();
      // Under a window manager the frame is known once it has mapped the
      // window; the sizes asked for from here on (the error window lays
      // itself out on activation) are outer sizes.
      if (WindowManagerMaximises() && borderStyle_ != TFormBorderStyle::bsNone)
        WaitForWindowManager([w] { return w->windowHandle() && w->windowHandle()->isExposed(); });
      // The frame is known now: keep the size asked for, outer or client.
      if (clientSized_) {
        QSize extra = w->frameGeometry().size() - w->geometry().size();
        width_ = w->width() + extra.width();
        height_ = w->height() + extra.height();
        w->move(left_, top_);
      } else {
        ApplyOuterBounds();
      }
    }
    SyncBoundsFromWindow();
    RestoreLayers(this);
  }
  ActivateForm(this);
}

void TForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TForm::Hide() { SetVisible(false); }

void TForm::BringToFront() {
  if (FormWindow* w = WindowOf(this); w && visible_ && CanRaise()) {
    w->raise();
    RestoreLayers(this);
  }
  if (visible_ && !OtherModalOpen(this)) ActivateForm(this);
}

bool TForm::Active() const { return g_active.get() == this; }

void TForm::DoCreate() {
  TNotifyEvent h = OnCreate;
  if (h) Dispatch(this, [&] { h(this); });
}

void TForm::DoActivate() {
  if (FormWindow* w = WindowOf(this)) w->activateWindow();
  TNotifyEvent h = OnActivate;
  {
    probe::Timer timer(probe::Phase::Activation);
    if (h) Dispatch(this, [&] { h(this); });
  }
  ProbeFormActivated(Impl() ? Impl()->client.data() : nullptr, Name(), this == Application->MainForm(),
                     [] { Application->Terminate(); });
}

bool TForm::DoClose() {
  closeAction_ = TCloseAction::caHide;
  TCloseEvent h = OnClose;
  TCloseAction action = TCloseAction::caHide;
  if (h && !DispatchChecked(this, [&] { h(this, action); })) action = TCloseAction::caNone;
  closeAction_ = action;
  return action != TCloseAction::caNone;
}

void TForm::Close() {
  if (modal_) {
    // The modal loop sees the result and closes the form (OnClose there).
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    return;
  }
  TRef<TForm> self(this);
  if (!DoClose() || !self) return;
  if (Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (closeAction_) {
    case TCloseAction::caHide: Hide(); break;
    case TCloseAction::caMinimize:
      if (FormWindow* w = WindowOf(this)) w->showMinimized();
      break;
    case TCloseAction::caFree: {
      Hide();
      QTimer::singleShot(0, [self] {
        TComponent* c = self.get();
        if (c) FreeAndNil(c);
      });
      break;
    }
    case TCloseAction::caNone: break;
  }
}

int TForm::ShowModal() {
  FormWindow* w = WindowOf(this);
  TRef<TForm> self(this);
  modal_ = true;
  modalResult_ = mrNone;
  if (w && !visible_) {
    OwnByMainForm(this);
    w->setWindowModality(Qt::ApplicationModal);
  }
  SetVisible(true);
  if (!self) return mrCancel;
  // It holds all input: it lies over every other window of the program at
  // every showing, whichever was raised last.
  if (w && visible_ && CanRaise()) {
    w->raise();
    w->activateWindow();
  }

  ModalRecord record{ModalRecord::Kind::Form, caption_, "", this};
  std::string text;
  bool first = true;
  for (TControl* c : controls_) {
    if (auto* label = dynamic_cast<TLabel*>(c)) {
      if (!first) text += "\n";
      text += label->Caption();
      first = false;
    }
  }
  record.text = text;
  RecordModal(record);
  AnswerModal(record);

  for (;;) {
    while (self && modalResult_ == mrNone && visible_ && !Application->Terminated())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    if (!self) return mrCancel;
    if (Application->Terminated() || !visible_) {
      if (modalResult_ == mrNone) modalResult_ = mrCancel;
      break;
    }
    if (DoClose()) break;
    if (!self) return mrCancel;
    modalResult_ = mrNone;  // OnClose refused: the form stays up
  }
  int result = modalResult_;
  modal_ = false;
  // Hidden first: a window that is no longer modal when it hides stays in the
  // window system's list of modal windows and blocks every other window.
  SetVisible(false);
  if (w) w->setWindowModality(Qt::NonModal);
  return result;
}

// ---------------------------------------------------------------------------
// TApplication

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

namespace {

// The desktop's own style, but for the icon of a menu bar's overflow
// button: Qt loads that from a file whose format it guesses, and guessing
// loads every picture reader plug-in there is, which costs a form with a
// menu several milliseconds. The same pictures are read here with their
// format named.
class ProgramStyle : public QProxyStyle {
 public:
  // Over the style the application chose (the desktop's, or the one asked
  // for with -style or QT_STYLE_OVERRIDE).
  explicit ProgramStyle(const QString& chosen) : QProxyStyle(chosen) {}
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
      return QProxyStyle::standardIcon(icon, option, widget);
    const bool rtl = (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    const QString name = icon == SP_ToolBarVerticalExtensionButton ? "toolbar-ext-v" : rtl ? "toolbar-ext-h-rtl" : "toolbar-ext-h";
    QIcon made;
    for (const char* size : {"-16.png", "-32.png"}) {
      QImageReader reader(":/qt-project.org/styles/commonstyle/images/" + name + size, "png");
      reader.setAutoDetectImageFormat(false);  // only the reader of that format, no plug-in asked
      const QImage picture = reader.read();
      if (!picture.isNull()) made.addPixmap(QPixmap::fromImage(picture));
    }
    return made.isNull() ? QProxyStyle::standardIcon(icon, option, widget) : made;
  }
};

}  // namespace

void TApplication::Initialize(int& argc, char** argv) {
  if (!QApplication::instance()) {
    // With no display at all (a build machine listing tests, say) the windows
    // are made off screen rather than the program failing to start.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);  // lives as long as the program
    QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
  }
  exeName_ = argc > 0 && argv && argv[0] ? Utf8ToCp1251(argv[0]) : std::string();
  // What picture decoders of killed runs left behind.
  SweepStalePrivateFolders();
}

void TApplication::RegisterForm(TForm* form) {
  if (!mainForm_) mainForm_ = form;
  form->DoCreate();
}

void TApplication::Run() {
  if (mainForm_ && !terminated_) mainForm_->Show();
  if (!terminated_) {
    QEventLoop loop;
    g_mainLoop = &loop;
    loop.exec();
    g_mainLoop = nullptr;
  }
  // The end of the program: the forms go, the last created first. (The
  // application object itself stays usable, so that a test may run again.)
  for (TForm* f : g_forms) f->Hide();
  mainForm_ = nullptr;
  DestroyComponents();
  terminated_ = false;
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

namespace {

// Input that comes while the main thread waits (a pause, a picture's
// helper): held, and handed on in its order once the wait is over, as it
// would have been had the thread slept. Qt's own way of leaving input for
// later also leaves the window's close box for later.
class InputHold : public QObject {
 public:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!event->spontaneous() || !receiver->isWindowType()) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TouchCancel:
      case QEvent::TabletPress:
      case QEvent::TabletMove:
      case QEvent::TabletRelease:
        held_.push_back({QPointer<QObject>(receiver), std::unique_ptr<QEvent>(event->clone())});
        return true;
      default: return false;
    }
  }
  void HandOn() {
    for (auto& [receiver, event] : held_)
      if (receiver) QCoreApplication::postEvent(receiver, event.release());
    held_.clear();
  }

 private:
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

InputHold* g_inputHold = nullptr;
int g_inputHoldDepth = 0;

bool OnMainThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

}  // namespace

HeldInput::HeldInput() : active_(OnMainThread()) {
  if (!active_ || g_inputHoldDepth++ > 0) return;
  g_inputHold = new InputHold;
  QCoreApplication::instance()->installEventFilter(g_inputHold);
}

HeldInput::~HeldInput() {
  if (!active_ || --g_inputHoldDepth > 0) return;
  InputHold* hold = g_inputHold;
  g_inputHold = nullptr;
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(hold);
  hold->HandOn();
  delete hold;
}

bool KeepWaitingUnlessClosed() {
  if (!Application) return true;
  // What came meanwhile, but no timers: they fire once the wait is over, as
  // they would have while the thread slept. Input is held while a HeldInput
  // lives; else Qt leaves it for later (and with it the close box).
  if (OnMainThread())
    QCoreApplication::processEvents(g_inputHold ? QEventLoop::X11ExcludeTimers
                                                : QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
  return !Application->Terminated();
}

bool ProgramEnding() { return Application && Application->Terminated(); }

void TApplication::SleepUnlessClosed(std::uint64_t milliseconds) {
  using Clock = std::chrono::steady_clock;
  // No clock type overflows within the longest pause a task can ask for
  // (the largest count of tenths, 2^31 of them, is under seven years).
  const auto end = Clock::now() + std::chrono::milliseconds(static_cast<std::int64_t>(
                                      std::min<std::uint64_t>(milliseconds, std::uint64_t{1} << 40)));
  HeldInput input;
  while (KeepWaitingUnlessClosed()) {
    const auto now = Clock::now();
    if (now >= end) break;
    std::this_thread::sleep_for(std::min<Clock::duration>(end - now, std::chrono::milliseconds(20)));
  }
}

void TApplication::Terminate() {
  terminated_ = true;
  if (g_mainLoop) g_mainLoop->exit(0);
}

QWidget* ModalOwnerWidget() {
  TForm* main = Application ? Application->MainForm() : nullptr;
  return main && main->Impl() ? main->Impl()->widget.data() : nullptr;
}

std::string ApplicationTitle() {
  std::string name = Application ? Application->ExeName() : std::string();
  size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
  return name;
}

void TApplication::HandleException(TObject* sender, const std::exception& error) {
  if (dynamic_cast<const EAbort*>(&error)) return;  // the silent one
  if (OnException) {
    auto handler = OnException;
    handler(sender, error);
    return;
  }
  auto* e = dynamic_cast<const Exception*>(&error);
  std::string message = e ? e->Message() : std::string(error.what());
  // The default handler ends the message with a full stop unless it already
  // ends with one (or with another character up to ".").
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  ShowMessageBox(ApplicationTitle(), message, true);
}

// ---------------------------------------------------------------------------
// TScreen

int TScreen::Width() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 0;
}

int TScreen::Height() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 0;
}

}  // namespace vcl
