// The saver's surface on one output: an overlay layer surface over everything (anchored to
// every edge, no exclusive zone, the keyboard exclusively its own), or, where the compositor
// has no layer shell, a full-screen toplevel. It maps with the desktop as captured, then shows
// what the program draws, at the output's device pixels, straight in the buffer the compositor
// does not hold; what was drawn is committed at the compositor's frame callbacks.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/surface.h"
#include "buffer_ring.h"
#include "buffers.h"
#include "connection.h"
#include "pending_frame.h"

struct zwlr_layer_surface_v1;
struct xdg_surface;
struct xdg_toplevel;
struct wp_viewport;

namespace platform::wayland_display {

class Overlay {
 public:
  // Asks for the role at once (anchored to `output`, not yet shown): the compositor's answer
  // comes while the program starts.
  Overlay(Connection& connection, Output& output);
  ~Overlay();
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  // Maps the surface showing `picture` (the output's size, XRGB8888, top row first), taken as
  // its first buffer; false (`picture` left as it was) when the compositor gave it no place.
  bool Map_Showing(std::unique_ptr<Shm_Buffer>& picture);
  // From now on `source` (device pixels of the output, outliving the overlay) holds what is
  // drawn: it is shown whole, mapping the surface if that has not been done. An output too
  // large for a shared picture is covered in black instead (said on stderr). False when the
  // compositor gave it no place, or no way to cover such an output.
  bool Show(const Surface& source, const std::string& title);
  // An area of the source that changed, copied into the picture at once.
  void Put(const Rect& area);
  // A block copied within the picture itself (the source does not get it). Both blocks lie
  // inside the picture.
  void Copy_Within(const Rect& from, int to_x, int to_y);
  // The latest picture, into the top-left of `into` (XRGB8888 with the X byte cleared).
  void Read_Latest(Surface& into);
  // Asks for the keyboard again (an output gone may have taken it along, and sway gives it to
  // no other surface).
  void Take_Keyboard();
  // Commits what has accumulated, unless a frame is still on its way (its callback commits).
  void Commit_If_Due();
  bool Showing_Source() const { return source_ != nullptr; }
  bool Placed() const { return mapped_; }
  // Shown: the source, or black where no picture of the output's size can be shared.
  bool Shown() const { return source_ != nullptr || black_ != nullptr; }
  wl_surface* Surface_Handle() const { return surface_; }
  // Surface coordinates (the compositor's logical pixels) to the output's device pixels.
  double Device_Per_Logical_X() const { return logical_width_ > 0 ? double(width_) / logical_width_ : 1; }
  double Device_Per_Logical_Y() const { return logical_height_ > 0 ? double(height_) / logical_height_ : 1; }

  // The compositor's listeners.
  void Configured(uint32_t serial, int width, int height);
  void Closed();
  // The toplevel's size comes before its surface's configure; 0 leaves the choice to us.
  void Sized(int width, int height) { toplevel_width_ = width, toplevel_height_ = height; }
  void Frame_Done();
  std::function<void()> on_closed;  // the compositor took the surface away, or asked it to close

 private:
  void Make_Role();
  bool Place();
  std::unique_ptr<Shm_Buffer> Make_Buffer();
  Shm_Buffer* Drawing_Buffer();
  void Do_Moves();
  void Copy_From_Source(Shm_Buffer& buffer, const Rect& area);
  void Commit(Shm_Buffer& buffer);
  bool Cover_In_Black();

  Connection& connection_;
  Output& output_;
  int width_, height_;  // the output's device pixels
  const Surface* source_ = nullptr;
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  xdg_surface* xdg_surface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  wl_callback* frame_ = nullptr;
  Buffer_Ring<Shm_Buffer> ring_;
  std::unique_ptr<Shm_Buffer> black_;  // one pixel over the whole output
  Pending_Frame pending_;  // drawn since the last commit
  uint64_t frame_done_ns_ = 0;
  bool waiting_ = false;  // for a release, to draw now
  bool configured_ = false, mapped_ = false;
  int logical_width_ = 0, logical_height_ = 0;
  int toplevel_width_ = 0, toplevel_height_ = 0;
};

}  // namespace platform::wayland_display
