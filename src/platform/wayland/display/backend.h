// The Wayland backend's entry: the full-screen saver drawn on the compositor's own surfaces,
// one per output. No Wayland type appears here.
// Implements the port's table in backend.cpp, by job: connection.cpp (the compositor),
// input.cpp (every seat), keys.cpp, capture.cpp with kwin_capture.cpp and portal_capture.cpp
// (the desktop), screen.cpp with buffer_ring.h (the overlay: the copies on screen,
// Read_Screen, Flush_Frame), monitor_copies.cpp, title_claim.cpp (Find_Window among the
// session's savers), idle.cpp (an idle source).
// Left at the port's default: Control_Peers and System_Dialogs (only the saver's roles run
// here, which have no dialog), Cursor_Position, Screen_Memory, Wait_Frame_Read (buffers
// are the compositor's until it releases them), Change_Password.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/port/backend.h"

namespace platform::wayland_display {

// Connects to the compositor that WAYLAND_DISPLAY names; null when none answers or it offers
// no way to cover an output (the caller then goes to X11). `copy_arguments` are the switches
// each copy on another output gets besides its role.
std::unique_ptr<Backend> Start(int argc, char** argv, std::vector<std::string> copy_arguments);

}  // namespace platform::wayland_display
