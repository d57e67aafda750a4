// The output's turn undone: each row of the picture as shown is a straight walk through the
// buffer (along a row of it, or down a column), so one offset and one step serve a whole row.
#include "orientation.h"
#include <algorithm>
#include <cstring>

namespace platform::wayland_display {
namespace {

bool Quarter_Turn(int turn) {
  return turn == Turn_90 || turn == Turn_270 || turn == Turn_Flipped_90 || turn == Turn_Flipped_270;
}

struct Point {
  int x, y;
};

// The buffer holds the picture as the output's device lies: for "90" (the device turned a
// quarter counter-clockwise) the picture's top row runs up its first column. The buffer's
// pixel under (x, y) of the picture (shown size w x h).
Point Buffer_Point(int turn, int w, int h, int x, int y) {
  switch (turn) {
    case Turn_90: return {y, w - 1 - x};
    case Turn_180: return {w - 1 - x, h - 1 - y};
    case Turn_270: return {h - 1 - y, x};
    case Turn_Flipped: return {w - 1 - x, y};
    case Turn_Flipped_90: return {y, x};
    case Turn_Flipped_180: return {x, h - 1 - y};
    case Turn_Flipped_270: return {h - 1 - y, w - 1 - x};
    default: return {x, y};
  }
}

}  // namespace

int Shown_Width(const Buffer_Layout& layout) { return Quarter_Turn(layout.turn) ? layout.height : layout.width; }
int Shown_Height(const Buffer_Layout& layout) { return Quarter_Turn(layout.turn) ? layout.width : layout.height; }

size_t Byte_Offset(const Buffer_Layout& layout, int x, int y) {
  Point at = Buffer_Point(layout.turn, Shown_Width(layout), Shown_Height(layout), x, y);
  int row = layout.bottom_up ? layout.height - 1 - at.y : at.y;
  return size_t(row) * size_t(layout.stride) + size_t(at.x) * sizeof(Pixel);
}

void Show_Into(const Buffer_Layout& layout, const uint8_t* bytes, Surface& into) {
  int width = std::min(Shown_Width(layout), into.Width()), height = std::min(Shown_Height(layout), into.Height());
  if (width <= 0 || height <= 0) return;
  for (int y = 0; y < height; ++y) {
    const uint8_t* start = bytes + Byte_Offset(layout, 0, y);
    ptrdiff_t step = width > 1 ? ptrdiff_t(Byte_Offset(layout, 1, y)) - ptrdiff_t(Byte_Offset(layout, 0, y)) : 0;
    Pixel* to = into.Row(y);
    for (int x = 0; x < width; ++x) {
      Pixel pixel;
      std::memcpy(&pixel, start + ptrdiff_t(x) * step, sizeof pixel);
      to[x] = pixel & 0x00FFFFFF;
    }
  }
}

}  // namespace platform::wayland_display
