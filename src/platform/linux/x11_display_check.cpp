// Opens and closes one connection to the display named by DISPLAY before Qt starts.
#include "x11_display_check.h"
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::linux_backend {

namespace {

// Qt goes to the X server unless it is told to use another platform or may find Wayland.
bool Toolkit_Needs_X() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  bool other_platform = platform && *platform && std::strncmp(platform, "xcb", 3) != 0;
  return !other_platform && !(wayland && *wayland);
}

}  // namespace

void Require_Display() {
  if (!Toolkit_Needs_X()) return;
  const char* name = std::getenv("DISPLAY");
  Display* display = name && *name ? XOpenDisplay(name) : nullptr;
  if (display) {
    XCloseDisplay(display);
    return;
  }
  if (name && *name) std::fprintf(stderr, "vortan: cannot open display %s\n", name);
  else std::fprintf(stderr, "vortan: cannot open display (DISPLAY is not set)\n");
  std::exit(1);
}

}  // namespace platform::linux_backend
