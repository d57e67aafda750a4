// A playing video's idle inhibitor, for the idle start's Wayland tests: a small grey window
// with an idle inhibitor on its surface, shown until the program is ended. It prints
// "inhibiting" once the window has been drawn and the inhibitor made.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "idle-inhibit-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace {

// In pixels, both ways: at four bytes a pixel a row is 64 * 4 = 256 bytes and the whole buffer
// 16384.
constexpr int Side = 64;

// Global fills the pointers during main's first roundtrip; one that stays null was not offered in
// a usable version, and main then gives up.
struct Globals {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wm_base = nullptr;
  zwp_idle_inhibit_manager_v1* inhibit_manager = nullptr;
  bool configured = false;
};

// The cast is unchecked, so Proxy has to be the type that the interface describes.
template <class Proxy>
Proxy* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t version = 1) {
  return static_cast<Proxy*>(wl_registry_bind(registry, name, interface, version));
}

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  Globals& globals = *static_cast<Globals*>(data);
  std::string kind = interface;
  // wl_surface_damage_buffer needs version 4; an older compositor leaves the pointer null.
  if (kind == wl_compositor_interface.name && version >= 4)  // damage in the buffer's pixels
    globals.compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, 4);
  if (kind == wl_shm_interface.name) globals.shm = Bind<wl_shm>(registry, name, &wl_shm_interface);
  if (kind == xdg_wm_base_interface.name) globals.wm_base = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface);
  if (kind == zwp_idle_inhibit_manager_v1_interface.name)
    globals.inhibit_manager = Bind<zwp_idle_inhibit_manager_v1>(registry, name, &zwp_idle_inhibit_manager_v1_interface);
}
// The removal handler does nothing but has to be there: libwayland aborts on an event whose
// handler is null.
const wl_registry_listener registry_listener = {Global, [](void*, wl_registry*, uint32_t) {}};
// A client that leaves pings unanswered may be treated as hung.
const xdg_wm_base_listener wm_base_listener = {
    [](void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }};
// The acknowledgement has to reach the compositor before the commit that brings the first buffer.
const xdg_surface_listener surface_listener = {[](void* data, xdg_surface* surface, uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  static_cast<Globals*>(data)->configured = true;
}};

// Returns null if the shared memory cannot be made, sized or mapped.
wl_buffer* Grey_Buffer(wl_shm* shm) {
  int size = Side * Side * 4;
  int fd = memfd_create("inhibitor", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) != 0) return nullptr;
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return nullptr;
  // 0x80 in each byte makes every pixel 0x80808080, a mid grey; XRGB ignores the top byte.
  std::memset(pixels, 0x80, size);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, Side, Side, Side * 4, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive, so the pool can go at once.
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return 1;
  Globals globals;
  wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, &globals);
  wl_display_roundtrip(display);
  if (!globals.compositor || !globals.shm || !globals.wm_base || !globals.inhibit_manager) return 1;
  xdg_wm_base_add_listener(globals.wm_base, &wm_base_listener, nullptr);
  wl_surface* surface = wl_compositor_create_surface(globals.compositor);
  xdg_surface* window = xdg_wm_base_get_xdg_surface(globals.wm_base, surface);
  xdg_surface_add_listener(window, &surface_listener, &globals);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(window);
  xdg_toplevel_set_title(toplevel, "inhibitor");
  // A commit without a buffer asks for the first configure; attaching one before that is a
  // protocol error.
  wl_surface_commit(surface);
  while (!globals.configured)
    if (wl_display_dispatch(display) < 0) return 1;
  wl_buffer* buffer = Grey_Buffer(globals.shm);
  if (!buffer) return 1;
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_damage_buffer(surface, 0, 0, Side, Side);
  wl_surface_commit(surface);
  zwp_idle_inhibit_manager_v1_create_inhibitor(globals.inhibit_manager, surface);
  // Once this returns, the compositor has handled the commit and the inhibitor request, so the
  // line printed next holds.
  wl_display_roundtrip(display);
  std::puts("inhibiting");
  std::fflush(stdout);
  // Dispatching goes on so that pings are answered; it fails once the connection is lost.
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}
