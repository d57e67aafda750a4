// The desktop as an output shows it, read with the wlroots screen copy before the saver's
// own surface covers it.
#pragma once
#include "platform/surface.h"
#include "connection.h"

namespace platform::wayland_display {

// Reads `output` into the top-left of `into`; false when the compositor offers no screen copy
// or refuses this one (`into` then stays as it was).
bool Capture_Output(Connection& connection, Output& output, Surface& into);

}  // namespace platform::wayland_display
