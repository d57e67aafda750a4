// Monitors from Xinerama or RandR, and the covers of the other monitors on a connection of
// our own: a copy of the desktop as each cover's background, and a hack-mode copy of the
// program in it that dies with us.
#include "monitor_copies.h"
#include "platform/linux/system/program_copies.h"
#include "display_check.h"
#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <signal.h>
#include <unistd.h>
#include <array>
#include <atomic>
#include <cstdio>
#include <string>

namespace platform::x11_display {
namespace {

// Each copy is a whole process: a server can declare any number of monitors, so the
// monitors past these stay as they are.
constexpr size_t Most_Copies = 8;

std::vector<Rect> Xinerama_Heads(Display* display) {
  std::vector<Rect> areas;
  int events, errors, count = 0;
  if (!XineramaQueryExtension(display, &events, &errors) || !XineramaIsActive(display)) return areas;
  XineramaScreenInfo* heads = XineramaQueryScreens(display, &count);
  for (int i = 0; i < count; ++i)
    areas.push_back({heads[i].x_org, heads[i].y_org, heads[i].x_org + heads[i].width, heads[i].y_org + heads[i].height});
  if (heads) XFree(heads);
  return areas;
}

// RandR's monitors; `primary` tells which one RandR names the primary (none: -1).
std::vector<Rect> Randr_Monitors(Display* display, int* primary = nullptr) {
  std::vector<Rect> areas;
  if (primary) *primary = -1;
  int events, errors, major = 0, minor = 0, count = 0;
  if (!XRRQueryExtension(display, &events, &errors) || !XRRQueryVersion(display, &major, &minor) ||
      major * 100 + minor < 105)
    return areas;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  for (int i = 0; i < count; ++i) {
    areas.push_back({monitors[i].x, monitors[i].y, monitors[i].x + monitors[i].width, monitors[i].y + monitors[i].height});
    if (primary && monitors[i].primary) *primary = i;
  }
  if (monitors) XRRFreeMonitors(monitors);
  return areas;
}

std::vector<Rect> Areas_On(Display* display) {
  std::vector<Rect> areas = Xinerama_Heads(display);
  if (areas.size() < 2) areas = Randr_Monitors(display);
  if (areas.empty()) {
    Screen* screen = DefaultScreenOfDisplay(display);
    areas.push_back({0, 0, WidthOfScreen(screen), HeightOfScreen(screen)});
  }
  return areas;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The module's state: the connection that owns the covers, the copies' switches and ids;
// the ids are read by the termination watchdog's thread too.
struct Covers {
  Display* display = nullptr;
  std::vector<std::string> copy_arguments;
  std::array<std::atomic<pid_t>, Most_Copies> copies{};
  size_t started = 0;
};

Covers& State() {
  static Covers covers;
  return covers;
}

// A window over `area` whose background is what the screen shows there now.
Window Make_Cover(Display* display, const Rect& area) {
  Window root = DefaultRootWindow(display);
  int screen = DefaultScreen(display);
  unsigned width = unsigned(area.Width()), height = unsigned(area.Height());
  Pixmap picture = XCreatePixmap(display, root, width, height, unsigned(DefaultDepth(display, screen)));
  XGCValues values;
  values.subwindow_mode = IncludeInferiors;
  GC gc = XCreateGC(display, root, GCSubwindowMode, &values);
  XCopyArea(display, root, picture, gc, area.left, area.top, width, height, 0, 0);
  XFreeGC(display, gc);
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;
  attributes.background_pixmap = picture;
  attributes.border_pixel = 0;
  Window cover = XCreateWindow(display, root, area.left, area.top, width, height, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect | CWBackPixmap | CWBorderPixel, &attributes);
  XFreePixmap(display, picture);  // the window keeps its background
  XStoreName(display, cover, "Vortan_Cover");
  XMapRaised(display, cover);
  return cover;
}

// The copy gets its window and the run's switches, and ends when this process ends.
void Start_Copy(Window cover) {
  char window_id[32];
  std::snprintf(window_id, sizeof window_id, "0x%lx", static_cast<unsigned long>(cover));
  std::vector<std::string> arguments = {"--window-id", window_id};
  for (const std::string& argument : State().copy_arguments) arguments.push_back(argument);
  pid_t child = linux_system::Start_Program_Copy(arguments);
  if (child > 0) State().copies[State().started++] = child;
}

}  // namespace

std::vector<Rect> Monitor_Areas(void* display) {
  return display ? Areas_On(static_cast<Display*>(display)) : std::vector<Rect>{};
}

Rect Primary_Monitor_Area(void* display) {
  std::vector<Rect> areas = Monitor_Areas(display);
  if (areas.empty()) return {};
  // RandR may name the primary one, when it is one of the monitors; else the first is.
  int primary = -1;
  std::vector<Rect> randr = Randr_Monitors(static_cast<Display*>(display), &primary);
  if (primary < 0) return areas.front();
  const Rect& named = randr[size_t(primary)];
  for (const Rect& area : areas)
    if (area.left == named.left && area.top == named.top && area.right == named.right && area.bottom == named.bottom)
      return named;
  return areas.front();
}

namespace monitor_covers {

void Set_Copy_Arguments(std::vector<std::string> arguments) { State().copy_arguments = std::move(arguments); }

void Cover_Other_Monitors(const Rect& taken) {
  Covers& state = State();
  if (state.display) return;  // once per run
  state.display = static_cast<Display*>(Open_Display());
  if (!state.display) return;
  std::vector<Rect> others;
  auto covered = [&](const Rect& area) {
    if (Inside(area, taken)) return true;
    for (const Rect& other : others)
      if (Inside(area, other)) return true;  // a mirrored monitor
    return false;
  };
  for (const Rect& area : Areas_On(state.display))
    if (!area.Empty() && !covered(area) && others.size() < Most_Copies) others.push_back(area);
  // The server waits while the covers are made, so each shows the desktop as it was.
  std::vector<Window> covers;
  XGrabServer(state.display);
  for (const Rect& area : others) covers.push_back(Make_Cover(state.display, area));
  XUngrabServer(state.display);
  XSync(state.display, False);
  for (Window cover : covers) Start_Copy(cover);
}

void End_Copies() {
  for (std::atomic<pid_t>& copy : State().copies)
    if (pid_t id = copy.exchange(0); id > 0) kill(id, SIGTERM);
}

}  // namespace monitor_covers
}  // namespace platform::x11_display
