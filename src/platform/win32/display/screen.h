// Drawing on screen: the areas of a form's surface put into its window, scaled where a dialog
// shows at another resolution than its layout's. Windows' headers stay in the .cpp.
#pragma once
#include <vector>
#include "platform/surface.h"

namespace platform::win32_display {

struct Native_Window;

class Win32_Screen {
 public:
  Win32_Screen();
  // The areas (the layer's screen coordinates) of the window's form, drawn now.
  void Present(Native_Window& window, const std::vector<Rect>& areas);
  // What the system asks a window to paint again.
  void Paint(Native_Window& window);

 private:
  bool On_Screen(const Native_Window& window) const;
  void Present_On_Screen(Native_Window& window, const std::vector<Rect>& areas);
  // Wine draws nothing into a child of another program's window.
  bool draws_only_own_windows_ = false;
};

}  // namespace platform::win32_display
