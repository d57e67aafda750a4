// The server's pixels as the layer's: one row of an XImage of any TrueColor format.
#pragma once
#include "platform/surface.h"

typedef struct _XImage XImage;

namespace platform::x11_display {

// Row y of the image, `width` pixels from the left, as 0x00RRGGBB.
void Convert_Row(XImage* image, int y, int width, Pixel* out);

}  // namespace platform::x11_display
