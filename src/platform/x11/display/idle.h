// X's screen-saver extension (MIT-SCREEN-SAVER) as an idle source, for an X11 session
// without a screen-saver daemon.
#pragma once
#include "platform/port/idle_source.h"

namespace platform::x11_display {

// A source of `seconds`; none (and no reason) when DISPLAY names no display that opens.
Idle_Opening Open_Idle_Source(unsigned seconds);

}  // namespace platform::x11_display
