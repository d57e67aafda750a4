// Windows programs the Wine tests need beside Vortan.scr:
//   keep                      a hidden window that keeps Wine's desktop process alive
//   desktop                   a window titled "desktop" with a colourful pattern over every monitor
//   foreground                a small window titled "foreground" that takes the activation
//   host <x> <y> <w> <h> <file>  a grey window titled "host_pane"; writes its handle (decimal)
//                             to <file> and destroys itself once <file>.close exists
//   dpi_changed <title> <dpi> tells that window its monitor now has <dpi> pixels to the inch
//                             (with no suggested place: that pointer cannot cross processes)
//   move <title> <x> <y>      moves that window's top left corner to (x, y)
//   crash                     writes through a null pointer, as a program fault would
//   platform <file>           writes the platform id that GetVersionExA reports to <file>
//   client <title> <file>     writes the screen place of that window's client area to <file>
//                             as "x y width height"
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

struct Host {
  std::wstring close_file;
};

void Paint_Pattern(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  // Bands of colour in both directions and a white grid: every move of a block shows.
  for (int y = 0; y < client.bottom; y += 16)
    for (int x = 0; x < client.right; x += 16) {
      COLORREF colour = RGB(x * 255 / (client.right ? client.right : 1), y * 255 / (client.bottom ? client.bottom : 1),
                            ((x / 16 + y / 16) % 2) * 160 + 40);
      HBRUSH brush = CreateSolidBrush(colour);
      RECT cell{x, y, x + 16, y + 16};
      FillRect(dc, &cell, brush);
      DeleteObject(brush);
    }
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(dc, pen);
  for (int x = 0; x < client.right; x += 64) MoveToEx(dc, x, 0, nullptr), LineTo(dc, x, client.bottom);
  for (int y = 0; y < client.bottom; y += 64) MoveToEx(dc, 0, y, nullptr), LineTo(dc, client.right, y);
  SelectObject(dc, old);
  DeleteObject(pen);
  EndPaint(window, &paint);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* host = reinterpret_cast<Host*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT:
      if (!host) {
        Paint_Pattern(window);
        return 0;
      }
      break;
    case WM_TIMER:
      if (host && GetFileAttributesW(host->close_file.c_str()) != INVALID_FILE_ATTRIBUTES) DestroyWindow(window);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND Make_Window(const wchar_t* title, DWORD style, int x, int y, int w, int h, HBRUSH background) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = Procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.hbrBackground = background;
  window_class.lpszClassName = L"Vortan_Test_Helper";
  RegisterClassW(&window_class);
  return CreateWindowExW(0, L"Vortan_Test_Helper", title, style, x, y, w, h, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

int Run_Loop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  std::wstring mode = count > 1 ? args[1] : L"";
  if (mode == L"keep") {
    Make_Window(L"vortan_keeper", WS_POPUP, 0, 0, 1, 1, nullptr);  // never shown
    return Run_Loop();
  }
  if (mode == L"desktop") {
    HWND window = Make_Window(L"desktop", WS_POPUP | WS_VISIBLE, GetSystemMetrics(SM_XVIRTUALSCREEN),
                              GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
                              GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr);
    UpdateWindow(window);
    return Run_Loop();
  }
  if (mode == L"foreground") {
    HWND window = Make_Window(L"foreground", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, CreateSolidBrush(RGB(0, 0, 255)));
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
    return Run_Loop();
  }
  if (mode == L"host" && count == 7) {
    static Host host{std::wstring(args[6]) + L".close"};
    HWND window = Make_Window(L"host_pane", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, _wtoi(args[2]), _wtoi(args[3]), _wtoi(args[4]),
                              _wtoi(args[5]), CreateSolidBrush(RGB(128, 128, 128)));
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&host));
    InvalidateRect(window, nullptr, TRUE);
    SetTimer(window, 1, 100, nullptr);
    FILE* out = _wfopen(args[6], L"w");
    if (!out) return 2;
    std::fprintf(out, "%lld\n", static_cast<long long>(reinterpret_cast<intptr_t>(window)));
    std::fclose(out);
    return Run_Loop();
  }
  if (mode == L"platform" && count == 3) {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    FILE* out = _wfopen(args[2], L"w");
    if (!out || !GetVersionExA(&info)) return 2;
    std::fprintf(out, "%lu\n", info.dwPlatformId);
    std::fclose(out);
    return 0;
  }
  if (mode == L"client" && count == 4) {
    HWND window = FindWindowW(nullptr, args[2]);
    RECT client{};
    POINT origin{0, 0};
    if (!window || !GetClientRect(window, &client) || !ClientToScreen(window, &origin)) return 2;
    FILE* out = _wfopen(args[3], L"w");
    if (!out) return 2;
    std::fprintf(out, "%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
    std::fclose(out);
    return 0;
  }
  if (mode == L"dpi_changed" && count == 4) {
    HWND window = FindWindowW(nullptr, args[2]);
    WORD dpi = WORD(_wtoi(args[3]));
    return window && PostMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), 0) ? 0 : 2;
  }
  if (mode == L"move" && count == 5) {
    HWND window = FindWindowW(nullptr, args[2]);
    return window && SetWindowPos(window, nullptr, _wtoi(args[3]), _wtoi(args[4]), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0 : 2;
  }
  if (mode == L"crash") {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  }
  return 1;
}
