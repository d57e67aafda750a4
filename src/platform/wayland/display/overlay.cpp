// The overlay's roles (layer surface or full-screen toplevel), its first configure and map,
// and the commits: one per frame callback, of the damage gathered since the last one.
#include "overlay.h"
#include <cstdio>
// The word is a C++ keyword, so the header could not be parsed without this; the #undef has to
// come before the namespace below opens.
#define namespace namespace_  // the layer shell's glue names an argument so
#include "wlr-layer-shell-unstable-v1-client.h"
#undef namespace
#include "viewporter-client.h"
#include "xdg-shell-client.h"

namespace platform::wayland_display {
namespace {

// Bounds the wait in Map: a compositor that sends no configure within two seconds makes it return
// false.
constexpr uint64_t Longest_Configure_Ns = 2'000'000'000ull;

// `data` is the `this` handed to each add_listener call, so events reach the overlay by its
// address.
Overlay& Of(void* data) { return *static_cast<Overlay*>(data); }

const zwlr_layer_surface_v1_listener layer_listener = {
    [](void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height) {
      Of(data).Configured(serial, int(width), int(height));
    },
    [](void* data, zwlr_layer_surface_v1*) { Of(data).Closed(); }};

// This event carries no size; -1 tells Configured to use the one Sized stored just before.
const xdg_surface_listener xdg_surface_listener_ = {
    [](void* data, xdg_surface*, uint32_t serial) { Of(data).Configured(serial, -1, -1); }};

const xdg_toplevel_listener toplevel_listener = {
    [](void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) { Of(data).Sized(width, height); },
    [](void* data, xdg_toplevel*) { Of(data).Closed(); },
    [](void*, xdg_toplevel*, int32_t, int32_t) {},
    [](void*, xdg_toplevel*, wl_array*) {}};

const wl_callback_listener frame_listener = {[](void* data, wl_callback*, uint32_t) { Of(data).Frame_Done(); }};

}  // namespace

Overlay::Overlay(Connection& connection, Output& output, const Surface& source, const std::string& title)
    : connection_(connection), output_(output), source_(source), title_(title) {}

// The role objects go before the wl_surface they sit on, and the toplevel before its xdg_surface,
// as the protocols demand.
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
    // Zero leaves the size to the compositor, which the protocol allows only because opposite
    // edges are both anchored.
    zwlr_layer_surface_v1_set_size(layer_, 0, 0);
    // With -1 the surface stretches under panels instead of being moved clear of the space they
    // reserve.
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
  } else {
    xdg_surface_ = xdg_wm_base_get_xdg_surface(connection_.wm_base, surface_);
    xdg_surface_add_listener(xdg_surface_, &xdg_surface_listener_, this);
    toplevel_ = xdg_surface_get_toplevel(xdg_surface_);
    xdg_toplevel_add_listener(toplevel_, &toplevel_listener, this);
    xdg_toplevel_set_title(toplevel_, title_.c_str());
    xdg_toplevel_set_app_id(toplevel_, "vortan");
    xdg_toplevel_set_fullscreen(toplevel_, output_.output);
  }
  // A commit with no buffer asks for the first configure; attaching one before that is answered
  // would be a protocol error.
  wl_surface_commit(surface_);
}

// Globals and buffers come first, so a failure there leaves no surface behind. Then the role is
// made, and the wait ends once Configured has set `configured_`.
bool Overlay::Map() {
  if (!connection_.compositor || !connection_.shm || (!connection_.layer_shell && !connection_.wm_base)) return false;
  if (!buffers_.Make(connection_.shm, source_.Width(), source_.Height())) return false;
  Make_Role();
  connection_.Wait_Until(Clock_Ns() + Longest_Configure_Ns, [this] { return configured_; });
  if (!configured_) return false;
  // Device pixels: the viewport shows the whole buffer on the surface's logical size; without
  // one the output's whole scale does.
  if (viewport_) wp_viewport_set_destination(viewport_, logical_width_, logical_height_);
  else if (source_.Width() % output_.scale == 0 && source_.Height() % output_.scale == 0)
    wl_surface_set_buffer_scale(surface_, output_.scale);
  // Nothing under the overlay shows through: the compositor need not draw it.
  wl_region* opaque = wl_compositor_create_region(connection_.compositor);
  // The region is in logical surface coordinates, unlike the damage in Commit, which is in buffer
  // pixels.
  wl_region_add(opaque, 0, 0, logical_width_, logical_height_);
  wl_surface_set_opaque_region(surface_, opaque);
  wl_region_destroy(opaque);
  // Set before Commit_If_Due, which does nothing on an unmapped overlay; that first commit also
  // applies the viewport and the opaque region.
  mapped_ = true;
  pending_.assign(1, source_.Bounds());
  Commit_If_Due();
  connection_.Flush();
  return true;
}

// A size of 0 falls back to the source's own: 3840 pixels at scale 2 give a logical width of 1920.
void Overlay::Configured(uint32_t serial, int width, int height) {
  if (width < 0) width = toplevel_width_, height = toplevel_height_;
  int scale = output_.scale > 0 ? output_.scale : 1;
  logical_width_ = width > 0 ? width : source_.Width() / scale;
  logical_height_ = height > 0 ? height : source_.Height() / scale;
  if (layer_) zwlr_layer_surface_v1_ack_configure(layer_, serial);
  else xdg_surface_ack_configure(xdg_surface_, serial);
  // Before mapping, Map sets this itself; afterwards a new size takes effect with the next commit.
  if (mapped_ && viewport_) wp_viewport_set_destination(viewport_, logical_width_, logical_height_);
  configured_ = true;
}

void Overlay::Closed() {
  if (on_closed) on_closed();
}

// Areas wholly outside the source are dropped, so they cause no commit.
void Overlay::Add_Damage(const Rect& area) {
  Rect part = Intersect(area, source_.Bounds());
  if (!part.Empty()) pending_.push_back(part);
}

void Overlay::Commit_If_Due() {
  if (!mapped_ || frame_ || pending_.empty()) return;
  // When no buffer is free, `pending_` stays as it is and its damage goes out later.
  Shm_Buffer* buffer = buffers_.Take(source_, pending_);
  if (!buffer) return;  // both are on screen still: the next turn tries again
  // One box: on the compositors measured, damaging the whole of it cost no more than its parts.
  Rect box;
  for (const Rect& area : pending_) box = Union(box, area);
  pending_.clear();
  Commit(*buffer, box);
}

// The callback is requested before the commit it belongs to; while `frame_` is set, Commit_If_Due
// holds further damage back.
void Overlay::Commit(Shm_Buffer& buffer, const Rect& damage) {
  wl_surface_attach(surface_, buffer.Handle(), 0, 0);
  wl_surface_damage_buffer(surface_, damage.left, damage.top, damage.Width(), damage.Height());
  frame_ = wl_surface_frame(surface_);
  wl_callback_add_listener(frame_, &frame_listener, this);
  wl_surface_commit(surface_);
}

// `frame_` must be null before Commit_If_Due, which would otherwise return at once. With nothing
// pending no new callback is requested, and the next commit waits for another call.
void Overlay::Frame_Done() {
  wl_callback_destroy(frame_);
  frame_ = nullptr;
  Commit_If_Due();
}

}  // namespace platform::wayland_display
