// Decoding through Windows' imaging component, shared by the picture loader and the
// pointer images: a file's bytes in, the first frame's pixels out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::win32_images {

// The first frame as 32-bit pixels, blue in the low byte and alpha in the high one (not
// premultiplied), rows from the top. False for what the imaging component cannot read or
// for a frame beyond the picture limits.
bool Decode_Bgra(const unsigned char* bytes, size_t size, int& width, int& height,
                 std::vector<uint32_t>& pixels);

}  // namespace platform::win32_images
