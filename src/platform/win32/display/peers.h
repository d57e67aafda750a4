// The Win32 side of the forms' native controls (child windows of the form's window), the
// pointers, the caption zoom and the system's dialogs. Windows' headers stay in the .cpp.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include "platform/port/backend.h"
#include "platform/controls.h"

namespace platform::win32_display {

class Win32_Controls {
 public:
  explicit Win32_Controls(std::function<void()> wake);
  ~Win32_Controls();
  Win32_Controls(const Win32_Controls&) = delete;
  Win32_Controls& operator=(const Win32_Controls&) = delete;

  // Native child windows: made with the form's window (its HWND), kept in step with the
  // layer's state.
  void Create_Peers(Form& form, void* window);
  // The form's window shows its layout pixels at this many to the inch (96: as they are).
  void Set_Dpi(Form& form, int dpi);
  void Forget(Form& form);
  void Changed(Control& control, int what);
  bool Measure(const Font& font, Text_View text, int& width, int& height);
  // The user's changes wait here until the program pumps.
  void Deliver_Pending();
  bool Has_Pending() const;

  // Messages of a form window that belong to its controls (WM_COMMAND, WM_HSCROLL,
  // WM_CTLCOLOR*, WM_SETCURSOR ...): true when handled, with the result to return.
  bool Handle_Message(void* window, unsigned message, uintptr_t wparam, intptr_t lparam,
                      intptr_t& result);

  // The screen-wide pointer (a Mouse_Pointer_Kind) that overrides every window's own.
  void Set_Screen_Pointer(int pointer);
  void Animate_Caption(const Rect& from, const Rect& to);
  int Message_Box(void* owner, Text_View prompt, Text_View title, int buttons);
  bool Browse_For_Folder(void* owner, Text_View title, Text& path);
  bool Open_File_Name(void* owner, Text_View title,
                      const std::vector<Backend::File_Filter>& filters, Text& path);
  bool Open_Address(Text_View address);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::win32_display
