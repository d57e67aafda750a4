// One connection to the display named by DISPLAY, opened before Qt starts and then used
// for our own drawing; further connections opened the same patient way.
#include "x11_display_check.h"
#include <X11/Xlib.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace platform::linux_backend {

namespace {

// Qt goes to the X server unless it is told to use another platform or may find Wayland.
bool Toolkit_Needs_X() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  bool other_platform = platform && *platform && std::strncmp(platform, "xcb", 3) != 0;
  return !other_platform && !(wayland && *wayland);
}

Display* checked = nullptr;  // the connection Require_Display opened, until it is taken

// Now and then a connection fails with EAGAIN and the next attempt succeeds (seen with Xvfb
// while it tears down a large client): half a second of retries rides that out.
Display* Connect(const char* name) {
  for (int attempt = 0;; ++attempt) {
    errno = 0;
    if (Display* display = XOpenDisplay(name)) return display;
    if (errno != EAGAIN || attempt == 100) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

void* Open_Display() {
  if (Display* display = checked) {
    checked = nullptr;
    return display;
  }
  const char* name = std::getenv("DISPLAY");
  return name && *name ? Connect(name) : nullptr;
}

void Require_Display() {
  if (!Toolkit_Needs_X()) return;
  const char* name = std::getenv("DISPLAY");
  Display* display = name && *name ? Connect(name) : nullptr;
  if (display) {
    checked = display;
    return;
  }
  if (name && *name) std::fprintf(stderr, "vortan: cannot open display %s\n", name);
  else std::fprintf(stderr, "vortan: cannot open display (DISPLAY is not set)\n");
  std::exit(1);
}

}  // namespace platform::linux_backend
