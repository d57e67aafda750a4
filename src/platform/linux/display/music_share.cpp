// One music per display: a preview pane and the copies on the other monitors stay silent,
// and of copies that share a monitor the one holding the display's music lock plays.
#include "music_share.h"
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include "display_check.h"
#include "monitors.h"

namespace platform::linux_display::music_share {
namespace {

bool Same(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The monitor under the window's centre, else the whole screen.
Rect Monitor_Of(Display* display, const Rect& window) {
  int x = (window.left + window.right) / 2, y = (window.top + window.bottom) / 2;
  for (const Rect& area : Monitor_Areas(display))
    if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) return area;
  Screen* screen = DefaultScreenOfDisplay(display);
  return {0, 0, WidthOfScreen(screen), HeightOfScreen(screen)};
}

int Ignore_Error(Display*, XErrorEvent*) { return 0; }

// A window smaller than its monitor is a preview pane; a window that covers another monitor
// than the primary one belongs to a copy that leaves the music to the primary's (a window
// over several monitors is the only copy).
bool Window_May_Play(unsigned long window) {
  if (window == 0) return true;  // the root window
  // Opened the patient way, like every other connection of the program.
  Display* display = static_cast<Display*>(Open_Display());
  if (!display) return true;
  // A window that is gone already is the backend's to report.
  int (*saved)(Display*, XErrorEvent*) = XSetErrorHandler(Ignore_Error);
  XWindowAttributes attributes;
  bool may = true;
  Window child;
  int x = 0, y = 0;
  if (XGetWindowAttributes(display, window, &attributes) &&
      XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
    Rect area = {x, y, x + attributes.width, y + attributes.height};
    Rect monitor = Monitor_Of(display, area);
    bool preview = area.Width() < monitor.Width() || area.Height() < monitor.Height();
    bool spans_monitors = area.Width() > monitor.Width() || area.Height() > monitor.Height();
    may = !preview && (spans_monitors || Same(monitor, Primary_Monitor_Area(display)));
  }
  XSync(display, False);
  XSetErrorHandler(saved);
  XCloseDisplay(display);
  return may;
}

// The display without its screen number: the daemon's copies on the screens of one display
// share the one lock.
std::string Display_Name() {
  const char* variable = std::getenv("DISPLAY");
  std::string name = variable ? variable : "";
  size_t colon = name.rfind(':'), dot = name.rfind('.');
  if (colon != std::string::npos && dot != std::string::npos && dot > colon) name.erase(dot);
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

std::string Lock_Path() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder = runtime && *runtime ? runtime : "/tmp";
  return folder + "/vortan-music-" + std::to_string(getuid()) + "-" + Display_Name() + ".lock";
}

// The lock is held until the process ends. A copy that a daemon's cycle ends is still
// letting its music go when the next one starts: the newcomer waits half a second for it.
bool Take_Music_Lock() {
  int file = open(Lock_Path().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (file < 0) return true;  // no place for a lock: nothing to share it with either
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (flock(file, LOCK_EX | LOCK_NB) == 0) return true;  // the descriptor stays open
    if (errno != EWOULDBLOCK) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  close(file);
  return false;
}

}  // namespace

bool This_Copy_Plays(const Start_Options& start) {
  if (!start.hack_mode) return true;
  return Window_May_Play(start.window) && Take_Music_Lock();
}

}  // namespace platform::linux_display::music_share
