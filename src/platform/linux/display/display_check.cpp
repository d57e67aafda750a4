// One connection to the display named by DISPLAY, opened before Qt starts and then used
// for our own drawing; further connections opened the same patient way.
#include "display_check.h"
#include <X11/Xlib.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace platform::linux_display {

namespace {

// The Qt windows are drawn for X11 (the skin's artwork, the saver's grabs and its drawing
// by the X server): on a Wayland session Qt would take its Wayland plugin, so unless the
// user names a platform the windows go to X11, which is Xwayland there.
void Prefer_X11_Toolkit() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || !*platform) setenv("QT_QPA_PLATFORM", "xcb", 1);
}

// Qt goes to the X server unless it is told to use another platform.
bool Toolkit_Needs_X() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return !(platform && *platform && std::strncmp(platform, "xcb", 3) != 0);
}

Display* checked = nullptr;  // the connection Require_Display opened, until it is taken

// Now and then a connection fails and the next attempt succeeds: EAGAIN while the server
// tears down a large client (longer on a loaded machine), ECONNRESET while it resets itself
// after its last client left. Two seconds of retries ride that out.
Display* Connect(const char* name) {
  for (int attempt = 0;; ++attempt) {
    errno = 0;
    if (Display* display = XOpenDisplay(name)) return display;
    if ((errno != EAGAIN && errno != ECONNRESET) || attempt == 400) return nullptr;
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
  Prefer_X11_Toolkit();
  if (!Toolkit_Needs_X()) return;
  const char* name = std::getenv("DISPLAY");
  Display* display = name && *name ? Connect(name) : nullptr;
  if (display) {
    checked = display;
    return;
  }
  if (name && *name) std::fprintf(stderr, "vortan: cannot open display %s (%s)\n", name, std::strerror(errno));
  else std::fprintf(stderr, "vortan: cannot open display (DISPLAY is not set)\n");
  std::exit(1);
}

}  // namespace platform::linux_display
