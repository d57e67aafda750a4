// Draw_Bevel, Zoom_Open and Zoom_Close: edges and zooms through the user-interface service.
#include "window_helpers.h"
#include "platform/dialog_services.h"
#include "platform/numbers.h"
#include "platform/window_services.h"
#include "startup/vortan_b.h"

namespace vortan {

using namespace platform;

void Draw_Bevel(Picture_Box& target, int32_t edge) {
  // The scale rectangle: with pixel scale, 0, 0 and the inner size.
  Rect area{CLng(0), CLng(0), CLng(target.Scale_Width()), CLng(target.Scale_Height())};
  DrawEdge(target.hDC(), area, unsigned(edge), BF_RECT);
}

void Zoom_Open(HWND window) {
  Rect from{Vortan_B.Zoom_X, Vortan_B.Zoom_Y, Vortan_B.Zoom_X, Vortan_B.Zoom_Y};
  Rect to;
  GetWindowRect(window, to);
  DrawAnimatedRects(window, IDANI_CAPTION, from, to);
}

void Zoom_Close(HWND window) {
  Rect from;
  GetWindowRect(window, from);
  Rect to{Vortan_B.Zoom_X, Vortan_B.Zoom_Y, Vortan_B.Zoom_X, Vortan_B.Zoom_Y};
  DrawAnimatedRects(window, IDANI_CAPTION, from, to);
}

}  // namespace vortan
