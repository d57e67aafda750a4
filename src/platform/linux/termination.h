// SIGTERM, SIGINT and SIGHUP end the program promptly in every role, from the event loop:
// never from inside the signal handler, so the program's last steps may do any work.
#pragma once
#include <functional>

namespace platform::linux_backend {

// From here on the three signals are caught (and nothing else takes them over); call it
// first thing, so that a signal arriving during start-up is not lost.
void Catch_Termination_Signals();
// Once the toolkit runs: at the next pump after a caught signal, `last_steps` runs and the
// program ends with status 0.
void On_Termination(std::function<void()> last_steps);

// For waits that do not pump: whether a caught signal waits to be acted on, and acting on
// it at once (the last steps, then status 0).
bool Termination_Asked();
[[noreturn]] void End_For_Termination();

}  // namespace platform::linux_backend
