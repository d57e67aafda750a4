// The completeness checks of JPEG files and Windows bitmaps.
#include "picture_checks.h"
#include "platform/runtime.h"
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform::picture_checks {
namespace {

// An 8- or 4-bit run-length bitmap is whole when its stream reaches the end-of-bitmap
// escape, or has ended as many lines as the picture has.
bool Rle_Is_Complete(const unsigned char* data, size_t size, size_t at, long long lines, bool four_bit) {
  // Encoded runs add nothing here, since only line ends and vertical moves bring the picture
  // closer to its last line.
  long long ended = 0;
  while (at + 2 <= size) {
    unsigned count = data[at], value = data[at + 1];
    at += 2;
    if (count > 0) continue;
    if (value == 0) ++ended;                       // end of line
    else if (value == 1) return true;              // end of bitmap
    else if (value == 2) {                         // move by dx, dy
      // The escape's two operands must be in the data before dy is read; dx leaves the count of
      // lines alone.
      if (at + 2 > size) return false;
      ended += data[at + 1];
      at += 2;
    } else {                                       // a literal run, padded to 16 bits
      // A literal run of 5 pixels takes 5 bytes at 8 bits and 3 at 4 bits, stepping 6 and 4 bytes
      // with the padding. A run cut off by the end of the data carries `at` past `size`, which
      // ends the loop as incomplete.
      size_t bytes = four_bit ? (value + 1) / 2 : value;
      at += (bytes + 1) & ~size_t(1);
    }
    if (ended >= lines) return true;
  }
  return false;
}

uint32_t Be(const unsigned char* p, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

// The frame header of a JPEG: the first start-of-frame marker of any coding.
bool Jpeg_Size(const unsigned char* data, size_t n, long long& width, long long& height) {
  // The two bytes of the start-of-image marker are passed over; Announced_Size has already checked
  // them.
  size_t at = 2;
  while (at + 4 <= n) {
    if (data[at] != 0xFF) return false;
    unsigned char marker = data[at + 1];
    // A second 0xFF is fill: one step makes it the possible start of the marker.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    size_t length = Be(data + at + 2, 2);
    // C4, C8 and CC lie in the frame range but are the Huffman tables, a reserved code and the
    // arithmetic coding conditions, so they carry no size.
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Height and width end at byte at + 8, after the marker, the length and the precision byte.
      if (length < 7 || at + 9 > n) return false;
      height = Be(data + at + 5, 2), width = Be(data + at + 7, 2);
      return true;
    }
    if (marker == 0xD9 || marker == 0xDA || length < 2) return false;  // no frame before the scan
    // The length counts its own two bytes but not the marker: a length of 16 moves on by 18.
    at += 2 + length;
  }
  return false;
}

}  // namespace

bool Announced_Size(const unsigned char* data, size_t n, long long& width, long long& height) {
  if (n >= 26 && data[0] == 'B' && data[1] == 'M') {
    // A 12-byte header holds unsigned 16-bit sizes; the longer ones hold signed 32-bit sizes,
    // where a negative height means rows stored from the top.
    if (Le32(data + 14) == 12) {
      width = Le16(data + 18), height = Le16(data + 20);
    } else {
      width = int32_t(Le32(data + 18)), height = int32_t(Le32(data + 22));
      if (height < 0) height = -height;
    }
    return true;
  }
  if (n >= 10 && std::memcmp(data, "GIF8", 4) == 0) {
    width = Le16(data + 6), height = Le16(data + 8);
    return true;
  }
  if (n >= 24 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(data + 12, "IHDR", 4) == 0) {
    width = Be(data + 16, 4), height = Be(data + 20, 4);
    return true;
  }
  if (n >= 4 && data[0] == 0xFF && data[1] == 0xD8) return Jpeg_Size(data, n, width, height);
  return false;
}

bool Jpeg_Is_Complete(const unsigned char* data, size_t n) {
  size_t at = 2;
  if (n < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  while (at < n) {
    while (at < n && data[at] != 0xFF) ++at;  // stray bytes between segments, as libjpeg skips them
    while (at < n && data[at] == 0xFF) ++at;  // fill bytes
    if (at >= n) return false;
    unsigned char marker = data[at++];
    if (marker == 0xD9) return true;
    // These markers stand alone. Reading a length after them would take the following bytes for a
    // segment size.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (at + 2 > n) return false;
    size_t length = size_t(data[at]) << 8 | data[at + 1];
    if (length < 2 || at + length > n) return false;
    at += length;
    if (marker != 0xDA) continue;
    // Entropy-coded data runs to the next marker that is neither a stuffed zero nor a restart.
    for (;;) {
      const void* ff = std::memchr(data + at, 0xFF, n - at);
      if (!ff) return false;
      at = size_t(static_cast<const unsigned char*>(ff) - data);
      if (at + 1 >= n) return false;
      unsigned char next = data[at + 1];
      if (next == 0x00 || next == 0xFF || (next >= 0xD0 && next <= 0xD7)) {
        // After FF FF only one byte is passed, because the second FF may begin the real marker; a
        // stuffed zero or a restart is passed whole.
        at += next == 0xFF ? 1 : 2;
        continue;
      }
      // `at` stays on the marker's FF, so the outer loop reads it next, be it another scan, a
      // table or the end.
      break;
    }
  }
  return false;
}

Bmp_Check Check_Bmp(const unsigned char* head, size_t got, long long file_size) {
  if (got < 26) return Bmp_Check::Damaged;
  uint32_t pixels_at = Le32(&head[10]), header = Le32(&head[14]);
  long long width, height;
  unsigned bits, compression = 0;
  // Every header but the 12-byte one is read as far as its compression field, and must come with
  // the full 14 + 40 bytes.
  if (header != 12 && got < 54) return Bmp_Check::Damaged;
  if (header == 12) {
    width = Le16(&head[18]), height = Le16(&head[20]), bits = Le16(&head[24]);
  } else {
    width = int32_t(Le32(&head[18])), height = int32_t(Le32(&head[22]));
    bits = Le16(&head[28]), compression = Le32(&head[30]);
  }
  height = height < 0 ? -height : height;
  if (compression == 1 || compression == 2) {
    if (got < size_t(file_size)) return Bmp_Check::Needs_Whole_File;
    return Rle_Is_Complete(head, got, pixels_at, height, compression == 2) ? Bmp_Check::Complete
                                                                          : Bmp_Check::Damaged;
  }
  // Only 0, 3 and 6 store plain rows whose length can be worked out from the size.
  if (compression != 0 && compression != 3 && compression != 6) return Bmp_Check::Complete;  // the decoder's call
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so 16
  // bytes.
  long long stride = (width * bits + 31) / 32 * 4;
  return width > 0 && pixels_at + stride * height <= file_size ? Bmp_Check::Complete : Bmp_Check::Damaged;
}

uint32_t Little_Endian(const unsigned char* p, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

bool Is_Metafile_Header(const unsigned char* p, size_t n) {
  if (n < Metafile_Header_Bytes) return false;
  // The header gives its own length in 16-bit words: 9 words are the 18 bytes of
  // Metafile_Header_Bytes.
  uint32_t type = Little_Endian(p, 2), words = Little_Endian(p + 2, 2), version = Little_Endian(p + 4, 2);
  return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

bool Read_Placeable_Frame(const unsigned char* p, size_t n, Placeable_Frame& frame) {
  if (n < Placeable_Header_Bytes || Little_Endian(p, 4) != Placeable_Key) return false;
  // The narrowing to 16 bits brings back the sign: F6 FF reads as 65526 and becomes -10.
  auto signed_word = [p](size_t at) { return int16_t(uint16_t(Little_Endian(p + at, 2))); };
  frame.left = signed_word(6), frame.top = signed_word(8);
  frame.right = signed_word(10), frame.bottom = signed_word(12);
  frame.inch = uint16_t(Little_Endian(p + 14, 2));
  return true;
}

bool Placeable_Pixels(const Placeable_Frame& frame, double pixels_per_inch, int& width, int& height) {
  if (frame.inch == 0) return false;
  // A frame 2880 units wide at 1440 units per inch is 2 inches, or 192 pixels at 96 per inch. The
  // absolute value accepts frames whose edges are swapped.
  double w = std::nearbyint(std::abs(double(frame.right) - frame.left) * pixels_per_inch / frame.inch);
  double h = std::nearbyint(std::abs(double(frame.bottom) - frame.top) * pixels_per_inch / frame.inch);
  // A side that rounds to zero is refused here too, and the caller's width and height then stay as
  // they were.
  if (!Fits_Limits((long long)w, (long long)h)) return false;
  width = int(w), height = int(h);
  return true;
}

double Screen_Pixels_Per_Inch() {
  // An inch has 1440 twips, so 15 twips per pixel give 96; that is also the answer when the screen
  // reports no usable value.
  double twips_per_pixel = Screen().twips_per_pixel_x;
  return twips_per_pixel > 0 ? 1440.0 / twips_per_pixel : 96.0;
}

}  // namespace platform::picture_checks
