// Pixel rows from the server's images: the common 32-bit layout copied directly, any other
// TrueColor layout taken apart by its masks.
#include "pixels.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdint>

namespace platform::x11_display {
namespace {

int Mask_Shift(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++shift;
  return shift;
}

}  // namespace

void Convert_Row(XImage* image, int y, int width, Pixel* out) {
  if (image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
      image->blue_mask == 0xFF) {
    const auto* in = reinterpret_cast<const uint32_t*>(image->data + size_t(y) * size_t(image->bytes_per_line));
    for (int x = 0; x < width; ++x) out[x] = in[x] & 0xFFFFFF;
    return;
  }
  int rs = Mask_Shift(image->red_mask), gs = Mask_Shift(image->green_mask), bs = Mask_Shift(image->blue_mask);
  for (int x = 0; x < width; ++x) {
    unsigned long p = XGetPixel(image, x, y);
    auto channel = [&](unsigned long mask, int shift) {
      unsigned long max = mask >> shift;
      return max ? Pixel(((p & mask) >> shift) * 255 / max) : 0;
    };
    out[x] = channel(image->red_mask, rs) << 16 | channel(image->green_mask, gs) << 8 |
             channel(image->blue_mask, bs);
  }
}

}  // namespace platform::x11_display
