// SIGTERM, SIGINT and SIGHUP end the program promptly in every role: from the event loop,
// never from inside the signal handler, so that the last steps may do any work; and a
// watchdog ends it a moment later whatever the program is doing. Either way it then dies
// by the signal it got, as a daemon expects of its hacks.
#pragma once
#include <functional>

namespace platform::linux_system {

// From here on the three signals are caught (and nothing else takes them over); call it
// first thing, so that a signal arriving during start-up is not lost. `overdue_steps` is
// what the watchdog does before it ends a program that has not ended by itself: it runs
// on the watchdog's own thread, beside whatever the program is stuck in.
void Catch_Termination_Signals(void (*overdue_steps)());
// Once the program's loop runs: at the next pump after a caught signal, `last_steps` runs and
// the program dies by the signal. Before this is called a signal ends the program at once.
void On_Termination(std::function<void()> last_steps);
// The descriptor that becomes readable when a caught signal waits to be acted on, for a loop
// to watch (-1 before the signals are caught); the loop then calls End_For_Termination.
int Termination_Wakeup();

// For waits that do not pump: whether a caught signal waits to be acted on, and acting on
// it at once (the last steps, then the signal's death).
bool Termination_Asked();
[[noreturn]] void End_For_Termination();

}  // namespace platform::linux_system
