// One screen copy: the compositor names the buffer it wants, we give it one of shared memory,
// it fills it as the output's buffer lies (turned with the output, upside down when it says
// so), and the picture as the output shows it goes into the layer's surface.
#include "capture.h"
#include <unistd.h>
#include <algorithm>
#include "wlr-screencopy-unstable-v1-client.h"

namespace platform::wayland_display {
namespace {

constexpr uint64_t Longest_Capture_Ns = 2'000'000'000ull;  // a compositor that never answers
// The portal answers in about a tenth of a second; the first frame waits no longer than this.
constexpr uint64_t Longest_Portal_Wait_Ns = 200'000'000ull;

bool Readable(uint32_t format) { return format == WL_SHM_FORMAT_XRGB8888 || format == WL_SHM_FORMAT_ARGB8888; }

Output_Capture& Of(void* data) { return *static_cast<Output_Capture*>(data); }

const zwlr_screencopy_frame_v1_listener frame_listener = {
    [](void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width, uint32_t height, uint32_t stride) {
      Of(data).Offered(format, int(width), int(height), int(stride));
    },
    [](void* data, zwlr_screencopy_frame_v1*, uint32_t flags) { Of(data).Flags(flags); },
    [](void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) { Of(data).Ready(); },
    [](void* data, zwlr_screencopy_frame_v1*) { Of(data).Failed(); },
    [](void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {},
    [](void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {},
    [](void* data, zwlr_screencopy_frame_v1*) { Of(data).Described(); }};

}  // namespace

// The descriptions come at once; the copy itself is made at the output's next frame. Before
// version 3 no "buffer_done" follows the descriptions: the round trip has brought them all.
std::unique_ptr<Output_Capture> Output_Capture::Begin(Connection& connection, Output& output, int stage_picture,
                                                      bool first_run) {
  if (!connection.shm) return nullptr;
  std::unique_ptr<Output_Capture> capture(new Output_Capture(connection));
  if (!connection.screencopy && connection.mutter && stage_picture >= 0) {
    capture->portal_ = Portal_Capture::From_Stage_Picture(stage_picture, output.x, output.y, output.width, output.height);
    return capture;
  }
  if (stage_picture >= 0) close(stage_picture);
  if (!connection.screencopy && connection.mutter) {
    if (!first_run) return nullptr;
    capture->portal_ = Portal_Capture::Begin(output.x, output.y, output.width, output.height,
                                             Clock_Ns() + Longest_Portal_Wait_Ns);
    return capture->portal_ ? std::move(capture) : nullptr;
  }
  if (!connection.screencopy) {
    capture->kwin_ = Kwin_Capture::Begin(output.name, Clock_Ns() + Longest_Capture_Ns);
    return capture->kwin_ ? std::move(capture) : nullptr;
  }
  capture->turn_ = output.transform;
  capture->frame_ = zwlr_screencopy_manager_v1_capture_output(connection.screencopy, 0, output.output);
  zwlr_screencopy_frame_v1_add_listener(capture->frame_, &frame_listener, capture.get());
  connection.Round_Trip();
  if (connection.screencopy_version < 3) capture->Described();
  connection.Flush();
  return capture;
}

Output_Capture::~Output_Capture() {
  if (frame_) zwlr_screencopy_frame_v1_destroy(frame_);
}

void Output_Capture::Offered(uint32_t format, int width, int height, int stride) {
  if (!Readable(format) || offered_) return;
  offered_ = true;
  format_ = format, width_ = width, height_ = height, stride_ = stride;
}

void Output_Capture::Described() {
  if (described_) return;
  described_ = true;
  if (offered_) buffer_ = Shm_Buffer::Make(connection_.shm, width_, height_, stride_, format_);
  if (!buffer_) {
    failed_ = true;
    return;
  }
  zwlr_screencopy_frame_v1_copy(frame_, buffer_->Handle());
}

void Output_Capture::Flags(uint32_t flags) { y_invert_ = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT; }

bool Output_Capture::Finish() {
  if (kwin_) return Finish_From(*kwin_, Longest_Capture_Ns);
  if (portal_) return Finish_From(*portal_, Longest_Portal_Wait_Ns);
  connection_.Wait_Until(Clock_Ns() + Longest_Capture_Ns, [this] { return ready_ || failed_; });
  if (frame_) zwlr_screencopy_frame_v1_destroy(frame_);
  frame_ = nullptr;
  return ready_ && buffer_;
}

// The rows of KWin or the portal, which answer with the picture as the output shows it, made
// XRGB8888 in a buffer the overlay can show as it is.
template <class Service>
bool Output_Capture::Finish_From(Service& service, uint64_t wait_ns) {
  if (!service.Finish(Clock_Ns() + wait_ns)) return false;
  buffer_ = Shm_Buffer::Make(connection_.shm, service.Width(), service.Height());
  if (!buffer_) return false;
  service.Rows_Into(buffer_->Bytes(), buffer_->Stride());
  format_ = WL_SHM_FORMAT_XRGB8888;
  width_ = buffer_->Width(), height_ = buffer_->Height(), stride_ = buffer_->Stride();
  ready_ = true;
  return true;
}

Buffer_Layout Output_Capture::Layout() const { return {turn_, y_invert_, width_, height_, stride_}; }

void Output_Capture::Copy_Into(Surface& into) const {
  if (ready_ && buffer_) Show_Into(Layout(), buffer_->Bytes(), into);
}

std::unique_ptr<Shm_Buffer> Output_Capture::Take_Showable(int width, int height) {
  Buffer_Layout layout = Layout();
  if (!ready_ || !buffer_ || Shown_Width(layout) != width || Shown_Height(layout) != height) return nullptr;
  bool as_shown = format_ == WL_SHM_FORMAT_XRGB8888 && layout.turn == Turn_Normal && !layout.bottom_up &&
                  stride_ == width * int(sizeof(Pixel));
  if (as_shown) return std::move(buffer_);
  std::unique_ptr<Shm_Buffer> shown = Shm_Buffer::Make(connection_.shm, width, height);
  if (!shown) return nullptr;
  Surface into = Surface::On_Memory(width, height, reinterpret_cast<Pixel*>(shown->Bytes()));
  Show_Into(layout, buffer_->Bytes(), into);
  return shown;
}

}  // namespace platform::wayland_display
