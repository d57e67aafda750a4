// One music per display: a preview pane and the copies on the other monitors stay silent,
// and of copies that share a monitor the one holding the display's music lock plays.
#include "music_share.h"
#include <X11/Xlib.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "display_check.h"
#include "monitor_copies.h"
#include "platform/linux/system/lock_folder.h"
#include "platform/linux/system/music_lock.h"

namespace platform::x11_display::music_share {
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

// The folder that a user's lock falls back on without a runtime folder of the user's own.
// The lock is held until the saver ends. Without a place of the user's own for it there is
// no sharing the music: this copy plays, and says why.
bool Take_Music_Lock() {
  namespace lock = linux_system::music_lock;
  std::string problem;
  std::string folder = linux_system::Users_Lock_Folder(problem);
  if (!folder.empty()) {
    std::string path = folder + "/vortan-music-" + std::to_string(geteuid()) + "-" + Display_Name() + ".lock";
    lock::Answer answer = lock::Take(path, problem);
    if (answer != lock::Answer::Unusable) return answer == lock::Answer::Held;
  }
  std::fprintf(stderr, "vortan: no music lock (%s): this copy plays the music whatever the others do\n",
               problem.c_str());
  return true;
}

}  // namespace

bool This_Copy_Plays(const Start_Options& start) {
  if (!start.hack_mode) return true;
  return Window_May_Play(start.window) && Take_Music_Lock();
}

}  // namespace platform::x11_display::music_share
