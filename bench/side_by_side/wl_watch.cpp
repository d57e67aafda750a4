// The benchmark's eyes on a wlroots compositor: the frames that change the first output, seen
// through the screen copy's damage (a copy completes at the next frame that changed the
// output). Used by bench/wayland_side_by_side.sh; tests nothing.
//   wl_watch first READY_FILE   touches READY_FILE once watching, prints the wall-clock ns of
//                               the first frame that changes the output
//   wl_watch count SECONDS      prints how many frames changed the output in that time
// Each copy costs the compositor a read of the whole output: count apart from CPU samples.
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include "wlr-screencopy-unstable-v1-client.h"

namespace {

long long Now_Ns(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

struct Watch {
  wl_shm* shm = nullptr;
  wl_output* output = nullptr;
  zwlr_screencopy_manager_v1* manager = nullptr;
  wl_buffer* buffer = nullptr;
  bool described = false, done = false, failed = false;
  uint32_t format = 0, width = 0, height = 0, stride = 0;
};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  Watch& w = *static_cast<Watch*>(data);
  std::string kind = interface;
  if (kind == "wl_shm") w.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  if (kind == "wl_output" && !w.output)
    w.output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
  if (kind == zwlr_screencopy_manager_v1_interface.name)
    w.manager = static_cast<zwlr_screencopy_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, version < 3 ? version : 3));
}
const wl_registry_listener registry_listener = {Global, [](void*, wl_registry*, uint32_t) {}};

wl_buffer* Make_Buffer(Watch& w) {
  size_t size = size_t(w.stride) * w.height;
  int fd = memfd_create("wl-watch", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, off_t(size)) != 0) return nullptr;
  wl_shm_pool* pool = wl_shm_create_pool(w.shm, fd, int32_t(size));
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, int(w.width), int(w.height), int(w.stride), w.format);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

const zwlr_screencopy_frame_v1_listener frame_listener = {
    [](void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width, uint32_t height, uint32_t stride) {
      Watch& w = *static_cast<Watch*>(data);
      w.format = format, w.width = width, w.height = height, w.stride = stride;
    },
    [](void*, zwlr_screencopy_frame_v1*, uint32_t) {},
    [](void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) { static_cast<Watch*>(data)->done = true; },
    [](void* data, zwlr_screencopy_frame_v1*) { static_cast<Watch*>(data)->failed = true; },
    [](void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {},
    [](void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {},
    [](void* data, zwlr_screencopy_frame_v1*) { static_cast<Watch*>(data)->described = true; }};

// Handles events until `flag` is set, or false at the monotonic deadline (0: none).
bool Dispatch_Until(wl_display* display, const bool& flag, const Watch& w, long long deadline) {
  while (!flag && !w.failed) {
    while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
    wl_display_flush(display);
    long long left = deadline ? (deadline - Now_Ns(CLOCK_MONOTONIC)) / 1000000 : -1;
    if (deadline && left <= 0) {
      wl_display_cancel_read(display);
      return false;
    }
    pollfd fd = {wl_display_get_fd(display), POLLIN, 0};
    if (poll(&fd, 1, int(left)) > 0) wl_display_read_events(display);
    else wl_display_cancel_read(display);
    if (wl_display_dispatch_pending(display) < 0) return false;
  }
  return flag;
}

// One copy of the output, at the next frame that changed it (the first copy of a client
// counts everything as changed).
bool Copy(wl_display* display, Watch& w, long long deadline = 0) {
  zwlr_screencopy_frame_v1* frame = zwlr_screencopy_manager_v1_capture_output(w.manager, 0, w.output);
  w.described = w.done = w.failed = false;
  zwlr_screencopy_frame_v1_add_listener(frame, &frame_listener, &w);
  bool copied = Dispatch_Until(display, w.described, w, deadline);
  if (copied) {
    if (!w.buffer) w.buffer = Make_Buffer(w);
    zwlr_screencopy_frame_v1_copy_with_damage(frame, w.buffer);
    copied = Dispatch_Until(display, w.done, w, deadline);
  }
  zwlr_screencopy_frame_v1_destroy(frame);
  return copied;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return 1;
  Watch w;
  wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, &w);
  wl_display_roundtrip(display);
  if (!w.shm || !w.output || !w.manager) return 1;
  std::string what = argv[1];
  if (!Copy(display, w)) return 1;  // the baseline of what changes
  if (what == "first") {
    std::ofstream(argv[2]).put('\n');
    if (!Copy(display, w)) return 1;
    std::printf("%lld\n", Now_Ns(CLOCK_REALTIME));
    return 0;
  }
  if (what == "count") {
    long long end = Now_Ns(CLOCK_MONOTONIC) + (long long)(std::atof(argv[2]) * 1e9);
    int frames = 0;
    while (Copy(display, w, end)) ++frames;
    std::printf("%d\n", frames);
    return 0;
  }
  return 2;
}
