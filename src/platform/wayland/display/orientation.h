// How an output's own buffer (a screen copy) lies under the picture the output shows: turned
// and mirrored as the output is, maybe stored bottom row first. No Wayland type here.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/surface.h"

namespace platform::wayland_display {

// The output's transforms, numbered as the compositor names them (wl_output.transform).
enum Output_Turn {
  Turn_Normal = 0, Turn_90, Turn_180, Turn_270, Turn_Flipped, Turn_Flipped_90, Turn_Flipped_180, Turn_Flipped_270
};

struct Buffer_Layout {
  int turn = Turn_Normal;  // an Output_Turn; other values count as normal
  bool bottom_up = false;  // the last row in memory is the top one
  int width = 0, height = 0;  // the buffer's, in its own pixels
  int stride = 0;             // bytes from one row in memory to the next
};

// The picture's size as the output shows it: the buffer's, swapped by a quarter turn.
int Shown_Width(const Buffer_Layout& layout);
int Shown_Height(const Buffer_Layout& layout);
// Where the pixel the output shows at (x, y) lies in the buffer's memory, in bytes.
size_t Byte_Offset(const Buffer_Layout& layout, int x, int y);
// The buffer's 32-bit pixels as the output shows them into the top-left of `into` (what fits),
// without their alpha byte.
void Show_Into(const Buffer_Layout& layout, const uint8_t* bytes, Surface& into);

}  // namespace platform::wayland_display
