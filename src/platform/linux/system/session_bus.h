// The user's session bus as the session names it, for the programs' D-Bus callers (KWin's and
// the portal's screenshots, GNOME's idle monitor), and the bounded waits they share: no bus is
// ever started, and no answer is waited for past its deadline.
#pragma once
#include <glib.h>
#include <cstdint>
#include <functional>
#include <string>

namespace platform::linux_system {

// DBUS_SESSION_BUS_ADDRESS, else the user's bus at $XDG_RUNTIME_DIR/bus; empty when there is
// none, or when the address names a bus that would have to be started ("autolaunch:",
// "disabled:").
std::string Session_Bus_Address();

// Runs `context`'s callbacks until `done` answers true or the monotonic deadline passes.
void Iterate_Until(GMainContext* context, uint64_t deadline_ns, const std::function<bool()>& done);

}  // namespace platform::linux_system
