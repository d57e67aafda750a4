// Decoding through Windows' imaging component (in pictures.cpp, beside the loader that uses it
// most), shared by the picture loader and the pointer images: a file's bytes in, the first
// frame's pixels out. And how GDI is told about pixels laid out as the layer's surfaces hold them.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::win32_pictures {

// 32-bit pixels, blue in the low byte, `width` to a row and rows from the top.
inline BITMAPINFO Top_Down_Pixels(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// The first frame as 32-bit pixels, blue in the low byte and alpha in the high one (not
// premultiplied), rows from the top. False for what the imaging component cannot read or
// for a frame beyond the picture limits.
bool Decode_Bgra(const unsigned char* bytes, size_t size, int& width, int& height,
                 std::vector<uint32_t>& pixels);  // pictures.cpp

}  // namespace platform::win32_pictures
