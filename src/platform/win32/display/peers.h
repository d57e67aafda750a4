// The Win32 side of the forms' native controls: a child window of the form's window for
// each text and value control, kept in step with the layer's state, and the pointers over
// them and over the forms. Windows' headers stay out of it.
#pragma once
#include <cstdint>
#include <memory>
#include "platform/common/input_queue.h"
#include "platform/controls.h"
#include "platform/port/backend.h"

namespace platform::win32_display {

class Win32_Peers : public Control_Peers {
 public:
  // The user's changes wait in `input` until the program pumps.
  explicit Win32_Peers(Input_Queue& input);
  ~Win32_Peers() override;
  Win32_Peers(const Win32_Peers&) = delete;
  Win32_Peers& operator=(const Win32_Peers&) = delete;

  // Made with the form's window (its HWND).
  void Create_Peers(Form& form, void* window);
  // The form's window shows its layout pixels at this many to the inch (96: as they are).
  void Set_Dpi(Form& form, int dpi);
  void Forget(Form& form);
  void Control_Changed(Control& control, int what) override;
  bool Measure_Text(const Font& font, Text_View text, int& width, int& height) override;
  void Set_Screen_Pointer(int pointer) override;

  // Messages of a form window that belong to its controls (WM_COMMAND, WM_HSCROLL,
  // WM_CTLCOLOR*, WM_SETCURSOR ...): true when handled, with the result to return.
  bool Handle_Message(void* window, unsigned message, uintptr_t wparam, intptr_t lparam,
                      intptr_t& result);
  // After the user's changes are delivered: the layer recomposes under a label without
  // telling it, and a label whose background has changed since it was painted paints again.
  void Refresh_Labels();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::win32_display
