// The size of a shared-memory picture as the compositor is told it: the pool's bytes, the
// stride and both sides go in signed 32-bit fields. No Wayland type here.
#pragma once
#include <cstdint>

namespace platform::wayland_display {

constexpr int64_t Bytes_Per_Pixel = 4;  // XRGB8888 and ARGB8888

// The bytes of a picture of `height` rows of `stride` bytes (0: `width` pixels' worth), or 0
// when a side is not positive, a row would not hold `width` pixels, or the pool's size would
// not fit its field.
inline int32_t Pool_Bytes(int width, int height, int stride = 0) {
  if (width <= 0 || height <= 0 || stride < 0) return 0;
  int64_t row = stride > 0 ? stride : int64_t(width) * Bytes_Per_Pixel;
  int64_t bytes = row * height;
  if (row < int64_t(width) * Bytes_Per_Pixel || bytes > INT32_MAX) return 0;
  return int32_t(bytes);
}

}  // namespace platform::wayland_display
