// The Windows backend's entry: native windows, input and system services over Win32.
// No Windows type appears here.
// Implements the port's table in backend.cpp (the windows, their places and scales), by
// job: input.cpp, capture.cpp (the desktop), screen.cpp (Present_Areas and the paint),
// monitor_copies.cpp, peers.cpp with labels.cpp, child_windows.cpp, user_changes.cpp and
// pointers.cpp (Control_Peers), system_dialogs.cpp (System_Dialogs), fonts.cpp, keys.cpp,
// dpi.cpp.
// Left at the port's default: the copies on screen, Read_Screen, Screen_Memory,
// Flush_Frame and Wait_Frame_Read (every area is drawn from the layer's surface).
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
