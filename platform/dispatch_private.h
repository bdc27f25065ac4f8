// Platform-private: running event handlers, and the bookkeeping that input
// shares with the controls and the forms. This layer sits below all of them
// and knows controls only by name: what it needs of the forms (which window a
// press activates, the windows front to back, the default exception handler)
// the forms hand in through SetWindowHooks, and what the controls need of the
// mouse input above them (mouse.cpp: capture, hit testing, drag and drop) it
// hands in through SetInputHooks.
#pragma once
#include <QWidget>
#include <exception>
#include <functional>
#include <vector>

#include "platform/dispatch.h"

namespace vcl {

class TControl;
class TWinControl;

struct WindowHooks {
  // A mouse press on a control: its top-level window becomes the active one.
  void (*activateWindowOf)(TControl* control) = nullptr;
  // This program's visible and hidden top-level windows, the active one first.
  std::vector<TWinControl*> (*windowsFrontToBack)() = nullptr;
  // The default exception handler.
  void (*handleException)(TObject* sender, const std::exception& error) = nullptr;
};
void SetWindowHooks(const WindowHooks& hooks);
const WindowHooks& CurrentWindowHooks();

struct InputHooks {
  // Routes the mouse input of a widget to `control` (see HookWidget).
  void (*hookWidget)(QWidget* widget, TWinControl* control) = nullptr;
  // A control leaves its parent: it no longer holds the mouse.
  void (*releaseCaptureOf)(const TControl* control) = nullptr;
};
void SetInputHooks(const InputHooks& hooks);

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

// A control leaves its parent: it no longer holds the mouse.
void ReleaseCaptureOf(const TControl* control);

}  // namespace vcl
