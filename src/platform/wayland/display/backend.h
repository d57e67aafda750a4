// The Wayland backend's entry: the full-screen saver drawn on the compositor's own surfaces,
// one per output. No Wayland type appears here.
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
