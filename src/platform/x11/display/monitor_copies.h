// Every monitor under the saver: the monitors' places on the X screen, and the covers of
// the monitors beside the one the saver's own window takes, each running a copy of the
// program in hack mode over its own part of the desktop.
#pragma once
#include <string>
#include <vector>
#include "platform/surface.h"

namespace platform::x11_display {

// The monitors in root-window pixels, on a connection the caller has open: the Xinerama
// heads, else the RandR monitors, else the whole screen; empty without a display.
std::vector<Rect> Monitor_Areas(void* display);
// The one of them RandR names the primary, else the first; empty without a display.
Rect Primary_Monitor_Area(void* display);

namespace monitor_covers {

// The switches every copy gets besides its window (the run's settings, no music).
void Set_Copy_Arguments(std::vector<std::string> arguments);
// Covers every monitor but those inside `taken` (the saver's own window): a window showing
// that monitor's part of the desktop, as it is now, and a copy of the program drawing in it.
void Cover_Other_Monitors(const Rect& taken);
// Ends the copies; their covers go with this process's connection. Safe on any thread.
void End_Copies();

}  // namespace monitor_covers
}  // namespace platform::x11_display
