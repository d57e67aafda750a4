// The saver's surface on one output: an overlay layer surface over everything (anchored to
// every edge, no exclusive zone, the keyboard exclusively its own), or, where the compositor
// has no layer shell, a full-screen toplevel. Drawn at the output's device pixels; what was
// presented is committed at the compositor's frame callbacks.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/surface.h"
#include "buffers.h"
#include "connection.h"

struct zwlr_layer_surface_v1;
struct xdg_surface;
struct xdg_toplevel;
struct wp_viewport;

namespace platform::wayland_display {

class Overlay {
 public:
  // `source` holds the pixels (device pixels of `output`) and outlives the overlay.
  Overlay(Connection& connection, Output& output, const Surface& source, const std::string& title);
  ~Overlay();
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  // Maps the surface with the whole source on it; false when the compositor gave it no place.
  bool Map();
  void Add_Damage(const Rect& area);
  // Commits what has accumulated, unless a frame is still on its way (its callback commits).
  void Commit_If_Due();
  bool Mapped() const { return mapped_; }
  wl_surface* Surface_Handle() const { return surface_; }
  // Surface coordinates (the compositor's logical pixels) to the source's device pixels.
  double Device_Per_Logical_X() const { return logical_width_ > 0 ? double(source_.Width()) / logical_width_ : 1; }
  double Device_Per_Logical_Y() const { return logical_height_ > 0 ? double(source_.Height()) / logical_height_ : 1; }

  // The compositor's listeners.
  void Configured(uint32_t serial, int width, int height);
  void Closed();
  // The toplevel's size comes before its surface's configure; 0 leaves the choice to us.
  void Sized(int width, int height) { toplevel_width_ = width, toplevel_height_ = height; }
  void Frame_Done();
  std::function<void()> on_closed;  // the compositor took the surface away, or asked it to close

 private:
  void Make_Role();
  void Commit(Shm_Buffer& buffer, const Rect& damage);

  Connection& connection_;
  Output& output_;
  const Surface& source_;
  std::string title_;
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  xdg_surface* xdg_surface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  wl_callback* frame_ = nullptr;
  Buffer_Pair buffers_;
  std::vector<Rect> pending_;
  bool configured_ = false, mapped_ = false;
  uint32_t configure_serial_ = 0;
  int logical_width_ = 0, logical_height_ = 0;
  int toplevel_width_ = 0, toplevel_height_ = 0;
};

}  // namespace platform::wayland_display
