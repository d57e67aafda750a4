// How many pixels to the inch a monitor has, asked in the way the running Windows offers
// (the per-monitor calls from Windows 8.1 and 10, else the system's one figure).
#pragma once
#include <windows.h>

namespace platform::win32_display {

int Dpi_Of_Monitor(HMONITOR monitor);
int Dpi_At(const RECT& place);  // of the monitor that has most of the rectangle
// AdjustWindowRectEx with the frame of that many pixels to the inch.
void Adjust_Window_Rect(RECT& rect, DWORD style, DWORD ex_style, int dpi);

}  // namespace platform::win32_display
