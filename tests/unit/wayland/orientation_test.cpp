// The screen copy turned back into the picture the output shows: for every output transform,
// stored top row first and bottom row first, a small picture whose every pixel differs comes
// out as the user saw it, alpha dropped, padding at the rows' ends skipped.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "platform/wayland/display/orientation.h"

namespace vortan::testing {
namespace {

using namespace platform::wayland_display;
using platform::Pixel;
using platform::Surface;

// The picture as the output shows it, 3 x 2: "abc" over "def".
const std::vector<std::string> shown = {"abc", "def"};

struct Case {
  int turn;
  std::vector<std::string> buffer;  // how the output's buffer holds that picture, top row first
};

const Case cases[] = {
    {Turn_Normal, {"abc", "def"}},
    {Turn_90, {"cf", "be", "ad"}},
    {Turn_180, {"fed", "cba"}},
    {Turn_270, {"da", "eb", "fc"}},
    {Turn_Flipped, {"cba", "fed"}},
    {Turn_Flipped_90, {"ad", "be", "cf"}},
    {Turn_Flipped_180, {"def", "abc"}},
    {Turn_Flipped_270, {"fc", "eb", "da"}},
};

constexpr int Padding = 8;  // bytes past each row's last pixel

// The buffer's memory: each letter a pixel of its own colour with the alpha byte set.
std::vector<uint8_t> Memory_Of(const std::vector<std::string>& rows, bool bottom_up, int stride) {
  std::vector<uint8_t> memory(rows.size() * size_t(stride), 0xAB);
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::string& row = rows[bottom_up ? rows.size() - 1 - r : r];
    for (size_t x = 0; x < row.size(); ++x) {
      Pixel pixel = 0xFF000000u | (Pixel(row[x]) << 8) | 0x10;
      std::memcpy(&memory[r * size_t(stride) + x * sizeof(Pixel)], &pixel, sizeof pixel);
    }
  }
  return memory;
}

std::string Letters_Of(const Surface& surface, int y) {
  std::string letters;
  for (int x = 0; x < surface.Width(); ++x) {
    Pixel pixel = surface.At(x, y);
    letters += pixel == 0 ? '.' : pixel >> 24 ? '!' : char((pixel >> 8) & 0xFF);
  }
  return letters;
}

TEST(WaylandOrientation, TheCopyComesOutAsTheOutputShowedIt) {
  for (const Case& c : cases) {
    for (bool bottom_up : {false, true}) {
      SCOPED_TRACE("transform " + std::to_string(c.turn) + (bottom_up ? ", bottom row first" : ""));
      int width = int(c.buffer[0].size()), height = int(c.buffer.size());
      Buffer_Layout layout{c.turn, bottom_up, width, height, width * int(sizeof(Pixel)) + Padding};
      std::vector<uint8_t> memory = Memory_Of(c.buffer, bottom_up, layout.stride);
      ASSERT_EQ(Shown_Width(layout), 3);
      ASSERT_EQ(Shown_Height(layout), 2);
      Surface picture(3, 2);
      Show_Into(layout, memory.data(), picture);
      EXPECT_EQ(Letters_Of(picture, 0), shown[0]);
      EXPECT_EQ(Letters_Of(picture, 1), shown[1]);
    }
  }
}

// A surface of another size gets what fits, from the top-left; the rest stays as it was.
TEST(WaylandOrientation, ASurfaceOfAnotherSizeGetsTheTopLeft) {
  Buffer_Layout layout{Turn_90, true, 2, 3, 2 * int(sizeof(Pixel))};
  std::vector<uint8_t> memory = Memory_Of(cases[Turn_90].buffer, true, layout.stride);
  Surface small(2, 1), large(4, 3);
  Show_Into(layout, memory.data(), small);
  Show_Into(layout, memory.data(), large);
  EXPECT_EQ(Letters_Of(small, 0), "ab");
  EXPECT_EQ(Letters_Of(large, 0), "abc.");
  EXPECT_EQ(Letters_Of(large, 1), "def.");
  EXPECT_EQ(Letters_Of(large, 2), "....");
}

}  // namespace
}  // namespace vortan::testing
