// The screen read through a DIB section of our own, layered windows with it (CAPTUREBLT),
// and its pixels copied into the surface without the byte the system leaves undefined.
#include "capture.h"
#include "platform/win32/pictures/decode.h"
#include <windows.h>

namespace platform::win32_display {

void Capture_Desktop(Surface& screen, int x, int y) {
  ::HDC screen_dc = ::GetDC(nullptr);
  ::HDC memory = CreateCompatibleDC(screen_dc);
  BITMAPINFO info = win32_pictures::Top_Down_Pixels(screen.Width(), screen.Height());
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, screen.Width(), screen.Height(), screen_dc, x, y, SRCCOPY | CAPTUREBLT);
    GdiFlush();
    const auto* in = static_cast<const Pixel*>(bits);
    Pixel* out = screen.Data();
    for (size_t i = 0; i < size_t(screen.Width()) * size_t(screen.Height()); ++i) out[i] = in[i] & 0xFFFFFF;
    SelectObject(memory, previous);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ::ReleaseDC(nullptr, screen_dc);
}

}  // namespace platform::win32_display
