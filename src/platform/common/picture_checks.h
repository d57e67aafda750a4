// Checks made on a picture file's bytes before any decoder sees them: the limits, and
// whether a JPEG or a bitmap is whole (decoders quietly finish a cut-off file in grey or
// with blank rows, where a damaged picture must be a failed load).
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/pictures.h"

namespace platform::picture_checks {

// The largest files worth reading: an uncompressed bitmap of the largest picture, a metafile.
constexpr long long Max_Raster_File_Bytes = Max_Picture_Pixels * 4 + (1 << 20);
constexpr size_t Max_Metafile_Bytes = 64u << 20;

// The screen's pixels per inch, which size a metafile's frame.
double Screen_Pixels_Per_Inch();

inline bool Fits_Limits(long long width, long long height) {
  return width > 0 && height > 0 && width <= Max_Picture_Side && height <= Max_Picture_Side &&
         width * height <= Max_Picture_Pixels;
}

// Whether the marker chain, walked through the entropy-coded scans, reaches the end-of-image
// marker; whatever follows it does not matter.
bool Jpeg_Is_Complete(const unsigned char* data, size_t size);

// The size a BMP, GIF (its logical screen), JPEG or PNG file announces in its headers, read
// without decoding anything; false when the headers cannot be read.
bool Announced_Size(const unsigned char* data, size_t size, long long& width, long long& height);

enum class Bmp_Check { Complete, Damaged, Needs_Whole_File };
// `data` holds the file's first `size` bytes of `file_size`. A run-length bitmap can only be
// judged from the whole file; the answer says so when `data` is less.
Bmp_Check Check_Bmp(const unsigned char* data, size_t size, long long file_size);

// A little-endian number of `bytes` bytes (at most 4) at p.
uint32_t Little_Endian(const unsigned char* p, int bytes);
inline uint16_t Le16(const unsigned char* p) { return uint16_t(Little_Endian(p, 2)); }
inline uint32_t Le32(const unsigned char* p) { return Little_Endian(p, 4); }

// Windows metafiles: the optional placeable header, then the standard one.
constexpr uint32_t Placeable_Key = 0x9AC6CDD7;
constexpr size_t Placeable_Header_Bytes = 22, Metafile_Header_Bytes = 18;
bool Is_Metafile_Header(const unsigned char* p, size_t n);
// The placeable header's frame, in logical units, and its units per inch.
struct Placeable_Frame {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  uint16_t inch = 0;
};
bool Read_Placeable_Frame(const unsigned char* p, size_t n, Placeable_Frame& frame);
// A placeable file's size: its frame in inches times the screen's pixels per inch, rounded
// as the runtime rounds (to nearest, ties to even); false past the limits.
bool Placeable_Pixels(const Placeable_Frame& frame, double pixels_per_inch, int& width, int& height);

}  // namespace platform::picture_checks
