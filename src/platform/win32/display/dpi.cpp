// Monitor resolutions. The newer entry points are looked up at run time, so the program
// still starts on Windows versions without them.
#include "dpi.h"

namespace platform::win32_display {
namespace {

template <class Function>
Function Entry(const wchar_t* library, const char* name) {
  HMODULE module = LoadLibraryW(library);
  return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

int System_Dpi() {
  ::HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

}  // namespace

int Dpi_Of_Monitor(HMONITOR monitor) {
  using Get_Dpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto get_dpi = Entry<Get_Dpi>(L"shcore.dll", "GetDpiForMonitor");
  UINT x = 0, y = 0;
  constexpr int Effective_Dpi = 0;  // what the user's scaling asks for
  if (get_dpi && monitor && SUCCEEDED(get_dpi(monitor, Effective_Dpi, &x, &y)) && x > 0) return int(x);
  return System_Dpi();
}

int Dpi_At(const RECT& place) { return Dpi_Of_Monitor(MonitorFromRect(&place, MONITOR_DEFAULTTOPRIMARY)); }

void Adjust_Window_Rect(RECT& rect, DWORD style, DWORD ex_style, int dpi) {
  using Adjust = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjust = Entry<Adjust>(L"user32.dll", "AdjustWindowRectExForDpi");
  if (!adjust || !adjust(&rect, style, FALSE, ex_style, UINT(dpi))) AdjustWindowRectEx(&rect, style, FALSE, ex_style);
}

}  // namespace platform::win32_display
