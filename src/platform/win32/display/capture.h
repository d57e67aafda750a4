// The desktop as the user left it, read before the saver's window covers it.
#pragma once
#include "platform/surface.h"

namespace platform::win32_display {

// The screen's pixels from (x, y) on, as many as the surface holds: the monitor the saver
// covers. The surface is left as it was when the system gives nothing.
void Capture_Desktop(Surface& screen, int x, int y);

}  // namespace platform::win32_display
