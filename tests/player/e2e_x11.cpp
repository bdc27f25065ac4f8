// Kept apart from the Qt code: Xlib's macros clash with Qt's and gtest's names.
#include <QString>

#include <X11/Xlib.h>

// What a window's close box does: the WM_DELETE_WINDOW message of the
// window-manager protocol, sent straight to the window.
bool SendCloseBox(const QString& display, unsigned long window) {
  Display* dpy = XOpenDisplay(display.toLocal8Bit().constData());
  if (!dpy) return false;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  const bool ok = XSendEvent(dpy, window, False, NoEventMask, &ev) != 0;
  XFlush(dpy);
  XCloseDisplay(dpy);
  return ok;
}
