// The settings dialog's skin, option and check marks, window icon and hand cursor,
// decoded from the PNG files the build embeds.
#pragma once
#include "platform/surface.h"
#include "embedded.h"

namespace vortan {

platform::Picture Texture_Strip();            // 555 x 20; tiles downwards without a seam
platform::Picture Header_Plate();             // 95 x 22; stretches sideways
platform::Picture Button_Face(bool pressed);  // 95 x 22; stretches sideways
platform::Picture Option_Mark(bool chosen);   // 13 x 13
platform::Picture Check_Mark(bool checked);   // 12 x 12
platform::Picture Window_Icon();              // 32 x 32
platform::Picture Hand_Cursor();              // 32 x 32; its transparent parts come out black

struct Cursor_Hotspot {
  int x, y;
};
constexpr Cursor_Hotspot Hand_Cursor_Hotspot{7, 0};  // the top of the index fingertip

// A picture stays without alpha, so the display backend builds the real cursor from the
// PNG itself.
using Png_Bytes = resources::Embedded;
Png_Bytes Hand_Cursor_Png();

}  // namespace vortan
