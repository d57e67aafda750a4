// A device of KWin's fake input for the KDE end-to-end tests, made once and kept for the whole
// test, so that it is there before the program starts. Commands, one a line on stdin:
//   key CODE     the evdev key CODE pressed and released (1: Escape)
//   move DX DY   a relative pointer move
// It prints "ready" once KWin has the device, and "done" once each command has reached KWin.
#include <wayland-client.h>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include "fake-input-client.h"

namespace {

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  auto& input = *static_cast<org_kde_kwin_fake_input**>(data);
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
    input = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}
const wl_registry_listener registry_listener = {Global, [](void*, wl_registry*, uint32_t) {}};

bool Run(org_kde_kwin_fake_input* input, const std::string& line) {
  std::istringstream words(line);
  std::string what;
  words >> what;
  if (what == "key") {
    uint32_t code = 0;
    if (!(words >> code)) return false;
    org_kde_kwin_fake_input_keyboard_key(input, code, WL_KEYBOARD_KEY_STATE_PRESSED);
    org_kde_kwin_fake_input_keyboard_key(input, code, WL_KEYBOARD_KEY_STATE_RELEASED);
    return true;
  }
  if (what == "move") {
    double dx = 0, dy = 0;
    if (!(words >> dx >> dy)) return false;
    org_kde_kwin_fake_input_pointer_motion(input, wl_fixed_from_double(dx), wl_fixed_from_double(dy));
    return true;
  }
  return false;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "no Wayland compositor\n");
    return 1;
  }
  org_kde_kwin_fake_input* input = nullptr;
  wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, &input);
  wl_display_roundtrip(display);
  if (!input) {
    std::fprintf(stderr, "KWin offers this program no fake input (org_kde_kwin_fake_input v4)\n");
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(input, "Vortan tests", "input for the saver under test");
  if (wl_display_roundtrip(display) < 0) return 1;
  std::cout << "ready" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    if (!Run(input, line)) {
      std::fprintf(stderr, "not a command: %s\n", line.c_str());
      return 2;
    }
    if (wl_display_roundtrip(display) < 0) return 1;
    std::cout << "done" << std::endl;
  }
  wl_display_disconnect(display);
  return 0;
}
