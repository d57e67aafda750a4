// The desktop picture of a saver drawing in another program's window: the screen-saver
// daemon has already blanked the screen, so its own image loader is asked for the picture.
#pragma once
#include "platform/surface.h"
#include "desktop.h"
#include "screen.h"

namespace platform::x11_display {

// Runs xscreensaver-getimage (on PATH, or where the hacks live) for the window into a pixmap of ours and
// reads that into the surface; false when there is no loader or it failed or took too long.
bool Load_Desktop_Picture(X11_Desktop& desktop, X11_Screen& screen, unsigned long window, Surface& into);

}  // namespace platform::x11_display
