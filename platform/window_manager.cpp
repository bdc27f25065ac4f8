/*
 * Decides whether maximising a window can be left to the desktop, going by the Qt platform in use.
 * On xcb it asks the X server through Qt's own connection, first checking that a window manager is
 * running and then reading what it supports; on Wayland it says yes without asking, and elsewhere
 * no.
 */
#include "platform/window_manager_private.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vcl {

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  // The 1 means only-if-exists: a name nobody has interned yields XCB_ATOM_NONE instead of a new
  // atom.
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(strlen(name)), name), nullptr);
  xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(r);
  return atom;
}

// The 32-bit values of a property (windows or atoms), empty when missing.
std::vector<uint32_t> Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
  std::vector<uint32_t> values;
  if (property == XCB_ATOM_NONE) return values;
  // The limit of 4096 counts 32-bit units, so a longer list is cut off there. An error, such as
  // for a destroyed window, gives a null reply and so an empty result.
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr);
  if (r && r->format == 32 && r->type == type) {
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(r));
    // The length is in bytes: 12 bytes make 3 values. They are copied because the reply is freed
    // below.
    values.assign(data, data + xcb_get_property_value_length(r) / 4);
  }
  std::free(r);
  return values;
}

bool X11WindowManagerMaximises() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return false;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (!screen) return false;
  // The check window must name itself too: a property left behind by a
  // window manager that has gone points at a window that no longer does.
  const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
  const std::vector<uint32_t> onRoot = Property(c, screen->root, check, XCB_ATOM_WINDOW);
  if (onRoot.size() != 1) return false;
  const std::vector<uint32_t> onItself = Property(c, onRoot[0], check, XCB_ATOM_WINDOW);
  if (onItself.size() != 1 || onItself[0] != onRoot[0]) return false;
  const std::vector<uint32_t> supported = Property(c, screen->root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
  const xcb_atom_t vert = Atom(c, "_NET_WM_STATE_MAXIMIZED_VERT"), horz = Atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
  bool hasVert = false, hasHorz = false;
  // Both directions must be listed; one alone gives false.
  for (uint32_t a : supported) {
    hasVert = hasVert || a == vert;
    hasHorz = hasHorz || a == horz;
  }
  return hasVert && hasHorz;
}

}  // namespace

bool WindowManagerMaximises() {
  const QString platform = QGuiApplication::platformName();
  if (platform == "xcb") return X11WindowManagerMaximises();
  return platform.startsWith("wayland");
}

}  // namespace vcl
