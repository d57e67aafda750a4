// StretchBlt with COLORONCOLOR: every destination pixel takes the source pixel under its
// centre, nothing is blended, and the copy is clipped on both sides like BitBlt.
#include "support/picture_files.h"
#include "platform/surface.h"
#include "support/fake_program.h"

namespace vortan::testing {
namespace {

using namespace platform;

class Stretch : public Fake_Program {};

Surface Numbered(int width, int height) {
  Surface s(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) s.Row(y)[x] = Position_Colour(x, y);
  return s;
}

Device_Context Dc(Surface& s) { return Device_Context{&s, 0, 0, s.Bounds()}; }

TEST_F(Stretch, EachPixelTakesTheSourcePixelUnderItsCentre) {
  struct Case {
    int src_w, src_h, dst_w, dst_h;
  } cases[] = {{3, 2, 6, 4}, {4, 4, 2, 2}, {3, 3, 5, 7}, {640, 480, 1016, 760}, {1000, 900, 7, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.src_w) + "x" + std::to_string(c.src_h) + " to " +
                 std::to_string(c.dst_w) + "x" + std::to_string(c.dst_h));
    Surface from = Numbered(c.src_w, c.src_h), to(c.dst_w + 2, c.dst_h + 2, 0xABCDEF);
    Device_Context src = Dc(from), dst = Dc(to);
    SetStretchBltMode(&dst, COLORONCOLOR);
    EXPECT_EQ(StretchBlt(&dst, 1, 1, c.dst_w, c.dst_h, &src, 0, 0, c.src_w, c.src_h, SRCCOPY), 1);
    int wrong = 0;
    for (int y = 0; y < c.dst_h; ++y)
      for (int x = 0; x < c.dst_w; ++x)
        wrong += to.At(x + 1, y + 1) !=
                 Position_Colour(Under_Centre(x, c.src_w, c.dst_w), Under_Centre(y, c.src_h, c.dst_h));
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(to.At(0, 0), 0xABCDEFu);
    EXPECT_EQ(to.At(c.dst_w + 1, c.dst_h + 1), 0xABCDEFu);
  }
}

// Cutting a copy at the surface's edges leaves the visible pixels as an uncut copy has them.
TEST_F(Stretch, CopiesPartlyOffEitherSurfaceAreClippedNotShifted) {
  Surface from = Numbered(50, 40);
  Device_Context src = Dc(from);
  Surface whole(300, 300);
  Device_Context whole_dc = Dc(whole);
  StretchBlt(&whole_dc, 100, 100, 120, 90, &src, 0, 0, 50, 40, SRCCOPY);
  Surface cut(64, 64, 0x123456);
  Device_Context cut_dc = Dc(cut);
  StretchBlt(&cut_dc, -60, -70, 120, 90, &src, 0, 0, 50, 40, SRCCOPY);  // only its lower right shows
  int wrong = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      bool inside = x < 60 && y < 20;
      Pixel expected = inside ? whole.At(x + 160, y + 170) : 0x123456;
      wrong += cut.At(x, y) != expected;
    }
  EXPECT_EQ(wrong, 0);
  // A source block reaching past its surface copies only what the surface holds.
  Surface target(20, 20, 0x123456);
  Device_Context target_dc = Dc(target);
  StretchBlt(&target_dc, 0, 0, 20, 20, &src, 40, 30, 20, 20, SRCCOPY);
  EXPECT_EQ(target.At(9, 9), Position_Colour(49, 39));
  EXPECT_EQ(target.At(10, 5), 0x123456u);
  EXPECT_EQ(target.At(5, 10), 0x123456u);
}

TEST_F(Stretch, OppositeSignsMirrorTheCopy) {
  Surface from = Numbered(4, 2);
  Device_Context src = Dc(from);
  Surface to(10, 4, 0);
  Device_Context dst = Dc(to);
  StretchBlt(&dst, 8, 0, -8, 2, &src, 0, 0, 4, 2, SRCCOPY);  // covers columns 0 to 7, reversed
  EXPECT_EQ(to.At(7, 0), Position_Colour(0, 0));
  EXPECT_EQ(to.At(0, 1), Position_Colour(3, 1));
  EXPECT_EQ(to.At(8, 0), 0u);
  StretchBlt(&dst, 0, 4, 4, -2, &src, 0, 0, 4, 2, SRCCOPY);  // rows 2 and 3, upside down
  EXPECT_EQ(to.At(1, 2), Position_Colour(1, 1));
  EXPECT_EQ(to.At(1, 3), Position_Colour(1, 0));
  Surface twice(4, 2, 0);
  Device_Context twice_dc = Dc(twice);
  StretchBlt(&twice_dc, 4, 0, -4, 2, &src, 4, 0, -4, 2, SRCCOPY);  // both reversed: a plain copy
  EXPECT_EQ(twice.At(0, 0), Position_Colour(0, 0));
  EXPECT_EQ(twice.At(3, 1), Position_Colour(3, 1));
}

TEST_F(Stretch, ModeAnswersThePreviousOne) {
  Surface s(2, 2);
  Device_Context dc = Dc(s);
  EXPECT_EQ(SetStretchBltMode(&dc, COLORONCOLOR), 1);  // BLACKONWHITE until set
  EXPECT_EQ(SetStretchBltMode(&dc, COLORONCOLOR), COLORONCOLOR);
  EXPECT_EQ(SetStretchBltMode(nullptr, COLORONCOLOR), 0);
  Device_Context empty;
  EXPECT_EQ(StretchBlt(&dc, 0, 0, 2, 2, &empty, 0, 0, 2, 2, SRCCOPY), 0);
}

}  // namespace
}  // namespace vortan::testing
