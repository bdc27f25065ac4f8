// Kept apart from the Qt code: Xlib's macros clash with Qt's and gtest's names.
#include <QString>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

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

namespace {

Atom WmAtom(Display* dpy, const char* name) { return XInternAtom(dpy, name, False); }

// The first 32-bit value of a window property, 0 when missing.
unsigned long FirstValue(Display* dpy, Window w, Atom property, Atom type, std::vector<unsigned long>* all = nullptr) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long first = 0;
  if (XGetWindowProperty(dpy, w, property, 0, 1024, False, type, &actual, &format, &count, &after, &data) ==
          Success &&
      data && format == 32 && actual == type && count > 0) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    first = values[0];
    if (all) all->assign(values, values + count);
  }
  if (data) XFree(data);
  return first;
}

}  // namespace

// A window manager has announced itself on the root window.
bool WindowManagerRunning(const QString& display) {
  Display* dpy = XOpenDisplay(display.toLocal8Bit().constData());
  if (!dpy) return false;
  const unsigned long check =
      FirstValue(dpy, DefaultRootWindow(dpy), WmAtom(dpy, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW);
  XCloseDisplay(dpy);
  return check != 0;
}

// Where a top-level window's client area lies on the screen, and whether the
// window manager holds it maximised both ways.
bool ClientPlacement(const QString& display, unsigned long window, int& x, int& y, int& width, int& height,
                     bool& maximised) {
  Display* dpy = XOpenDisplay(display.toLocal8Bit().constData());
  if (!dpy) return false;
  XWindowAttributes attributes;
  Window child = 0;
  bool ok = XGetWindowAttributes(dpy, window, &attributes) != 0 &&
            XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &x, &y, &child) != 0;
  width = attributes.width;
  height = attributes.height;
  std::vector<unsigned long> states;
  FirstValue(dpy, window, WmAtom(dpy, "_NET_WM_STATE"), XA_ATOM, &states);
  const unsigned long vert = WmAtom(dpy, "_NET_WM_STATE_MAXIMIZED_VERT"),
                      horz = WmAtom(dpy, "_NET_WM_STATE_MAXIMIZED_HORZ");
  bool v = false, h = false;
  for (unsigned long s : states) {
    v = v || s == vert;
    h = h || s == horz;
  }
  maximised = v && h;
  XCloseDisplay(dpy);
  return ok;
}

// The frame a window manager has put around a window: left, right, top and
// bottom widths; false when it has not said.
bool FrameExtents(const QString& display, unsigned long window, int& left, int& right, int& top, int& bottom) {
  Display* dpy = XOpenDisplay(display.toLocal8Bit().constData());
  if (!dpy) return false;
  std::vector<unsigned long> extents;
  FirstValue(dpy, window, WmAtom(dpy, "_NET_FRAME_EXTENTS"), XA_CARDINAL, &extents);
  XCloseDisplay(dpy);
  if (extents.size() != 4) return false;
  left = static_cast<int>(extents[0]);
  right = static_cast<int>(extents[1]);
  top = static_cast<int>(extents[2]);
  bottom = static_cast<int>(extents[3]);
  return true;
}
