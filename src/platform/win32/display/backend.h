// The Windows backend's entry: native windows, input and system services over Win32.
// No Windows type appears here.
#pragma once
#include <memory>
#include "platform/port/backend.h"

namespace platform::win32_display {

// The backend lives for the whole run; it reads the program's own command line.
std::unique_ptr<Backend> Start();

// Whether this run is a saver's copy over one of the other monitors (its command line says
// so): the copy plays no music, the saver plays it once for all.
bool Runs_As_Monitor_Copy();

}  // namespace platform::win32_display
