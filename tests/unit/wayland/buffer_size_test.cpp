// The sizes a shared-memory picture is told to the compositor by: every one fits its signed
// 32-bit field, and a row holds its pixels, or no picture is made (an output past 2 GiB, a
// compositor that names a stride too short for its own width).
#include <gtest/gtest.h>
#include <climits>
#include "platform/wayland/display/buffer_size.h"

namespace vortan::testing {
namespace {

using platform::wayland_display::Pool_Bytes;

struct Size_Case {
  const char* name;
  int width, height, stride;
  int32_t bytes;  // 0: no picture
};

const Size_Case cases[] = {
    {"1080p", 1920, 1080, 0, 1920 * 1080 * 4},
    {"8K", 7680, 4320, 0, 7680 * 4320 * 4},
    {"a padded stride", 100, 10, 512, 5120},
    {"the largest pool", 1, INT32_MAX / 4, 4, INT32_MAX / 4 * 4},
    {"exactly 2 GiB", 16384, 32768, 0, 0},  // one byte past the field
    {"past 4 GiB, the low 32 bits small", 65536, 16385, 0, 0},  // 2^32 + 2^18: wrapped once
    {"a width whose row overflows an int", 600'000'000, 1, 0, 0},
    {"a stride too short for the width", 1920, 1080, 1920, 0},
    {"no width", 0, 1080, 0, 0},
    {"a side the compositor sent negative", 1920, -8, 0, 0},
    {"a negative stride", 1920, 1080, -7680, 0},
};

TEST(WaylandBufferSize, EverySizeFitsItsFieldOrNoPictureIsMade) {
  for (const Size_Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Pool_Bytes(c.width, c.height, c.stride), c.bytes);
  }
}

}  // namespace
}  // namespace vortan::testing
