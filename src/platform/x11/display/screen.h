// The saver's window drawn by the X server itself: block copies within the window, changed
// areas put from memory (shared with the server when it can, converted to the window's
// pixels when they differ from ours), the desktop read back.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/surface.h"

union _XEvent;

namespace platform::x11_display {

class X11_Screen {
 public:
  explicit X11_Screen(void* display);  // a Display* of our own; null: nothing works
  ~X11_Screen();
  X11_Screen(const X11_Screen&) = delete;
  X11_Screen& operator=(const X11_Screen&) = delete;

  // The display's default visual is one whose pixels ours convert to (TrueColor of depth
  // 15, 16, 24, 30 or 32); otherwise `problem` says so.
  bool Usable(std::string* problem = nullptr) const;
  // Memory for a surface of this size that the server reads without a copy (MIT-SHM on a
  // local display, where the window takes our pixels as they are: 32 bits, 0x00RRGGBB, this
  // byte order); null where there is none. One such surface at a time.
  Pixel* Shared_Memory(int width, int height);

  // The area of the surface, drawn in the window with its top-left corner at (x, y).
  void Put(unsigned long window, const Surface& surface, const Rect& area, int x, int y);
  void Copy(unsigned long window, const Rect& from, int to_x, int to_y);
  // Sends what was drawn; Wait_Read returns once the server has read every area put.
  void Flush();
  void Wait_Read();
  // What the drawable shows at (x, y) onward, into the top-left of the surface.
  bool Read(unsigned long drawable, int x, int y, Surface& into);

  // The window we draw in (ours or another program's) from now on: its exposes, size changes
  // and end are watched, selected before it is looked at so that no end goes unseen. Empty
  // when it can be drawn in; else what is wrong (gone, input only, a visual we cannot draw).
  std::string Watch(unsigned long window);
  struct Events {
    bool exposed = false, resized = false, gone = false;
  };
  Events Take_Events(int width, int height);  // the size we draw at

 private:
  struct Shared;
  // How the pixels of a window's visual are laid out.
  struct Layout {
    int depth = 0, bits_per_pixel = 0;
    unsigned long red_mask = 0, green_mask = 0, blue_mask = 0;
    int visual_class = -1;
    bool Convertible() const;
    bool Ours() const;  // 32 bits, 0x00RRGGBB
  };
  Layout Layout_Of(void* visual, int depth) const;
  void Use_Layout(const Layout& layout);
  std::string Layout_Problem(const Layout& layout) const;
  void Put_Converted(unsigned long window, const Surface& surface, const Rect& r, int x, int y);
  void Note(const ::_XEvent& event);
  bool Scratch_For(unsigned long window, int width, int height);
  unsigned long watched_ = 0;
  bool exposed_ = false, gone_ = false;
  Rect size_;
  void* display_;
  Layout default_layout_, layout_;  // the display's default visual's; the watched window's
  bool ours_in_order_ = false;      // the server takes our pixels' bytes as they lie in memory
  std::vector<uint32_t> channel_[3];  // 0-255 to the window's red, green and blue bits
  std::vector<char> converted_;       // an area in the window's pixels, on its way
  void* gc_ = nullptr;  // GC, for the watched window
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

}  // namespace platform::x11_display
