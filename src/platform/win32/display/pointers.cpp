// The pointers over the forms and their controls: the form's own image where the layout
// asks for it, the hourglass while the program is busy, else the system's.
#include "peers_state.h"
#include <cstring>
#include "platform/win32/pictures/decode.h"

namespace platform::win32_display {
namespace {

// An icon-format pointer from an image file with transparency, at its own size.
HCURSOR Cursor_From_Image(const std::vector<unsigned char>& file, int hot_x, int hot_y) {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  if (file.empty() || !win32_pictures::Decode_Bgra(file.data(), file.size(), width, height, pixels))
    return nullptr;
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = width;
  header.bV5Height = -height;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000, header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF, header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  ::HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                    &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!colour) return nullptr;
  std::memcpy(bits, pixels.data(), pixels.size() * sizeof(uint32_t));
  // The alpha channel shapes the pointer; the mask beside it only has to be there.
  std::vector<uint16_t> mask_bits(size_t((width + 15) / 16) * size_t(height), 0);
  HBITMAP mask = CreateBitmap(width, height, 1, 1, mask_bits.data());
  ICONINFO info{FALSE, DWORD(hot_x), DWORD(hot_y), mask, colour};
  HCURSOR cursor = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(colour);
  return cursor;
}

}  // namespace

HCURSOR Win32_Peers::State::Custom_Cursor(const Form& form) {
  auto found = cursors.find(&form);
  if (found != cursors.end()) return found->second ? found->second : LoadCursorW(nullptr, IDC_HAND);
  HCURSOR made = Cursor_From_Image(form.Mouse_Icon(), form.Mouse_Icon_Hot_X(), form.Mouse_Icon_Hot_Y());
  cursors[&form] = made;
  return made ? made : LoadCursorW(nullptr, IDC_HAND);
}

HCURSOR Win32_Peers::State::Pointer_For(::HWND form_window, ::HWND under, WORD hit) {
  if (wait_pointer) return LoadCursorW(nullptr, IDC_WAIT);
  if (under != form_window) {
    Control* control = Control_Of(under);
    if (control && control->Mouse_Pointer() == Pointer_Custom) return Custom_Cursor(control->Owner());
    return nullptr;  // the control's own pointer
  }
  if (hit != HTCLIENT) return nullptr;
  for (auto& [form, window] : windows) {
    if (window != form_window) continue;
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(window, &at);
    POINT origin = Client_Origin(*form, window);
    Display_Scale scale = Scale_Of(*form);
    int pointer = const_cast<Form*>(form)->Pointer_At(scale.To_Layout(at.x - origin.x), scale.To_Layout(at.y - origin.y));
    return pointer == Pointer_Custom ? Custom_Cursor(*form) : LoadCursorW(nullptr, IDC_ARROW);
  }
  return nullptr;
}

}  // namespace platform::win32_display
