// A keyboard and a pointer that exist before the program starts, as on a real desktop, for the
// Wayland end-to-end tests. Made at once on the seat named (the first one without a name),
// with the wlroots virtual keyboard and pointer, else KWin's fake input (one device of both
// kinds, granted to this program's path by an installed .desktop file), they live until
// stdin ends and do what each line of it says:
//   key NAME|CODE    a key pressed and released (Escape, Left, Right, Up, Down, A, Space, or
//                    an evdev code)
//   move DX DY       a relative move of the pointer
//   click            the left button pressed and released
// "ready" goes to stdout once both devices exist, "done" after each line the compositor has
// taken; a line it cannot read gets "bad: ..." and the client goes on.
//   vortan_wayland_input [SEAT] <commands
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "fake-input-client.h"
#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace {

struct Named_Seat {
  wl_seat* seat = nullptr;
  std::string name;
};

struct Globals {
  std::vector<std::unique_ptr<Named_Seat>> seats;
  zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
  zwlr_virtual_pointer_manager_v1* pointers = nullptr;
  org_kde_kwin_fake_input* fake_input = nullptr;
};

const wl_seat_listener seat_listener = {
    [](void*, wl_seat*, uint32_t) {},
    [](void* data, wl_seat*, const char* name) { static_cast<Named_Seat*>(data)->name = name; }};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  Globals& globals = *static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0) {
    auto seat = std::make_unique<Named_Seat>();
    seat->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 2));
    wl_seat_add_listener(seat->seat, &seat_listener, seat.get());
    globals.seats.push_back(std::move(seat));
  } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
    globals.keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    globals.pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  } else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
    globals.fake_input = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
  }
}
const wl_registry_listener registry_listener = {Global, [](void*, wl_registry*, uint32_t) {}};

// A plain US keymap; the compositor fills it in from its own keymap files.
const char keymap_text[] =
    "xkb_keymap {\n"
    "  xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
    "  xkb_types { include \"complete\" };\n"
    "  xkb_compat { include \"complete\" };\n"
    "  xkb_symbols { include \"pc+us+inet(evdev)\" };\n"
    "};\n";

bool Give_Keymap(zwp_virtual_keyboard_v1* keyboard) {
  int fd = memfd_create("keymap", MFD_CLOEXEC);
  if (fd < 0 || write(fd, keymap_text, sizeof keymap_text) != ssize_t(sizeof keymap_text)) return false;
  zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, sizeof keymap_text);
  close(fd);
  return true;
}

int Key_Of(const std::string& name) {
  static const std::map<std::string, int> keys = {{"Escape", KEY_ESC}, {"Left", KEY_LEFT}, {"Right", KEY_RIGHT},
                                                  {"Up", KEY_UP},      {"Down", KEY_DOWN}, {"A", KEY_A},
                                                  {"Space", KEY_SPACE}};
  if (auto it = keys.find(name); it != keys.end()) return it->second;
  char* end = nullptr;
  long code = std::strtol(name.c_str(), &end, 10);
  return !name.empty() && *end == 0 && code > 0 && code < KEY_MAX ? int(code) : -1;
}

// The devices of one kind or the other; the other's handles stay null.
struct Handles {
  zwp_virtual_keyboard_v1* keyboard = nullptr;
  zwlr_virtual_pointer_v1* pointer = nullptr;
  org_kde_kwin_fake_input* fake_input = nullptr;
};

class Devices {
 public:
  Devices(wl_display* display, Handles handles) : display_(display), handles_(handles) {}

  // An empty answer: done.
  std::string Run(const std::string& line) {
    std::istringstream words(line);
    std::string what, argument;
    words >> what;
    if (what == "key") {
      words >> argument;
      int key = Key_Of(argument);
      if (key < 0) return "no key " + argument;
      Key(uint32_t(key), WL_KEYBOARD_KEY_STATE_PRESSED);
      Key(uint32_t(key), WL_KEYBOARD_KEY_STATE_RELEASED);
    } else if (what == "move") {
      double dx = 0, dy = 0;
      if (!(words >> dx >> dy)) return "move needs DX DY";
      Move(dx, dy);
    } else if (what == "click") {
      Button(WL_POINTER_BUTTON_STATE_PRESSED);
      Button(WL_POINTER_BUTTON_STATE_RELEASED);
    } else {
      return "unknown command: " + line;
    }
    return wl_display_roundtrip(display_) < 0 ? "the compositor went away" : "";
  }

 private:
  uint32_t Tick() { return time_ += 20; }
  void Key(uint32_t key, uint32_t state) {
    if (handles_.fake_input) org_kde_kwin_fake_input_keyboard_key(handles_.fake_input, key, state);
    else zwp_virtual_keyboard_v1_key(handles_.keyboard, Tick(), key, state);
  }
  void Move(double dx, double dy) {
    if (handles_.fake_input) {
      org_kde_kwin_fake_input_pointer_motion(handles_.fake_input, wl_fixed_from_double(dx), wl_fixed_from_double(dy));
      return;
    }
    zwlr_virtual_pointer_v1_motion(handles_.pointer, Tick(), wl_fixed_from_double(dx), wl_fixed_from_double(dy));
    zwlr_virtual_pointer_v1_frame(handles_.pointer);
  }
  void Button(uint32_t state) {
    if (handles_.fake_input) {
      org_kde_kwin_fake_input_button(handles_.fake_input, BTN_LEFT, state);
      return;
    }
    zwlr_virtual_pointer_v1_button(handles_.pointer, Tick(), BTN_LEFT, state);
    zwlr_virtual_pointer_v1_frame(handles_.pointer);
  }

  wl_display* display_;
  Handles handles_;
  uint32_t time_ = 1000;
};

// The wlroots devices on the seat, else KWin's (which has one seat and asks for a name).
bool Make_Devices(wl_display* display, const Globals& globals, wl_seat* seat, Handles& made) {
  if (globals.keyboards && globals.pointers && seat) {
    made.keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.keyboards, seat);
    made.pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers, seat);
    if (!Give_Keymap(made.keyboard)) return false;
  } else if (globals.fake_input) {
    made.fake_input = globals.fake_input;
    org_kde_kwin_fake_input_authenticate(made.fake_input, "Vortan tests", "a keyboard and a pointer for the tests");
  } else {
    return false;
  }
  return wl_display_roundtrip(display) >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string wanted = argc > 1 ? argv[1] : "";
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "vortan_wayland_input: no Wayland compositor\n");
    return 1;
  }
  Globals globals;
  wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, &globals);
  wl_display_roundtrip(display);
  wl_display_roundtrip(display);  // the seats' names
  wl_seat* seat = nullptr;
  for (const auto& named : globals.seats)
    if (!seat && (wanted.empty() || named->name == wanted)) seat = named->seat;
  Handles handles;
  if (!Make_Devices(display, globals, seat, handles)) {
    std::fprintf(stderr, "vortan_wayland_input: no seat %s with a virtual keyboard and pointer, nor KWin's fake input"
                 " (org_kde_kwin_fake_input v4)\n", wanted.c_str());
    return 1;
  }
  std::cout << "ready" << std::endl;
  Devices devices(display, handles);
  for (std::string line; std::getline(std::cin, line);) {
    if (line.empty()) continue;
    std::string trouble = devices.Run(line);
    std::cout << (trouble.empty() ? "done" : "bad: " + trouble) << std::endl;
  }
  if (handles.keyboard) zwp_virtual_keyboard_v1_destroy(handles.keyboard);
  if (handles.pointer) zwlr_virtual_pointer_v1_destroy(handles.pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
