// Forms, the application object and the screen.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dispatch.h"

namespace vcl {

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TFormStyle { fsNormal, fsStayOnTop };
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

class TForm;
class TMainMenu;

// One scroll bar of a scrolling form. Position is how far the content is
// scrolled (0 to Range less the visible extent); the controls keep their
// places in content coordinates.
class TControlScrollBar {
 public:
  int Position() const;
  void SetPosition(int position);  // clamped to what the content allows
  int Range() const;               // the content's extent along this axis
  bool IsScrollBarVisible() const;

 private:
  friend class TForm;
  TControlScrollBar(TForm* form, bool horizontal) : form_(form), horizontal_(horizontal) {}
  TForm* form_;
  bool horizontal_;
};

// Free a form through its owner or FreeAndNil, so that OnDestroy runs while
// the whole form still exists.
class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;
  void BeforeDestruction() override;  // fires OnDestroy

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState state);
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle style);
  // fsStayOnTop: a companion window owned by the application's main form that
  // stays above it (and above every other form that does not stay on top),
  // with or without a window manager.
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle style);
  // The window drawn at AlphaBlendValue of 255 opacity while AlphaBlend is
  // on; a display that cannot blend shows it opaque.
  bool AlphaBlend() const { return alphaBlend_; }
  void SetAlphaBlend(bool on);
  int AlphaBlendValue() const { return alphaBlendValue_; }
  void SetAlphaBlendValue(int value);
  // Width/Height/Left/Top are the outer window; the client area is inside.
  int ClientWidth() const override;
  int ClientHeight() const override;
  // A client size set while the form is hidden is kept when it is shown (the
  // outer size then grows by the frame).
  void SetClientWidth(int w);
  void SetClientHeight(int h);
  void SetBounds(int left, int top, int width, int height) override;

  // With AutoScroll on, scroll bars appear when the controls reach beyond
  // the client area.
  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool v);
  TControlScrollBar& HorzScrollBar() { return horzScrollBar_; }
  TControlScrollBar& VertScrollBar() { return vertScrollBar_; }
  // The menu bar at the top of the window, above the client area.
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* menu);

  void SetVisible(bool visible) override;  // true: shown and activated
  void Show();
  void Hide();
  // OnClose, then by its action: hide (caHide), free after the current event
  // (caFree), minimise, or nothing (caNone). Closing the application's main
  // form ends the message loop instead (the window stays until then); closing
  // a modal form ends its ShowModal.
  void Close();
  int ShowModal();    // application-modal; goes through the modal hub
  bool Modal() const { return modal_; }
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int r) { modalResult_ = r; }
  bool Active() const;  // this program's active form
  void BringToFront();

  TNotifyEvent OnCreate;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;

  // Platform-internal.
  void DoCreate();  // fires OnCreate; called by TApplication::CreateForm
  void DoActivate();
  bool DoClose();   // runs OnClose; true when the form may close
  TCloseAction LastCloseAction() const { return closeAction_; }
  void SyncBoundsFromWindow();  // the window system moved or resized the window
  void ApplyOuterBounds();      // puts the window's frame at Left/Top/Width/Height

 protected:
  std::string caption_;
  TWindowState windowState_ = TWindowState::wsNormal;
  TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
  TFormStyle formStyle_ = TFormStyle::fsNormal;
  bool alphaBlend_ = false;
  int alphaBlendValue_ = 255;
  bool modal_ = false;
  int modalResult_ = 0;
  bool destroying_ = false;
  TCloseAction closeAction_ = TCloseAction::caHide;
  bool clientSized_ = false;  // the client size, not the outer one, was set last
  bool autoScroll_ = false;
  TControlScrollBar horzScrollBar_{this, true};
  TControlScrollBar vertScrollBar_{this, false};
  TMainMenu* menu_ = nullptr;
};

// Results of ShowModal.
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Must run first: sets up the window system from argc/argv.
  void Initialize(int& argc, char** argv);
  template <class T>
  T* CreateForm() {
    T* form = new T(this);
    RegisterForm(form);
    return form;
  }
  // Shows the main form and runs the message loop until it ends; then frees
  // the forms it owns (OnDestroy), the last created first.
  void Run();
  void ProcessMessages();
  // Sleeps as long as asked, handling no input; only the window's close box
  // (ending the program) cuts it short.
  void SleepUnlessClosed(std::uint64_t milliseconds);
  void Terminate();  // posts the quit message
  bool Terminated() const { return terminated_; }
  TForm* MainForm() const { return mainForm_; }
  const std::string& ExeName() const { return exeName_; }  // argv[0] as given, cp1251
  // The default exception handler: shows the message in a message box.
  void HandleException(TObject* sender, const std::exception& error);
  std::function<void(TObject*, const std::exception&)> OnException;

  void RegisterForm(TForm* form);  // the first one becomes the main form; fires OnCreate

 private:
  TForm* mainForm_ = nullptr;
  std::atomic<bool> terminated_ = false;  // also read by threads that wait for helpers
  std::string exeName_;
};

extern TApplication* Application;

class TScreen {
 public:
  int Width() const;   // pixels of the primary screen
  int Height() const;
  int PixelsPerInch() const { return 96; }
};

extern TScreen* Screen;

}  // namespace vcl
