// The block copy under every pixel move: between two buffers, or within one where the two
// blocks may overlap (the storm drags the picture a few pixels at a time).
#pragma once
#include <cstddef>
#include "platform/surface.h"

namespace platform {

// Copies `height` rows of `width` pixels from the block whose top-left pixel is `from` to the
// one whose top-left pixel is `to`; each buffer's rows lie its stride (in bytes) apart.
// Overlapping blocks come out as if the source had been read whole first.
void Move_Rows(Pixel* to, size_t to_stride, const Pixel* from, size_t from_stride, int width, int height);

}  // namespace platform
