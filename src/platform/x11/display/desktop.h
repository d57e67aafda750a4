// Xlib on a connection of our own: the lookups of other programs' windows, which Qt does not
// offer, and the pixmaps they draw in. The desktop's capture reads through it (capture.h).
#pragma once
#include <cstdint>
#include <string>
#include "platform/surface.h"

namespace platform::x11_display {

class X11_Desktop {
 public:
  X11_Desktop();   // without a display every call answers "nothing there"
  ~X11_Desktop();
  X11_Desktop(const X11_Desktop&) = delete;
  X11_Desktop& operator=(const X11_Desktop&) = delete;

  void* Native() const { return display_; }  // the Display*, for drawing on this connection
  // The primary monitor in root pixels: one of the monitors, RandR's primary if it names one.
  Rect Primary_Monitor();
  // A window's size in pixels; false when it is not there.
  bool Window_Size(unsigned long window, int& width, int& height);
  unsigned long Root() const;
  // A new pixmap of this size at the window's depth, black, for another program to draw in; 0 on failure.
  unsigned long Make_Pixmap(unsigned long window, int width, int height);
  void Free_Pixmap(unsigned long pixmap);
  // A viewable window whose WM_NAME or _NET_WM_NAME is the title (UTF-8); 0 when none.
  unsigned long Find_Viewable(const std::string& title_utf8);
  bool Window_Rect(unsigned long window, Rect& rect);
  bool Window_Exists(unsigned long window);

 private:
  bool Has_Title(unsigned long window, const std::string& title_utf8);
  unsigned long Search(unsigned long window, const std::string& title_utf8, int depth);
  void* display_ = nullptr;  // Display*, kept opaque to callers
};

}  // namespace platform::x11_display
