// A form's window drawn from the layer's surface with SetDIBitsToDevice: at one to one the
// surface's rows go as they are, at another scale the pixels scaled for the window; where
// Wine keeps us out of a host's window, onto the screen, clipped to where the window shows.
#include "screen.h"
#include "native_window.h"
#include "platform/win32/pictures/decode.h"

namespace platform::win32_display {
namespace {

// Copies an area of a surface onto a device context: rows from the area's top, one call.
void Blit_Surface(::HDC dc, const Surface& surface, Rect area, int to_x, int to_y) {
  Rect clipped = Intersect(area, surface.Bounds());
  if (clipped.Empty()) return;
  to_x += clipped.left - area.left, to_y += clipped.top - area.top;
  BITMAPINFO info = win32_pictures::Top_Down_Pixels(surface.Width(), clipped.Height());
  SetDIBitsToDevice(dc, to_x, to_y, DWORD(clipped.Width()), DWORD(clipped.Height()), clipped.left, 0, 0,
                    UINT(clipped.Height()), surface.Row(clipped.top), &info, DIB_RGB_COLORS);
}

// Pixels made for a rectangle of a window's client area.
void Blit_Pixels(::HDC dc, const std::vector<Pixel>& pixels, const Rect& place) {
  if (place.Empty()) return;
  BITMAPINFO info = win32_pictures::Top_Down_Pixels(place.Width(), place.Height());
  SetDIBitsToDevice(dc, place.left, place.top, DWORD(place.Width()), DWORD(place.Height()), 0, 0, 0,
                    UINT(place.Height()), pixels.data(), &info, DIB_RGB_COLORS);
}

}  // namespace

Win32_Screen::Win32_Screen()
    : draws_only_own_windows_(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr) {}

bool Win32_Screen::On_Screen(const Native_Window& window) const {
  return window.host && draws_only_own_windows_;
}

void Win32_Screen::Present(Native_Window& window, const std::vector<Rect>& areas) {
  if (!IsWindowVisible(window.hwnd)) return;
  if (On_Screen(window)) {
    Present_On_Screen(window, areas);
    return;
  }
  ::HDC dc = ::GetDC(window.hwnd);
  if (!dc) return;
  Form& form = *window.form;
  const Surface& surface = form.Target();
  for (const Rect& area : areas) {
    Rect client{area.left - window.Origin_X(), area.top - window.Origin_Y(), area.right - window.Origin_X(),
                area.bottom - window.Origin_Y()};
    if (window.scale.dpi == 96) {
      Blit_Surface(dc, surface, area, client.left, client.top);
    } else {
      Rect device = window.scale.To_Device(client);
      Blit_Pixels(dc, Scaled_Pixels(form, window.scale, device), device);
    }
  }
  ::ReleaseDC(window.hwnd, dc);
}

void Win32_Screen::Present_On_Screen(Native_Window& window, const std::vector<Rect>& areas) {
  ::HDC own = ::GetDC(window.hwnd);
  HRGN visible = CreateRectRgn(0, 0, 0, 0);
  bool clipped = own && GetRandomRgn(own, visible, SYSRGN) == 1;
  if (own) ::ReleaseDC(window.hwnd, own);
  POINT origin{0, 0};
  ClientToScreen(window.hwnd, &origin);
  ::HDC screen = ::GetDC(nullptr);
  if (clipped) SelectClipRgn(screen, visible);
  const Surface& surface = window.form->Target();
  for (const Rect& area : areas)
    Blit_Surface(screen, surface, area, area.left - window.Origin_X() + origin.x, area.top - window.Origin_Y() + origin.y);
  ::ReleaseDC(nullptr, screen);
  DeleteObject(visible);
}

void Win32_Screen::Paint(Native_Window& window) {
  PAINTSTRUCT paint;
  ::HDC dc = BeginPaint(window.hwnd, &paint);
  const RECT& r = paint.rcPaint;
  int x = window.Origin_X(), y = window.Origin_Y();
  Rect area{int(r.left) + x, int(r.top) + y, int(r.right) + x, int(r.bottom) + y};
  bool on_screen = On_Screen(window);
  if (window.scale.dpi != 96) {
    Rect device{int(r.left), int(r.top), int(r.right), int(r.bottom)};
    Blit_Pixels(dc, Scaled_Pixels(*window.form, window.scale, device), device);
  } else if (!on_screen) {
    Blit_Surface(dc, window.form->Target(), area, r.left, r.top);
  }
  EndPaint(window.hwnd, &paint);
  if (on_screen) Present_On_Screen(window, {area});
}

}  // namespace platform::win32_display
