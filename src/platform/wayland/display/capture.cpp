// One screen copy: the compositor names the buffer it wants, we give it one of shared memory,
// it fills it (upside down when it says so), and the rows go into the layer's surface.
#include "capture.h"
#include <algorithm>
#include <cstring>
#include "buffers.h"
#include "wlr-screencopy-unstable-v1-client.h"

namespace platform::wayland_display {
namespace {

constexpr uint64_t Longest_Capture_Ns = 2'000'000'000ull;  // a compositor that never answers

struct Capture {
  Connection* connection = nullptr;
  uint32_t format = 0;
  int width = 0, height = 0, stride = 0;
  bool offered = false;  // a buffer in a format we read was described
  bool described = false, ready = false, failed = false, y_invert = false;
  std::unique_ptr<Shm_Buffer> buffer;
};

bool Readable(uint32_t format) { return format == WL_SHM_FORMAT_XRGB8888 || format == WL_SHM_FORMAT_ARGB8888; }

Capture& Of(void* data) { return *static_cast<Capture*>(data); }

void On_Buffer(void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width, uint32_t height,
               uint32_t stride) {
  Capture& capture = Of(data);
  if (!Readable(format) || capture.offered) return;
  capture.offered = true;
  capture.format = format, capture.width = int(width), capture.height = int(height), capture.stride = int(stride);
}

void Copy_Into_Buffer(Capture& capture, zwlr_screencopy_frame_v1* frame) {
  if (capture.described) return;
  capture.described = true;
  if (capture.offered)
    capture.buffer = Shm_Buffer::Make(capture.connection->shm, capture.width, capture.height, capture.stride,
                                      capture.format);
  if (!capture.buffer) {
    capture.failed = true;
    return;
  }
  zwlr_screencopy_frame_v1_copy(frame, capture.buffer->Handle());
}

void On_Flags(void* data, zwlr_screencopy_frame_v1*, uint32_t flags) {
  Of(data).y_invert = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
}
void On_Ready(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) { Of(data).ready = true; }
void On_Failed(void* data, zwlr_screencopy_frame_v1*) { Of(data).failed = true; }
void On_Damage(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void On_Dmabuf(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {}
void On_Buffer_Done(void* data, zwlr_screencopy_frame_v1* frame) { Copy_Into_Buffer(Of(data), frame); }

const zwlr_screencopy_frame_v1_listener frame_listener = {On_Buffer, On_Flags,  On_Ready,      On_Failed,
                                                          On_Damage, On_Dmabuf, On_Buffer_Done};

void Copy_Rows(const Capture& capture, Surface& into) {
  int width = std::min(capture.width, into.Width()), height = std::min(capture.height, into.Height());
  for (int y = 0; y < height; ++y) {
    int from = capture.y_invert ? capture.height - 1 - y : y;
    const Pixel* row = reinterpret_cast<const Pixel*>(capture.buffer->Bytes() + size_t(from) * size_t(capture.stride));
    Pixel* to = into.Row(y);
    for (int x = 0; x < width; ++x) to[x] = row[x] & 0x00FFFFFF;
  }
}

}  // namespace

bool Capture_Output(Connection& connection, Output& output, Surface& into) {
  if (!connection.screencopy || !connection.shm) return false;
  Capture capture;
  capture.connection = &connection;
  zwlr_screencopy_frame_v1* frame = zwlr_screencopy_manager_v1_capture_output(connection.screencopy, 0, output.output);
  zwlr_screencopy_frame_v1_add_listener(frame, &frame_listener, &capture);
  // Before version 3 no "buffer_done" follows the descriptions: one round trip brings them all.
  if (connection.screencopy_version < 3) {
    connection.Round_Trip();
    Copy_Into_Buffer(capture, frame);
  }
  uint64_t deadline = Clock_Ns() + Longest_Capture_Ns;
  connection.Wait_Until(deadline, [&] { return capture.ready || capture.failed; });
  zwlr_screencopy_frame_v1_destroy(frame);
  if (!capture.ready || !capture.buffer) return false;
  Copy_Rows(capture, into);
  return true;
}

}  // namespace platform::wayland_display
