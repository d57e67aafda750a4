// Opens and closes one connection to the display named by DISPLAY before Qt starts.
#include "x11_display_check.h"
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::linux_backend {

void Require_Display() {
  // Qt's other platforms (offscreen, for the widget tests) need no X display.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0) return;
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
