// How a picture decoder in a child process hands its picture back: a header with the size,
// then the rows from the top, then the end of the pipe. The receiving side trusts nothing
// it did not check, and waits for a slow decoder without holding up the program.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/pictures.h"

namespace platform::picture_wire {

constexpr uint32_t Header_Magic = 0x43495056;  // "VPIC"
struct Header {
  uint32_t magic, width, height;
};
inline Header Header_Of(int width, int height) { return {Header_Magic, uint32_t(width), uint32_t(height)}; }

// What a decoder may take beyond what its process starts with: the largest picture's
// decoded pixels several times over (a progressive JPEG keeps all its coefficients).
constexpr unsigned long long Decoder_Memory_Bytes = 1280ull << 20;

// The reading end of the decoder's pipe, as each system offers it.
class Source {
 public:
  static constexpr long long Failed = -1, Nothing_Yet = -2;
  virtual ~Source() = default;
  // Waits up to `ms` milliseconds for something to read or for the end; false when quiet.
  virtual bool Wait(int ms) = 0;
  // Up to `size` bytes, without blocking: how many were read, 0 at the end, Nothing_Yet
  // or Failed.
  virtual long long Read(void* data, size_t size) = 0;
};

// The decoder's picture: a header within the limits, then all its rows, then the end, all
// within `wait_seconds` (Picture_Wait_Seconds unless a test says otherwise). Nothing
// otherwise; the caller then ends the decoder. The decoder's processor time is capped by its
// own process's limits.
Picture Receive(Source& source, int wait_seconds = Picture_Wait_Seconds);

}  // namespace platform::picture_wire
