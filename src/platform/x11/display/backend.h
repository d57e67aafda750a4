// The Linux backend's entry: Qt 6 widgets on X11. No Qt or X11 type appears here.
// Implements the port's table in backend.cpp, by job: windows.cpp (the forms' windows),
// input.cpp, capture.cpp (the desktop), screen.cpp (the saver drawn by the X server: the
// copies on screen, Read_Screen, Screen_Memory, Flush_Frame, Wait_Frame_Read),
// monitor_copies.cpp, peers.cpp (Control_Peers), system_dialogs.cpp (System_Dialogs),
// fonts.cpp, keys.cpp, frame.cpp (a dialog's frame), idle.cpp (an idle source).
// Left at the port's default: Change_Password (no system password to change).
#pragma once
#include <memory>
#include "platform/port/backend.h"

namespace platform::x11_display {

// How the program shows itself: a window of its own, or hack mode inside another's; and
// which role runs, as the program's entry read it from the command line.
struct Start_Options {
  bool hack_mode = false;     // XScreenSaver's conventions: draw into `window`
  unsigned long window = 0;   // the X window to draw in; 0 = the root window itself
  bool saver = false;         // the saver's role (hack mode always): the screen in device pixels
  bool settings = false;      // the settings dialog's role
};

// Starts the toolkit with the program's arguments; the backend lives for the whole run.
std::unique_ptr<Backend> Start(int argc, char** argv, const Start_Options& options = {});

}  // namespace platform::x11_display
