#include "platform/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "platform/bench_probe.h"
#include "platform/cp1251.h"
#include "platform/dialogs.h"
#include "platform/dispatch_private.h"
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

// The top-level window of a form; its client area is a ClientWidget.
class FormWindow : public QWidget {
 public:
  FormWindow() : client(new ClientWidget(this)) {}
  TForm* form = nullptr;
  ClientWidget* client;

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    if (!form) return;
    EventScope scope;
    form->Close();
  }
  void resizeEvent(QResizeEvent*) override {
    client->setGeometry(0, 0, width(), height());
    if (form) form->SyncBoundsFromWindow();
  }
  void moveEvent(QMoveEvent*) override {
    if (form) form->SyncBoundsFromWindow();
  }
};

WinControlImpl* MakeFormImpl() {
  auto* window = new FormWindow;
  auto* impl = new WinControlImpl(window);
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

// A stay-on-top form belongs to the main form: a window manager keeps it above
// its owner.
void OwnByMainForm(TForm* f) {
  TForm* main = Application ? Application->MainForm() : nullptr;
  if (!main || main == f || !main->Impl() || !f->Impl()) return;
  QWidget* owner = main->Impl()->widget.data();
  QWidget* w = f->Impl()->widget.data();
  if (!owner || !w) return;
  owner->winId();  // both need their native windows for the ownership
  w->winId();
  if (w->windowHandle() && owner->windowHandle()) w->windowHandle()->setTransientParent(owner->windowHandle());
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
  w->move(left_, top_);
  w->resize(std::max(0, width_ - extra.width()), std::max(0, height_ - extra.height()));
  w->client->setGeometry(0, 0, w->width(), w->height());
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
  return w ? w->width() : width_;
}

int TForm::ClientHeight() const {
  FormWindow* w = WindowOf(this);
  return w ? w->height() : height_;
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
    width_ += cw - w->width();
    w->resize(cw, w->height());
    w->client->setGeometry(0, 0, w->width(), w->height());
    clientSized_ = true;
    return;
  }
  SetWidth(width_ - ClientWidth() + cw);
}

void TForm::SetClientHeight(int ch) {
  FormWindow* w = WindowOf(this);
  if (w && !w->isVisible()) {
    height_ += ch - w->height();
    w->resize(w->width(), ch);
    w->client->setGeometry(0, 0, w->width(), w->height());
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
    w->client->setGeometry(0, 0, w->width(), w->height());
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
  ProbeFormActivated(this);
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
  if (w) w->setWindowModality(Qt::ApplicationModal);
  SetVisible(true);
  if (!self) return mrCancel;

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

void TApplication::Initialize(int& argc, char** argv) {
  if (!QApplication::instance()) {
    // With no display at all (a build machine listing tests, say) the windows
    // are made off screen rather than the program failing to start.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);  // lives as long as the program
  }
  exeName_ = argc > 0 && argv && argv[0] ? Utf8ToCp1251(argv[0]) : std::string();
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

void TApplication::Terminate() {
  terminated_ = true;
  if (g_mainLoop) g_mainLoop->exit(0);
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
