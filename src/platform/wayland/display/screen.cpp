// The overlay's roles (layer surface or full-screen toplevel), its first configure and map,
// the drawing into its buffers, and the commits: one per frame callback, of the damage
// gathered since the last one.
#include "screen.h"
#include <cstdio>
#include <cstring>
#include <algorithm>
#include "buffer_size.h"
#define namespace namespace_  // the layer shell's glue names an argument so
#include "wlr-layer-shell-unstable-v1-client.h"
#undef namespace
#include "viewporter-client.h"
#include "xdg-shell-client.h"

namespace platform::wayland_display {
namespace {

constexpr uint64_t Longest_Configure_Ns = 2'000'000'000ull;
// A compositor that keeps every buffer this long reads none of them: drawing goes on in one.
constexpr uint64_t Longest_Release_Ns = 1'000'000'000ull;
// Longer than a release takes on sway (8-20 ms at 4K), shorter than a frame of a slow display.
constexpr uint64_t Longest_Hold_Ns = 25'000'000ull;

Overlay& Of(void* data) { return *static_cast<Overlay*>(data); }

Pixel* Row(const Shm_Buffer& buffer, int y) {
  return reinterpret_cast<Pixel*>(buffer.Bytes() + size_t(y) * size_t(buffer.Stride()));
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

const zwlr_layer_surface_v1_listener layer_listener = {
    [](void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height) {
      Of(data).Configured(serial, int(width), int(height));
    },
    [](void* data, zwlr_layer_surface_v1*) { Of(data).Closed(); }};

const xdg_surface_listener xdg_surface_listener_ = {
    [](void* data, xdg_surface*, uint32_t serial) { Of(data).Configured(serial, -1, -1); }};

const xdg_toplevel_listener toplevel_listener = {
    [](void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) { Of(data).Sized(width, height); },
    [](void* data, xdg_toplevel*) { Of(data).Closed(); },
    [](void*, xdg_toplevel*, int32_t, int32_t) {},
    [](void*, xdg_toplevel*, wl_array*) {}};

const wl_callback_listener frame_listener = {[](void* data, wl_callback*, uint32_t) { Of(data).Frame_Done(); }};

}  // namespace

Overlay::Overlay(Connection& connection, Output& output)
    : connection_(connection), output_(output), width_(output.width), height_(output.height),
      ring_([this] { return Make_Buffer(); }) {
  Make_Role();
  connection_.Flush();
}

std::unique_ptr<Shm_Buffer> Overlay::Make_Buffer() {
  std::unique_ptr<Shm_Buffer> buffer = Shm_Buffer::Make(connection_.shm, width_, height_);
  if (buffer) buffer->on_release = [this] { Commit_If_Due(); };
  return buffer;
}

Overlay::~Overlay() {
  if (frame_) wl_callback_destroy(frame_);
  if (viewport_) wp_viewport_destroy(viewport_);
  if (layer_) zwlr_layer_surface_v1_destroy(layer_);
  if (toplevel_) xdg_toplevel_destroy(toplevel_);
  if (xdg_surface_) xdg_surface_destroy(xdg_surface_);
  if (surface_) wl_surface_destroy(surface_);
  connection_.Flush();
}

void Overlay::Make_Role() {
  surface_ = wl_compositor_create_surface(connection_.compositor);
  if (connection_.viewporter) viewport_ = wp_viewporter_get_viewport(connection_.viewporter, surface_);
  if (connection_.layer_shell) {
    layer_ = zwlr_layer_shell_v1_get_layer_surface(connection_.layer_shell, surface_, output_.output,
                                                   ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "vortan");
    zwlr_layer_surface_v1_add_listener(layer_, &layer_listener, this);
    zwlr_layer_surface_v1_set_anchor(layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                 ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_size(layer_, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
  } else {
    xdg_surface_ = xdg_wm_base_get_xdg_surface(connection_.wm_base, surface_);
    xdg_surface_add_listener(xdg_surface_, &xdg_surface_listener_, this);
    toplevel_ = xdg_surface_get_toplevel(xdg_surface_);
    xdg_toplevel_add_listener(toplevel_, &toplevel_listener, this);
    xdg_toplevel_set_app_id(toplevel_, "vortan");
    xdg_toplevel_set_fullscreen(toplevel_, output_.output);
  }
  wl_surface_commit(surface_);
}

// The first configure, then the surface's size and what is opaque; false when no configure came.
bool Overlay::Place() {
  if (mapped_) return true;
  connection_.Wait_Until(Clock_Ns() + Longest_Configure_Ns, [this] { return configured_; });
  if (!configured_) return false;
  // Device pixels: the viewport shows the whole buffer on the surface's logical size; without
  // one the output's whole scale does.
  if (viewport_) wp_viewport_set_destination(viewport_, logical_width_, logical_height_);
  else if (width_ % output_.scale == 0 && height_ % output_.scale == 0)
    wl_surface_set_buffer_scale(surface_, output_.scale);
  // Nothing under the overlay shows through: the compositor need not draw it.
  wl_region* opaque = wl_compositor_create_region(connection_.compositor);
  wl_region_add(opaque, 0, 0, logical_width_, logical_height_);
  wl_surface_set_opaque_region(surface_, opaque);
  wl_region_destroy(opaque);
  mapped_ = true;
  return true;
}

bool Overlay::Map_Showing(std::unique_ptr<Shm_Buffer>& picture) {
  if (mapped_ || !Place()) return false;
  picture->on_release = [this] { Commit_If_Due(); };
  ring_.Adopt(std::move(picture));
  pending_.Damage({0, 0, width_, height_});
  Commit_If_Due();
  connection_.Flush();
  return true;
}

bool Overlay::Show(const Surface& source, const std::string& title) {
  if (toplevel_) xdg_toplevel_set_title(toplevel_, title.c_str());
  if (!Place()) return false;
  if (black_ || Pool_Bytes(width_, height_) == 0) return Cover_In_Black();
  source_ = &source;
  Rect whole = Intersect(source.Bounds(), {0, 0, width_, height_});
  if (Shm_Buffer* buffer = ring_.Drawing_To_Overwrite()) {
    Do_Moves();
    Copy_From_Source(*buffer, whole);
    ring_.Drawn(whole);
    pending_.Damage(whole);
  }
  Commit_If_Due();
  connection_.Flush();
  return true;
}

// One black pixel that the viewport spreads over the output: the saver still covers it, and
// a key still ends it.
bool Overlay::Cover_In_Black() {
  if (black_) return true;
  std::fprintf(stderr, "vortan: %s (%dx%d) is too large for a picture shared with the compositor "
               "(2 GiB at most): ", output_.name.c_str(), width_, height_);
  black_ = viewport_ ? Shm_Buffer::Make(connection_.shm, 1, 1) : nullptr;
  if (!black_) {
    std::fprintf(stderr, "the compositor cannot spread a smaller one over it\n");
    return false;
  }
  std::fprintf(stderr, "the saver covers it in black\n");
  *reinterpret_cast<Pixel*>(black_->Bytes()) = 0xFF000000u;
  wl_surface_attach(surface_, black_->Handle(), 0, 0);
  wl_surface_damage_buffer(surface_, 0, 0, 1, 1);
  wl_surface_commit(surface_);
  connection_.Flush();
  return true;
}

void Overlay::Take_Keyboard() {
  if (!layer_ || !mapped_) return;
  zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
  wl_surface_commit(surface_);
  connection_.Flush();
}

void Overlay::Configured(uint32_t serial, int width, int height) {
  if (width < 0) width = toplevel_width_, height = toplevel_height_;
  int scale = output_.scale > 0 ? output_.scale : 1;
  logical_width_ = width > 0 ? width : width_ / scale;
  logical_height_ = height > 0 ? height : height_ / scale;
  if (layer_) zwlr_layer_surface_v1_ack_configure(layer_, serial);
  else xdg_surface_ack_configure(xdg_surface_, serial);
  if (mapped_ && viewport_) wp_viewport_set_destination(viewport_, logical_width_, logical_height_);
  configured_ = true;
}

void Overlay::Closed() {
  if (on_closed) on_closed();
}

// For drawing now: the compositor holding every buffer there may be, a release is on its way.
Shm_Buffer* Overlay::Drawing_Buffer() {
  Shm_Buffer* buffer = ring_.Drawing();
  if (!buffer) {
    waiting_ = true;
    connection_.Wait_Until(Clock_Ns() + Longest_Release_Ns, [this] { return ring_.Can_Draw(); });
    waiting_ = false;
    buffer = ring_.Drawing_Even_Held();
  }
  if (buffer) Do_Moves();
  else pending_.Drop_Moves();
  return buffer;
}

void Overlay::Do_Moves() { pending_.Do_Moves(ring_); }

// The X byte set, as toolkits leave it: some readers of the output take it for alpha (weston's
// screenshots show a pixel whose X byte is 0 as black).
void Overlay::Copy_From_Source(Shm_Buffer& buffer, const Rect& area) {
  for (int y = area.top; y < area.bottom; ++y) {
    const Pixel* from = source_->Row(y) + area.left;
    Pixel* to = Row(buffer, y) + area.left;
    for (int x = 0; x < area.Width(); ++x) to[x] = from[x] | 0xFF000000u;
  }
}

// What the source holds now goes in now: the source may change again before the next commit.
void Overlay::Put(const Rect& area) {
  Rect part = source_ ? Intersect(Intersect(area, source_->Bounds()), {0, 0, width_, height_}) : Rect{};
  Shm_Buffer* buffer = part.Empty() ? nullptr : Drawing_Buffer();
  if (!buffer) return;
  Copy_From_Source(*buffer, part);
  ring_.Drawn(part);
  pending_.Damage(part);
}

// Moves wait for the commit: by then the compositor has mostly let go of the buffer it had
// before the last one, which has the least to catch up on. Too many waiting (no frame
// callback comes) are done now.
void Overlay::Copy_Within(const Rect& from, int to_x, int to_y) {
  Rect to{to_x, to_y, to_x + from.Width(), to_y + from.Height()};
  Rect bounds{0, 0, width_, height_};
  if (from.Empty() || !Inside(from, bounds) || !Inside(to, bounds)) return;
  if (pending_.Keep({from, to_x, to_y})) Drawing_Buffer();
}

void Overlay::Read_Latest(Surface& into) {
  if (pending_.Moves_Kept()) Drawing_Buffer();
  const Shm_Buffer* latest = ring_.Latest();
  if (!latest) return;
  int width = std::min(latest->Width(), into.Width()), height = std::min(latest->Height(), into.Height());
  for (int y = 0; y < height; ++y) {
    const Pixel* from = Row(*latest, y);
    Pixel* to = into.Row(y);
    for (int x = 0; x < width; ++x) to[x] = from[x] & 0x00FFFFFF;
  }
}

// With both buffers held the commit waits for a release (which calls here again); only a
// compositor that keeps them past a frame's time gets a third.
void Overlay::Commit_If_Due() {
  if (!mapped_ || frame_ || !pending_.Any() || waiting_) return;
  bool patient = Clock_Ns() - frame_done_ns_ < Longest_Hold_Ns;
  if (!ring_.Drawing(patient)) return;
  Do_Moves();
  Commit(*ring_.Hand_Over());
}

// One box: wlroots 0.15 redraws the box round more than 20 areas anyway, and on sway the box
// of a frame's blocks cost no more than the blocks themselves.
void Overlay::Commit(Shm_Buffer& buffer) {
  wl_surface_attach(surface_, buffer.Handle(), 0, 0);
  Rect box = pending_.Take_Damage();
  wl_surface_damage_buffer(surface_, box.left, box.top, box.Width(), box.Height());
  frame_ = wl_surface_frame(surface_);
  wl_callback_add_listener(frame_, &frame_listener, this);
  wl_surface_commit(surface_);
}

void Overlay::Frame_Done() {
  wl_callback_destroy(frame_);
  frame_ = nullptr;
  frame_done_ns_ = Clock_Ns();
  Commit_If_Due();
}

}  // namespace platform::wayland_display
