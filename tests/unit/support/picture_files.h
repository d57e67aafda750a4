// Test pictures written by the tests themselves: bitmaps, GIFs and metafiles byte by byte,
// JPEG and PNG through gdk-pixbuf, in a scratch folder that goes away with the test.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "platform/pictures.h"
#include "temp_folder.h"
#include "platform/surface.h"

namespace vortan::testing {

using Bytes = std::vector<unsigned char>;
using platform::Pixel;
using Pattern = std::function<Pixel(int x, int y)>;

// A colour for every pixel of a picture up to 4096 x 4096, so a position can be read back.
inline Pixel Position_Colour(int x, int y) { return Pixel(x & 0xFFF) << 12 | Pixel(y & 0xFFF); }

// The source column or row under the centre of destination pixel `offset` of a stretch.
inline int Under_Centre(int offset, int source_length, int length) {
  return int(std::floor((offset + 0.5) * source_length / length));
}

inline void Put_16(Bytes& out, int value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}
inline void Put_32(Bytes& out, uint32_t value) {
  Put_16(out, int(value & 0xFFFF));
  Put_16(out, int(value >> 16));
}

// 24-bit Windows bitmap, rows bottom-up.
inline Bytes Bmp_File(int width, int height, const Pattern& pixel) {
  int stride = (width * 3 + 3) & ~3;
  Bytes out{'B', 'M'};
  Put_32(out, uint32_t(54 + stride * height));
  Put_32(out, 0);
  Put_32(out, 54);
  Put_32(out, 40);
  Put_32(out, uint32_t(width));
  Put_32(out, uint32_t(height));
  Put_16(out, 1);
  Put_16(out, 24);
  for (int i = 0; i < 6; ++i) Put_32(out, 0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      Pixel p = pixel(x, y);
      out.insert(out.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16)});
    }
    out.resize(out.size() + size_t(stride - width * 3));
  }
  return out;
}

// One GIF frame: its place on the logical screen and its colour indices.
struct Gif_Frame {
  int left = 0, top = 0, width = 0, height = 0;
  std::function<uint8_t(int x, int y)> index;
};

// A GIF89a with a 256-colour table; the LZW stream is all literals with a clear code
// often enough that codes stay 9 bits wide.
inline Bytes Gif_File(int screen_width, int screen_height, const std::vector<Pixel>& palette,
                      const std::vector<Gif_Frame>& frames) {
  Bytes out{'G', 'I', 'F', '8', '9', 'a'};
  Put_16(out, screen_width);
  Put_16(out, screen_height);
  out.insert(out.end(), {0xF7, 0, 0});
  for (int i = 0; i < 256; ++i) {
    Pixel p = i < int(palette.size()) ? palette[size_t(i)] : 0;
    out.insert(out.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
  }
  for (const Gif_Frame& frame : frames) {
    out.insert(out.end(), {0x21, 0xF9, 4, 0x04, 10, 0, 0, 0});  // 1/10 s, keep the frame
    out.push_back(0x2C);
    Put_16(out, frame.left);
    Put_16(out, frame.top);
    Put_16(out, frame.width);
    Put_16(out, frame.height);
    out.push_back(0);
    out.push_back(8);
    Bytes codes;
    uint32_t bits = 0;
    int count = 0;
    auto emit = [&](int code) {
      bits |= uint32_t(code) << count;
      for (count += 9; count >= 8; count -= 8, bits >>= 8) codes.push_back(uint8_t(bits));
    };
    int since_clear = 0;
    emit(256);
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        if (since_clear == 250) emit(256), since_clear = 0;
        emit(frame.index(x, y));
        ++since_clear;
      }
    emit(257);
    if (count > 0) codes.push_back(uint8_t(bits));
    for (size_t at = 0; at < codes.size(); at += 255) {
      size_t n = std::min<size_t>(255, codes.size() - at);
      out.push_back(uint8_t(n));
      out.insert(out.end(), codes.begin() + long(at), codes.begin() + long(at + n));
    }
    out.push_back(0);
  }
  out.push_back(0x3B);
  return out;
}

// The largest error of a colour in a JPEG made by Pixbuf_File: Linux writes at quality 92,
// the imaging component of Windows (Wine's at least) at its own 75 whatever it is asked.
#ifdef _WIN32
constexpr int Jpeg_Fixture_Error = 40;
#else
constexpr int Jpeg_Fixture_Error = 24;
#endif

// JPEG or PNG through the layer's picture writer.
inline Bytes Pixbuf_File(int width, int height, const Pattern& pixel, const char* type) {
  platform::Surface surface(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) surface.Row(y)[x] = pixel(x, y);
  std::string path = (std::filesystem::temp_directory_path() /
                      ("vortan-fixture-" + std::to_string(getpid()) + "." + type)).string();
  Bytes out;
  if (platform::Save_Picture(surface, {}, platform::From_Utf8(path), type)) {
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove(path);
  return out;
}

// A placeable Windows metafile: frame and units per inch in its header, then records.
struct Metafile {
  int left = 0, top = 0, right = 1440, bottom = 720, inch = 1440;
  Bytes records;

  void Record(int function, std::vector<int> params) {
    Put_32(records, uint32_t(3 + params.size()));
    Put_16(records, function);
    for (int p : params) Put_16(records, p);
  }
  void Window(int x, int y, int width, int height) {
    Record(0x020B, {y, x});
    Record(0x020C, {height, width});
  }
  // A filled rectangle without outline, in logical units; colour as 0x00RRGGBB.
  void Box(int x0, int y0, int x1, int y1, Pixel colour, int slot) {
    uint32_t colour_ref = (colour >> 16 & 0xFF) | (colour & 0xFF00) | (colour & 0xFF) << 16;
    Record(0x02FC, {0, int(colour_ref & 0xFFFF), int(colour_ref >> 16), 0});  // solid brush
    Record(0x012D, {slot});
    Record(0x02FA, {5, 0, 0, 0, 0});  // null pen
    Record(0x012D, {slot + 1});
    Record(0x041B, {y1, x1, y0, x0});
  }
  Bytes File() const {
    Bytes out;
    Put_32(out, 0x9AC6CDD7);
    for (int v : {0, left, top, right, bottom, inch}) Put_16(out, v);
    Put_32(out, 0);
    int sum = 0;
    for (size_t i = 0; i < out.size(); i += 2) sum ^= out[i] | out[i + 1] << 8;
    Put_16(out, sum);
    size_t header = out.size();
    Put_16(out, 1);
    Put_16(out, 9);
    Put_16(out, 0x0300);
    Put_32(out, 0);
    Put_16(out, 64);  // object slots
    Put_32(out, 64);
    Put_16(out, 0);
    out.insert(out.end(), records.begin(), records.end());
    Put_32(out, 3);
    Put_16(out, 0);  // end of file
    uint32_t words = uint32_t(out.size() - header) / 2;
    for (int i = 0; i < 4; ++i) out[header + 6 + size_t(i)] = uint8_t(words >> (8 * i));
    return out;
  }
};


}  // namespace vortan::testing
