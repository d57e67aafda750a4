// Opens and closes one connection to the display named by DISPLAY before Qt starts.
#include "x11_display_check.h"
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>

namespace platform::linux_backend {

void Require_Display() {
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
