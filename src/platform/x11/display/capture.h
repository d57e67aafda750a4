// The desktop as the user left it, read before the saver's window covers it: the root
// window's pixels, or, for a saver drawing in another program's window, the picture of the
// screen-saver daemon's own image loader (the daemon has blanked the screen already).
#pragma once
#include "platform/surface.h"
#include "desktop.h"
#include "screen.h"

namespace platform::x11_display {

// The root window's pixels from its top-left corner, as many as the surface holds; the
// surface is left as it was without a display.
void Capture_Root(X11_Desktop& desktop, Surface& screen);

// Runs xscreensaver-getimage (on PATH, or where the hacks live) for the window into a pixmap of ours and
// reads that into the surface; false when there is no loader or it failed or took too long.
bool Load_Desktop_Picture(X11_Desktop& desktop, X11_Screen& screen, unsigned long window, Surface& into);

}  // namespace platform::x11_display
