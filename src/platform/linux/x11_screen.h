// The saver's window drawn by the X server itself: block copies within the window, changed
// areas put from memory (shared with the server when it can), the desktop read back.
#pragma once
#include <cstdint>
#include <memory>
#include "../surface.h"

union _XEvent;

namespace platform::linux_backend {

class X11_Screen {
 public:
  explicit X11_Screen(void* display);  // a Display* of our own; null: nothing works
  ~X11_Screen();
  X11_Screen(const X11_Screen&) = delete;
  X11_Screen& operator=(const X11_Screen&) = delete;

  // The server takes our pixels as they are: 32 bits, 0x00RRGGBB, this byte order.
  bool Usable() const { return usable_; }
  // Memory for a surface of this size that the server reads without a copy (MIT-SHM on a
  // local display); null where there is none. One such surface at a time.
  Pixel* Shared_Memory(int width, int height);

  // The area of the surface, drawn in the window with its top-left corner at (x, y).
  void Put(unsigned long window, const Surface& surface, const Rect& area, int x, int y);
  void Copy(unsigned long window, const Rect& from, int to_x, int to_y);
  // Sends what was drawn; Wait_Read returns once the server has read every area put.
  void Flush();
  void Wait_Read();
  // What the drawable shows at (x, y) onward, into the top-left of the surface.
  bool Read(unsigned long drawable, int x, int y, Surface& into);

  // Exposes, size changes and the end of the window we draw in (ours or another program's).
  void Watch(unsigned long window);
  struct Events {
    bool exposed = false, resized = false, gone = false;
  };
  Events Take_Events(int width, int height);  // the size we draw at

 private:
  struct Shared;
  void Note(const ::_XEvent& event);
  bool Scratch_For(unsigned long window, int width, int height);
  unsigned long watched_ = 0;
  bool exposed_ = false, gone_ = false;
  Rect size_;
  void* display_;
  bool usable_ = false;
  void* gc_ = nullptr;  // GC
  void* xcb_ = nullptr;  // the connection's xcb side, for the copies
  unsigned long gc_id_ = 0;
  bool xlib_queued_ = false;  // requests in Xlib's own queue, not yet handed to xcb
  std::unique_ptr<Shared> shared_;
  bool shared_memory_ = false;  // MIT-SHM
  int puts_in_flight_ = 0;
  unsigned long scratch_ = 0;  // a pixmap for copies the server would do slowly
  int scratch_width_ = 0, scratch_height_ = 0;
  unsigned long scratch_window_ = 0;
  bool scratch_depth_ok_ = false;
};

}  // namespace platform::linux_backend
