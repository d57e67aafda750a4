// A virtual pointer on a wlroots compositor, for the Wayland end-to-end tests:
//   vortan_wayland_pointer move DX DY [COUNT]   COUNT moves (1) of DX, DY, 50 ms apart
//   vortan_wayland_pointer click                a move of one pixel, the left button pressed
//                                               and released
// The device is made first and given 300 ms: events sent the moment it appears are lost.
#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <chrono>
#include <thread>
#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace {

struct Globals {
  wl_seat* seat = nullptr;
  zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  Globals& globals = *static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals.seat)
    globals.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
    globals.manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}
const wl_registry_listener registry_listener = {Global, [](void*, wl_registry*, uint32_t) {}};

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

int main(int argc, char** argv) {
  std::string what = argc > 1 ? argv[1] : "";
  if (what != "move" && what != "click") return 2;
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return 1;
  Globals globals;
  wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, &globals);
  wl_display_roundtrip(display);
  if (!globals.manager) return 1;
  zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
  wl_display_roundtrip(display);
  Pause(300);
  uint32_t time = 1000;
  if (what == "move") {
    double dx = argc > 2 ? std::atof(argv[2]) : 0, dy = argc > 3 ? std::atof(argv[3]) : 0;
    int count = argc > 4 ? std::atoi(argv[4]) : 1;
    for (int i = 0; i < count; ++i) {
      zwlr_virtual_pointer_v1_motion(pointer, time += 50, wl_fixed_from_double(dx), wl_fixed_from_double(dy));
      zwlr_virtual_pointer_v1_frame(pointer);
      wl_display_roundtrip(display);
      Pause(50);
    }
  } else {
    // A new device has no surface under it until it moves.
    zwlr_virtual_pointer_v1_motion(pointer, time, wl_fixed_from_int(1), wl_fixed_from_int(1));
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
    Pause(50);
    zwlr_virtual_pointer_v1_button(pointer, time, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    zwlr_virtual_pointer_v1_button(pointer, time + 20, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
