// A form's native window as the backend's files share it: the window, the host pane it may
// live in, its scale, and where the form's surface lies in it. Only this folder includes it.
#pragma once
#ifndef UNICODE
#define UNICODE
#endif
// The layer's headers come first: they name some of the same things Windows' macros do.
#include "platform/common/scaled_view.h"
#include "platform/forms.h"
#include <windows.h>

namespace platform::win32_display {

class Win32_Backend;

// The timer that looks, while embedded, whether the host pane is still there.
inline constexpr UINT_PTR Host_Watch_Timer = 1;

struct Native_Window {
  Win32_Backend* backend = nullptr;
  Form* form = nullptr;
  ::HWND hwnd = nullptr;
  ::HWND host = nullptr;  // the foreign window it lives in, once embedded
  bool full_screen = false;
  int screen_x = 0, screen_y = 0;  // where the layer's screen origin lies on the desktop
  bool destroying = false;  // our own DestroyWindow, not the host's
  // A dialog is laid out at 96 dpi and shown at its monitor's; the saver keeps device pixels.
  Display_Scale scale;
  int Origin_X() const {
    return form->Embedded() ? 0 : form->Screen_Area().left + form->Client_Left();
  }
  int Origin_Y() const {
    return form->Embedded() ? 0 : form->Screen_Area().top + form->Client_Top();
  }
};

}  // namespace platform::win32_display
