// The pixel block copy the surfaces and the display buffers share.
#include "row_moves.h"
#include <cstring>
#include <functional>

namespace platform {

// Rows run against the direction of the move, and memmove handles each row, so an
// overlapping copy reads every pixel before it is overwritten: a target that starts after
// its source is copied from its last row up.
void Move_Rows(Pixel* to, size_t to_stride, const Pixel* from, size_t from_stride, int width, int height) {
  if (width <= 0 || height <= 0) return;
  auto* to_bytes = reinterpret_cast<unsigned char*>(to);
  auto* from_bytes = reinterpret_cast<const unsigned char*>(from);
  bool upwards = std::less<const void*>()(from, to);
  size_t bytes = size_t(width) * sizeof(Pixel);
  for (int k = 0; k < height; ++k) {
    size_t row = size_t(upwards ? height - 1 - k : k);
    std::memmove(to_bytes + row * to_stride, from_bytes + row * from_stride, bytes);
  }
}

}  // namespace platform
