// The native labels: child windows that draw their caption over what the layer composed
// under them, and paint again when that changes.
#include "peers_state.h"
#include "platform/win32/system/wide_text.h"
#include "platform/win32/pictures/decode.h"

namespace platform::win32_display {
namespace {

constexpr COLORREF Disabled_Text = RGB(0x90, 0x90, 0x90);

using win32_system::Wide;

// A label's place in its form window's client area.
RECT Place_In_Parent(::HWND window) {
  RECT place;
  GetClientRect(window, &place);
  MapWindowPoints(window, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// The background comes from the layer's composition, so the text sits on whatever the
// layer drew there: the skin, a button face, the label's own colour and border.
void Draw_Background(::HDC dc, const std::vector<uint32_t>& pixels, int width, int height) {
  BITMAPINFO bits = win32_pictures::Top_Down_Pixels(width, height);
  SetDIBitsToDevice(dc, 0, 0, DWORD(width), DWORD(height), 0, 0, 0, UINT(height), pixels.data(),
                    &bits, DIB_RGB_COLORS);
}

}  // namespace

// The form's pixels as its window shows them under a rectangle of the window's client
// area; what lies beyond the screen surface shows the form's back colour.
std::vector<uint32_t> Win32_Peers::State::Pixels_Under(const Form& form, ::HWND parent, const RECT& place) {
  POINT origin = Client_Origin(form, parent);
  Rect area{int(place.left - origin.x), int(place.top - origin.y), int(place.right - origin.x),
            int(place.bottom - origin.y)};
  return Scaled_Pixels(const_cast<Form&>(form), Scale_Of(form), area);
}

void Win32_Peers::State::Draw_Caption(::HDC dc, Label& label, int width, int height) {
  int inset = label.Border_Width(), margin = inset ? inset + 1 : 0;
  RECT text_place{margin, inset, width - margin, height};
  HGDIOBJ old_font = SelectObject(dc, Font_Of(label.Get_Font(), Scale_Of(label.Owner()).dpi));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, label.Enabled() ? COLORREF(label.Fore_Colour()) : Disabled_Text);
  UINT across = label.Alignment() == Align_Right    ? DT_RIGHT
                : label.Alignment() == Align_Centre ? DT_CENTER
                                                    : DT_LEFT;
  std::wstring caption = Wide(label.Caption());
  DrawTextW(dc, caption.c_str(), int(caption.size()), &text_place,
            across | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  SelectObject(dc, old_font);
}

// Drawn off screen and put on in one copy, so the caption never flickers.
void Win32_Peers::State::Paint_Label(::HWND window, Label& label) {
  PAINTSTRUCT paint;
  ::HDC dc = BeginPaint(window, &paint);
  RECT place = Place_In_Parent(window);
  Peer& peer = peers[&label];
  peer.painted_under = Pixels_Under(label.Owner(), GetParent(window), place);
  int width = place.right - place.left, height = place.bottom - place.top;
  if (width > 0 && height > 0) {
    ::HDC memory = CreateCompatibleDC(dc);
    HBITMAP image = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old_image = SelectObject(memory, image);
    Draw_Background(memory, peer.painted_under, width, height);
    Draw_Caption(memory, label, width, height);
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old_image);
    DeleteObject(image);
    DeleteDC(memory);
  }
  EndPaint(window, &paint);
}

// The layer recomposes under a label without telling it; a label whose background has
// changed since it was painted paints again.
void Win32_Peers::State::Refresh_Labels() {
  for (auto& [control, peer] : peers) {
    auto* label = dynamic_cast<Label*>(control);
    if (!label || !IsWindowVisible(peer.window)) continue;
    RECT place = Place_In_Parent(peer.window);
    if (Pixels_Under(label->Owner(), GetParent(peer.window), place) != peer.painted_under)
      InvalidateRect(peer.window, nullptr, FALSE);
  }
}

LRESULT CALLBACK Win32_Peers::State::Label_Procedure(::HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<State*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // the layer's form takes the mouse and finds the label
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      if (state)
        if (Control* control = state->Control_Of(window))
          if (auto* label = dynamic_cast<Label*>(control)) {
            state->Paint_Label(window, *label);
            return 0;
          }
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void Win32_Peers::State::Register_Label_Class() {
  WNDCLASSW kind{};
  kind.lpfnWndProc = Label_Procedure;
  kind.hInstance = GetModuleHandleW(nullptr);
  kind.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  kind.lpszClassName = Label_Class;
  RegisterClassW(&kind);  // fails harmlessly when a second instance registers it again
}

}  // namespace platform::win32_display
