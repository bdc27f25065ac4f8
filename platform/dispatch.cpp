/*
 * Runs event handlers behind a catch, ties Qt widgets to their controls through a dynamic
 * property, and forwards calls to hooks that higher layers register. Until a hook is set,
 * forwarded calls do nothing and errors go to stderr.
 */
#include "platform/dispatch_private.h"

#include <QVariant>
#include <cstdio>

namespace vcl {

namespace {

// Initialized at compile time, so hooks registered during static initialization are not
// overwritten later.
constinit WindowHooks g_windowHooks;
constinit InputHooks g_inputHooks;

constexpr const char* kControlProperty = "vclControl";

// An event run inside another event's handler raises this to 2; it returns to 0 when the outermost
// scope ends.
int g_eventDepth = 0;

}  // namespace

EventScope::EventScope() { ++g_eventDepth; }
EventScope::~EventScope() { --g_eventDepth; }
int EventDepth() { return g_eventDepth; }

void SetWindowHooks(const WindowHooks& hooks) { g_windowHooks = hooks; }
const WindowHooks& CurrentWindowHooks() { return g_windowHooks; }
void SetInputHooks(const InputHooks& hooks) { g_inputHooks = hooks; }

void HookWidget(QWidget* widget, TWinControl* control) {
  if (g_inputHooks.hookWidget) g_inputHooks.hookWidget(widget, control);
}

void ReleaseCaptureOf(const TControl* control) {
  if (g_inputHooks.releaseCaptureOf) g_inputHooks.releaseCaptureOf(control);
}

void TagWidget(QWidget* widget, TWinControl* control) {
  // ControlOfWidget casts the void pointer back to TWinControl*, so exactly that type must go in.
  if (control) widget->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(control)));
  else widget->setProperty(kControlProperty, QVariant());
}

TWinControl* ControlOfWidget(const QWidget* widget) {
  // An untagged inner widget belongs to its nearest tagged ancestor.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant v = w->property(kControlProperty);
    if (v.isValid()) return static_cast<TWinControl*>(v.value<void*>());
  }
  return nullptr;
}

bool DispatchChecked(TObject* sender, const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    // Exceptions not derived from std::exception are not caught and reach the caller.
    if (g_windowHooks.handleException) g_windowHooks.handleException(sender, error);
    else std::fprintf(stderr, "%s\n", error.what());
    return false;
  }
}

void Dispatch(TObject* sender, const std::function<void()>& handler) { DispatchChecked(sender, handler); }

}  // namespace vcl
