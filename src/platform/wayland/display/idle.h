// The compositor's idle notifications as an idle source: ext-idle-notify-v1 where the
// compositor offers it, else KDE's older idle protocol (sway 1.7, KWin).
#pragma once
#include "platform/port/idle_source.h"

namespace platform::wayland_display {

// A source of `seconds`; none (and no reason) when no Wayland display is named.
Idle_Opening Open_Idle_Source(unsigned seconds);

}  // namespace platform::wayland_display
