// Kept apart from the Qt code: Xlib's macros clash with Qt's and gtest's names.
#include <QString>

#include <X11/Xlib.h>

// The place of a top-level window in the X server's stacking order, counted
// from the bottom; -1 when it is not shown on the root window. Under a window
// manager the window lies inside its frame, and the frame's place counts.
int StackingPlace(const QString& display, unsigned long window) {
  Display* dpy = XOpenDisplay(display.toLocal8Bit().constData());
  if (!dpy) return -1;
  const Window rootWindow = DefaultRootWindow(dpy);
  Window top = window;
  for (;;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, top, &root, &parent, &children, &count)) {
      top = 0;
      break;
    }
    if (children) XFree(children);
    if (parent == rootWindow || parent == 0) break;
    top = parent;
  }
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  int place = -1;
  if (top && XQueryTree(dpy, rootWindow, &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i)
      if (children[i] == top) place = static_cast<int>(i);
    if (children) XFree(children);
  }
  XCloseDisplay(dpy);
  return place;
}
