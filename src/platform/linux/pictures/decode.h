// The picture decoders behind Load_Picture and the sandbox they run in: an open picture file
// goes in, the picture's size and rows of pixels come out.
#pragma once
#include <cstddef>
#include <functional>
#include <vector>
#include "platform/pictures.h"
#include "platform/surface.h"
#include "platform/common/picture_checks.h"

namespace platform::linux_pictures {

using picture_checks::Fits_Limits;

// Where a picture's rows go: first its size, then each row from the top.
class Row_Sink {
 public:
  virtual ~Row_Sink() = default;
  virtual bool Begin(int width, int height) = 0;
  virtual bool Put_Row(const Pixel* row) = 0;
};

// Decodes the picture file open on `fd` (read from its start, never through its offset).
// `pixels_per_inch` sizes metafiles. Answers false for anything that is not a picture of
// the accepted formats, or is larger than the limits of pictures.h.
bool Decode(int fd, double pixels_per_inch, Row_Sink& sink);
bool Decode_Raster(int fd, Row_Sink& sink);                            // pictures.cpp
bool Is_Metafile(int fd);                                              // wmf_render.cpp
bool Decode_Metafile(int fd, double pixels_per_inch, Row_Sink& sink);  // wmf_render.cpp

// Runs Decode in a child process with bounded memory and time, so that a decoder that
// crashes, hangs or swells on a hostile file costs only a failed load.
// Nothing when it fails.
Picture Decode_In_Sandbox(int fd, double pixels_per_inch);  // sandbox.cpp
// The same child around any decoder: `decode` runs confined in it and writes to the sink;
// the parent waits `wait_seconds` for it at most.
using Sandboxed_Decoder = std::function<bool(Row_Sink&)>;
Picture Decode_In_Sandbox(const Sandboxed_Decoder& decode, int wait_seconds);  // sandbox.cpp

// The whole of a small file, read from its start; false when it is longer than `limit`.
bool Read_Whole_File(int fd, size_t limit, std::vector<unsigned char>& bytes);

}  // namespace platform::linux_pictures
