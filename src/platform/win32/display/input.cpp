// The messages that carry input, read in the layout's pixels of the window's form. A press
// captures the mouse, so the release reaches the same window.
#include "input.h"
#include "keys.h"

namespace platform::win32_display {

std::optional<LRESULT> Queue_Input(Input_Queue& input, Native_Window& window, UINT message, WPARAM wparam,
                                   LPARAM lparam) {
  ::HWND hwnd = window.hwnd;
  Form* form = window.form;
  int x = window.scale.To_Layout(short(LOWORD(lparam))), y = window.scale.To_Layout(short(HIWORD(lparam)));
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      input.Queue({form, Input_Event::Key_Down, int(wparam & 0xFFFF), Shift_State(), 0, 0});
      // Alt+F4 and the system menu are the dialog's own; the saver takes every key.
      if (message == WM_SYSKEYDOWN && form->Dialog_Frame()) return std::nullopt;
      return 0;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      SetCapture(hwnd);
      input.Queue({form, Input_Event::Mouse_Down, Button_Of(message), Shift_State(), x, y});
      return 0;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
      if (!(wparam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) ReleaseCapture();
      input.Queue({form, Input_Event::Mouse_Up, Button_Of(message), Shift_State(), x, y});
      return 0;
    case WM_MOUSEMOVE:
      input.Queue({form, Input_Event::Mouse_Move, Buttons_Of(wparam), Shift_State(), x, y});
      return 0;
    case WM_CLOSE:
      // A close asks the form, which unloads in the next pump.
      input.Queue({form, Input_Event::Close, 0, 0, 0, 0});
      return 0;
    case WM_TIMER:
      if (wparam == Host_Watch_Timer && window.host && !IsWindow(window.host)) {
        KillTimer(hwnd, Host_Watch_Timer);
        window.host = nullptr;
        input.Queue({form, Input_Event::Host_Gone, 0, 0, 0, 0});
      }
      return 0;
    case WM_DESTROY:
      // Destroyed with its host pane rather than by the program.
      if (!window.destroying) input.Queue({form, Input_Event::Host_Gone, 0, 0, 0, 0});
      return 0;
  }
  return std::nullopt;
}

void Dispatch_Messages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Wait_For_Messages(DWORD timeout_ms) {
  MsgWaitForMultipleObjectsEx(0, nullptr, timeout_ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

}  // namespace platform::win32_display
