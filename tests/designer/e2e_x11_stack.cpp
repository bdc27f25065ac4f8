// Kept apart from the Qt code: Xlib's macros clash with Qt's and gtest's names.
#include <QString>

#include <X11/Xlib.h>

// The place of a top-level window in the X server's stacking order, counted
// from the bottom; -1 when it is not a child of the root window.
int StackingPlace(const QString& display, unsigned long window) {
  Display* dpy = XOpenDisplay(display.toLocal8Bit().constData());
  if (!dpy) return -1;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  int place = -1;
  if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i)
      if (children[i] == window) place = static_cast<int>(i);
    if (children) XFree(children);
  }
  XCloseDisplay(dpy);
  return place;
}
