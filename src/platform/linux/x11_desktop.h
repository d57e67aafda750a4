// Xlib on a connection of our own: the desktop capture and the lookups of other programs'
// windows, which Qt does not offer.
#pragma once
#include <cstdint>
#include <string>
#include "../surface.h"

namespace platform::linux_backend {

class X11_Desktop {
 public:
  X11_Desktop();   // without a display every call answers "nothing there"
  ~X11_Desktop();
  X11_Desktop(const X11_Desktop&) = delete;
  X11_Desktop& operator=(const X11_Desktop&) = delete;

  bool Connected() const { return display_ != nullptr; }
  void Capture_Root(Surface& screen);
  // A viewable window whose WM_NAME or _NET_WM_NAME is the title (UTF-8); 0 when none.
  unsigned long Find_Viewable(const std::string& title_utf8);
  bool Window_Rect(unsigned long window, Rect& rect);
  bool Window_Exists(unsigned long window);

 private:
  bool Has_Title(unsigned long window, const std::string& title_utf8);
  unsigned long Search(unsigned long window, const std::string& title_utf8, int depth);
  void* display_ = nullptr;  // Display*, kept opaque to callers
};

}  // namespace platform::linux_backend
