// Whether a window manager looks after our top-level windows on this display.
#pragma once

namespace vcl {

// True when a window manager answers that maximises windows itself (on X11:
// a live _NET_SUPPORTING_WM_CHECK window and _NET_WM_STATE_MAXIMIZED_* among
// the supported hints; on Wayland always). False without one (a bare X
// server, the offscreen platform).
bool WindowManagerMaximises();

}  // namespace vcl
