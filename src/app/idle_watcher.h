// The --idle role of the Linux program: the session's lock, the desktop's idle source, and
// the saver started as a child of this program's own file.
#pragma once
#include "front_door.h"

namespace vortan::idle_start {

// Runs the watcher for the run's --idle; the program's exit status.
int Run_Watcher(const front_door::Run_Choices& run);

}  // namespace vortan::idle_start
