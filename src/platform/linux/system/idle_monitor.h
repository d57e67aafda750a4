// GNOME's idle monitor (org.gnome.Mutter.IdleMonitor on the session bus) as an idle source,
// with the session manager's idle inhibitors (a playing video) honoured.
#pragma once
#include "platform/port/idle_source.h"

namespace platform::linux_system {

// A source of `seconds`; none (and no reason) when there is no session bus or no idle
// monitor on it.
Idle_Opening Open_Idle_Monitor(unsigned seconds);

}  // namespace platform::linux_system
