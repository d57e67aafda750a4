// The user-interface service calls of the program: device contexts of the screen and of
// windows, the pointer, window order and repaint, and the window lookups of the preview.
#pragma once
#include <cstdint>
#include "forms.h"
#include "surface.h"
#include "text.h"

namespace platform {

HWND GetDesktopWindow();
HDC GetDC(HWND window);  // 0 or the desktop: the whole screen
int ReleaseDC(HWND window, HDC dc);
int ShowCursor(bool show);  // the display counter; the pointer is hidden while it is below 0
constexpr HWND HWND_TOPMOST = -1;
constexpr unsigned SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOACTIVATE = 0x10;
int SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, unsigned flags);
int InvalidateRect(HWND window, const Rect* area, bool erase);
HWND FindWindowA(const char16_t* class_name, Text_View title);  // class null: any

int GetWindowRect(HWND window, Rect& rect);
constexpr int GWL_STYLE = -16;
constexpr int32_t WS_CHILD = 0x40000000;
int32_t GetWindowLongA(HWND window, int index);
int32_t SetWindowLongA(HWND window, int index, int32_t value);
HWND SetParent(HWND child, HWND parent);
constexpr unsigned GW_OWNER = 4;
HWND GetWindow(HWND window, unsigned command);
constexpr unsigned WM_CLOSE = 16;
int PostMessageA(HWND window, unsigned message, intptr_t wparam, intptr_t lparam);

}  // namespace platform
