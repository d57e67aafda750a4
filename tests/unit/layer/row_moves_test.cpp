// The pixel block copy the surfaces and the display buffers share: within one buffer whose
// rows may carry padding, every overlap comes out as a copy through a temporary.
#include <gtest/gtest.h>
#include <vector>
#include "platform/common/row_moves.h"

using platform::Pixel;

namespace {

constexpr int Width = 13, Height = 12;  // room for a 6 x 5 block at 3, 3 moved 3 pixels any way

std::vector<Pixel> Numbered(int pitch) {
  std::vector<Pixel> pixels(size_t(pitch) * Height);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = Pixel(i + 1);
  return pixels;
}

TEST(RowMoves, OverlappingMovesInOneBufferActLikeACopyThroughATemporary) {
  for (int pitch : {Width, Width + 3})  // in pixels; the padding must stay untouched
    for (int dx = -3; dx <= 3; ++dx)
      for (int dy = -3; dy <= 3; ++dy) {
        std::vector<Pixel> moved = Numbered(pitch), expected = Numbered(pitch);
        const std::vector<Pixel> before = expected;
        size_t stride = size_t(pitch) * sizeof(Pixel);
        auto at = [&](std::vector<Pixel>& pixels, int x, int y) { return pixels.data() + y * pitch + x; };
        platform::Move_Rows(at(moved, 3 + dx, 3 + dy), stride, at(moved, 3, 3), stride, 6, 5);
        for (int y = 0; y < 5; ++y)
          for (int x = 0; x < 6; ++x) *at(expected, 3 + dx + x, 3 + dy + y) = before[size_t((3 + y) * pitch + 3 + x)];
        ASSERT_EQ(moved, expected) << "pitch " << pitch << ", move " << dx << "," << dy;
      }
}

TEST(RowMoves, BetweenBuffersOfDifferentStridesEachRowLandsInItsOwnRow) {
  std::vector<Pixel> from = Numbered(Width), to(size_t(Width + 5) * Height, 0);
  platform::Move_Rows(to.data() + (Width + 5) + 2, (Width + 5) * sizeof(Pixel), from.data() + 1,
                      Width * sizeof(Pixel), 4, 3);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width + 5; ++x) {
      bool inside = y >= 1 && y < 4 && x >= 2 && x < 6;
      Pixel want = inside ? from[size_t((y - 1) * Width + x - 1)] : 0;
      ASSERT_EQ(to[size_t(y * (Width + 5) + x)], want) << x << "," << y;
    }
}

}  // namespace
