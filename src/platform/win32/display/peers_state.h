// What the native controls' files share: the peers' state, the child windows and forms it
// keeps, and where a form's client area sits in its window. Only this folder includes it.
#pragma once
#ifndef UNICODE
#define UNICODE
#endif
// The layer's headers come first: they name some of the same things Windows' macros do.
#include "peers.h"
#include "fonts.h"
#include "platform/common/scaled_view.h"
#include <windows.h>
#include <cstdint>
#include <map>
#include <vector>

namespace platform::win32_display {

// The window class of the labels the program draws itself.
inline constexpr wchar_t Label_Class[] = L"Vortan_Label";

// The form's client area within its window's client area: the whole form, frame included,
// when the layer draws the frame; the form's client area itself under a native caption.
POINT Client_Origin(const Form& form, ::HWND window);

struct Win32_Peers::State {
  struct Peer {
    ::HWND window = nullptr;
    HBRUSH brush = nullptr;  // a list box's background
    std::vector<uint32_t> painted_under;  // a label's background as last painted
  };

  explicit State(Input_Queue& input) : input(input) {}
  ~State();

  Input_Queue& input;
  Font_Cache fonts;
  std::map<Control*, Peer> peers;
  std::map<const Form*, ::HWND> windows;
  std::map<const Form*, int> dpis;  // the forms shown at another scale than the layout's
  std::map<const Form*, HCURSOR> cursors;
  bool wait_pointer = false;

  Control* Control_Of(::HWND window);
  Display_Scale Scale_Of(const Form& form) const;
  HFONT Font_Of(const Font& font, int dpi) { return HFONT(fonts.Handle(font, dpi)); }

  // Labels (labels.cpp): the program draws their text over the layer's composition.
  std::vector<uint32_t> Pixels_Under(const Form& form, ::HWND parent, const RECT& place);
  void Draw_Caption(::HDC dc, Label& label, int width, int height);
  void Paint_Label(::HWND window, Label& label);
  void Refresh_Labels();
  static LRESULT CALLBACK Label_Procedure(::HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static void Register_Label_Class();

  // The child windows (child_windows.cpp), kept in step with the layer's state.
  void Make_Peer(Control& control, ::HWND parent);
  RECT Place_Of(Control& control, ::HWND parent);
  void Sync(Control& control, Peer& peer, int what);
  void Sync_List(List_Box& list, Peer& peer, int what);
  void Sync_Combo(Combo_Box& combo, ::HWND window, int what);

  // What the user does in them (user_changes.cpp), queued for the program's pump.
  bool Command(::HWND from, WORD code);
  bool Scroll(::HWND from, WORD code);

  // The pointers (pointers.cpp).
  HCURSOR Custom_Cursor(const Form& form);
  HCURSOR Pointer_For(::HWND form_window, ::HWND under, WORD hit);
};

}  // namespace platform::win32_display
