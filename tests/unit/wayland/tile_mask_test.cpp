// The Wayland backend's tile mask, which decides what of the screen a buffer gets copied:
// every pixel of every marked area is in exactly one run, and no run strays past the tiles
// the areas touch or past the surface's edges.
#include <gtest/gtest.h>
#include <vector>
#include "platform/wayland/display/tile_mask.h"

namespace vortan::testing {
namespace {

using platform::Rect;
using platform::wayland_display::Tile_Mask;
constexpr int TW = Tile_Mask::Tile_Width, TH = Tile_Mask::Tile_Height;

struct Case {
  int width, height;  // not whole tiles, so the last column and row are cut
  std::vector<Rect> areas;
};

TEST(WaylandTiles, RunsCoverTheMarkedAreasOnce) {
  const Case cases[] = {
      {50, 37, {{0, 0, 1, 1}}},
      {50, 37, {{15, 15, 17, 17}}},                       // one pixel each side of a tile corner
      {50, 37, {{40, 30, 80, 90}}},                       // past the last, cut tiles
      {50, 37, {{-20, -5, 3, 40}, {10, 2, 12, 4}}},       // beyond the first edges
      {50, 37, {{0, 0, 16, 16}, {32, 0, 48, 16}}},        // a gap of one tile between two runs
      {50, 37, {{5, 5, 30, 20}, {6, 6, 29, 19}, {20, 10, 45, 36}}},  // overlapping, as the storm's are
      {50, 37, {{10, 10, 10, 30}}},                       // empty
      {64, 32, {{0, 0, 64, 32}}},
  };
  for (const Case& c : cases) {
    Tile_Mask mask;
    mask.Resize(c.width, c.height);
    for (const Rect& area : c.areas) mask.Mark(area);
    std::vector<int> runs_over(size_t(c.width) * size_t(c.height), 0);
    mask.For_Each_Run([&](const Rect& run) {
      ASSERT_FALSE(run.Empty());
      ASSERT_TRUE(run.left >= 0 && run.top >= 0 && run.right <= c.width && run.bottom <= c.height);
      for (int y = run.top; y < run.bottom; ++y)
        for (int x = run.left; x < run.right; ++x) ++runs_over[size_t(y) * size_t(c.width) + size_t(x)];
    });
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        bool in_area = false, in_touched_tile = false;
        for (const Rect& a : c.areas) {
          in_area |= !a.Empty() && x >= a.left && x < a.right && y >= a.top && y < a.bottom;
          Rect part = Intersect(a, {0, 0, c.width, c.height});
          in_touched_tile |= !part.Empty() && x / TW >= part.left / TW && x / TW <= (part.right - 1) / TW &&
                             y / TH >= part.top / TH && y / TH <= (part.bottom - 1) / TH;
        }
        int over = runs_over[size_t(y) * size_t(c.width) + size_t(x)];
        EXPECT_EQ(over, in_touched_tile ? 1 : 0) << c.width << "x" << c.height << " at " << x << "," << y;
        if (in_area) {
          EXPECT_EQ(over, 1) << "a marked pixel missed at " << x << "," << y;
        }
      }
  }
}

TEST(WaylandTiles, ClearForgetsAndMarkAllTakesEverything) {
  Tile_Mask mask;
  mask.Resize(50, 37);
  mask.Mark({1, 1, 2, 2});
  mask.Mark({20, 30, 50, 37});
  mask.Clear();
  int runs = 0;
  mask.For_Each_Run([&](const Rect&) { ++runs; });
  EXPECT_EQ(runs, 0);
  mask.Mark_All();
  long covered = 0;
  mask.For_Each_Run([&](const Rect& run) { covered += long(run.Width()) * run.Height(); });
  EXPECT_EQ(covered, 50L * 37L);
}

}  // namespace
}  // namespace vortan::testing
