// Block copies: clipped once against both surfaces, overlap-safe on one surface.
#include <gtest/gtest.h>
#include "platform/port/backend.h"
#include "platform/common/session.h"
#include "platform/fake/display/backend.h"
#include "platform/surface.h"

using namespace platform;

namespace {

Surface Numbered(int w, int h) {
  Surface s(w, h);
  // Numbers start at 1, so no source pixel equals the 0 of an empty target, and they stay distinct
  // for widths up to 1000.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.Row(y)[x] = Pixel(y * 1000 + x + 1);
  return s;
}

// The context points at the surface, so the surface must outlive it.
Device_Context Dc(Surface& s) { return Device_Context{&s, 0, 0, s.Bounds()}; }

class Blits : public ::testing::Test {
 protected:
  void SetUp() override { Install_Backend(&fake); Reset_Session(); fake.record_blits = false; }
  fake::Fake_Backend fake;
};

TEST_F(Blits, OverlappingCopiesOnOneSurfaceActLikeACopyThroughATemporary) {
  // Every shift keeps the 6 by 5 block inside the 12 by 10 surface (3 + 2 + 6 = 11, 3 + 2 + 5 =
  // 10), so only the order of copying can make a difference, not clipping.
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) {
      Surface s = Numbered(12, 10);
      Surface through = s;
      // This copy stays unchanged and serves as the source of the reference blit, which therefore
      // has no overlap.
      Surface temp = s;
      Device_Context dc = Dc(s), from = Dc(temp), to = Dc(through);
      BitBlt(&dc, 3 + dx, 3 + dy, 6, 5, &dc, 3, 3, SRCCOPY);
      BitBlt(&to, 3 + dx, 3 + dy, 6, 5, &from, 3, 3, SRCCOPY);
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) ASSERT_EQ(s.At(x, y), through.At(x, y)) << dx << "," << dy;
    }
}

TEST_F(Blits, BlocksOffEitherSurfaceCopyOnlyTheirInsidePart) {
  struct Case { int x, y, w, h, sx, sy; };
  // Some blocks pass the int range: 2147483000 + 900 is over 2147483647. The block at -100000 does
  // reach target columns 0 to 2, but their source columns start at 100000, so nothing is copied. A
  // negative width copies nothing either.
  Case cases[] = {{-3, -2, 6, 5, 0, 0},     {8, 7, 10, 10, 0, 0},      {0, 0, 5, 5, -2, -3},
                  {2, 2, 9, 9, 6, 6},       {-100000, 5, 100003, 2, 0, 0},
                  {2147483000, 0, 900, 1, 0, 0}, {0, 0, 2147483647, 2147483647, -2147483647, 0},
                  {5, 5, -4, 3, 0, 0}};
  for (const Case& c : cases) {
    Surface src = Numbered(10, 9), dst(10, 9, 0);
    Device_Context from = Dc(src), to = Dc(dst);
    BitBlt(&to, c.x, c.y, c.w, c.h, &from, c.sx, c.sy, SRCCOPY);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 10; ++x) {
        // The expected pixel is worked out one by one in 64 bits, because these sums would
        // overflow an int for the extreme cases.
        long long sx = (long long)x - c.x + c.sx, sy = (long long)y - c.y + c.sy;
        bool inside = c.w > 0 && c.h > 0 && x >= c.x && (long long)x < (long long)c.x + c.w &&
                      y >= c.y && (long long)y < (long long)c.y + c.h && sx >= 0 && sx < 10 &&
                      sy >= 0 && sy < 9;
        ASSERT_EQ(dst.At(x, y), inside ? src.At(int(sx), int(sy)) : 0u) << c.x << "," << c.y << " at " << x << "," << y;
      }
  }
}

TEST_F(Blits, ClipRectangleOfAWindowDcLimitsTheCopy) {
  Surface screen(20, 20, 0), src = Numbered(20, 20);
  // The origin shifts the coordinates given to the copy, while the clip rectangle is in surface
  // coordinates. Target -2 lands on surface 3, so surface 5 shows source 2 and surface 9 shows
  // source 6; the clip's right and bottom edge, 10, is already outside.
  Device_Context window{&screen, 5, 5, {5, 5, 10, 10}}, from = Dc(src);
  BitBlt(&window, -2, -2, 20, 20, &from, 0, 0, SRCCOPY);
  EXPECT_EQ(screen.At(4, 4), 0u);
  EXPECT_EQ(screen.At(5, 5), src.At(2, 2));
  EXPECT_EQ(screen.At(9, 9), src.At(6, 6));
  EXPECT_EQ(screen.At(10, 10), 0u);
}

TEST_F(Blits, StretchTakesTheNearestPixelAndStaysInside) {
  Surface src = Numbered(4, 2), dst(8, 4, 0);
  Device_Context from = Dc(src), to = Dc(dst);
  // Doubling both sides gives each source pixel a 2 by 2 block: target column 5 takes source
  // column 2.
  StretchBlt(&to, 0, 0, 8, 4, &from, 0, 0, 4, 2, SRCCOPY);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.At(x, y), src.At(x / 2, y / 2));
  // A block ending at the surface's left edge leaves it alone, whatever its size.
  Surface before = dst;
  // The right edge is -2147483647 + 2147483647 = 0 and is exclusive, so not even column 0 is
  // touched.
  StretchBlt(&to, -2147483647, -5, 2147483647, 2147483647, &from, -3, 0, 1000000, 7, SRCCOPY);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(dst.At(x, y), before.At(x, y)) << x << "," << y;
  // The largest extents: the visible corner of the block shows the source's first pixel.
  StretchBlt(&to, -5, -5, 2147483647, 2147483647, &from, 0, 0, 4, 2, SRCCOPY);
  // Column 7 lies 12 pixels into the block, and 12 * 4 / 2147483647 is 0, so the whole target
  // shows source pixel 0,0.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(dst.At(x, y), src.At(0, 0)) << x << "," << y;
}

}  // namespace
