// Platform-private: the way input reaches controls. Event dispatch, mouse
// capture, hit testing and drag and drop live in dispatch.cpp, below both the
// controls and the forms: controls.cpp and forms.cpp call in here and never
// into each other. What this layer needs of the forms (which window a press
// activates, the windows front to back, the default exception handler) the
// forms hand in through SetWindowHooks.
#pragma once
#include <QPoint>
#include <QWidget>
#include <exception>
#include <functional>
#include <vector>

#include "platform/controls.h"
#include "platform/dispatch.h"

class QMouseEvent;
class QHelpEvent;

namespace vcl {

class ClientWidget;

struct WindowHooks {
  // A mouse press on a control: its top-level window becomes the active one.
  void (*activateWindowOf)(TControl* control) = nullptr;
  // This program's visible and hidden top-level windows, the active one first.
  std::vector<TWinControl*> (*windowsFrontToBack)() = nullptr;
  // The default exception handler.
  void (*handleException)(TObject* sender, const std::exception& error) = nullptr;
};
void SetWindowHooks(const WindowHooks& hooks);

// The client widget a graphic control is painted on, or the widget of a
// windowed control.
QWidget* SurfaceOf(const TControl* control);

// Marks a widget as the one behind `control` (nullptr: no longer).
void TagWidget(QWidget* widget, TWinControl* control);

// Routes the mouse input of an inner widget to `control` (see qt_private.h).
void HookWidget(QWidget* widget, TWinControl* control);

// The control a widget belongs to (nullptr when none).
TWinControl* ControlOfWidget(const QWidget* widget);

// Depth of event dispatch now running; widgets freed meanwhile are deleted
// later. Widget event handlers that run our handlers hold an EventScope.
int EventDepth();
struct EventScope {
  EventScope();
  ~EventScope();
  EventScope(const EventScope&) = delete;
  EventScope& operator=(const EventScope&) = delete;
};

// Runs a handler like Dispatch; false when it raised (and the error was shown),
// so the caller abandons the rest of the event.
bool DispatchChecked(TObject* sender, const std::function<void()>& handler);

// The topmost control of this program's visible forms under a screen point.
TControl* ControlAtGlobalPoint(const QPoint& global);

// A control leaves its parent: it no longer holds the mouse.
void ReleaseCaptureOf(const TControl* control);

}  // namespace vcl
