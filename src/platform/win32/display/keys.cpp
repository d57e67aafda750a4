// The key map of the Windows backend's windows.
#include "keys.h"
#include "platform/forms.h"
// Windows' headers after the layer's: their macros would otherwise rename its constants.
#include <windows.h>

namespace platform::win32_display {

int Shift_State() {
  return (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
         (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

int Buttons_Of(uintptr_t flags) {
  return (flags & MK_LBUTTON ? Left_Button : 0) | (flags & MK_RBUTTON ? Right_Button : 0) |
         (flags & MK_MBUTTON ? Middle_Button : 0);
}

int Button_Of(unsigned message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: return Left_Button;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: return Right_Button;
    default: return Middle_Button;
  }
}

}  // namespace platform::win32_display
