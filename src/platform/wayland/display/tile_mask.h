// The tiles of a surface that some areas touch: areas that overlap (the storm's blocks crowd
// round its eye) are then copied once. No Wayland type here.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>
#include "platform/surface.h"

namespace platform::wayland_display {

class Tile_Mask {
 public:
  // A cache line of pixels across (a copy reads and writes whole lines anyway), and few rows
  // down, so that a block's tiles add little to the block.
  static constexpr int Tile_Width = 16, Tile_Height = 2;
  void Resize(int width, int height);
  void Mark(const Rect& area);
  void Mark_All();
  void Clear();
  // Calls copy(area) for each run of marked tiles along a row of tiles, clipped to the surface.
  template <class Copy>
  void For_Each_Run(Copy copy) const {
    for (int row = 0; row < rows_; ++row) {
      if (!row_marked_[size_t(row)]) continue;
      const uint8_t* tiles = &marked_[size_t(row) * size_t(columns_)];
      for (int column = 0; column < columns_;) {
        const void* marked = std::memchr(tiles + column, 1, size_t(columns_ - column));
        if (!marked) break;
        int first = int(static_cast<const uint8_t*>(marked) - tiles);
        const void* unmarked = std::memchr(tiles + first, 0, size_t(columns_ - first));
        column = unmarked ? int(static_cast<const uint8_t*>(unmarked) - tiles) : columns_;
        copy(Intersect({first * Tile_Width, row * Tile_Height, column * Tile_Width, (row + 1) * Tile_Height},
                       {0, 0, width_, height_}));
      }
    }
  }

 private:
  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  std::vector<uint8_t> marked_;
  std::vector<uint8_t> row_marked_;  // any tile of the row: the others are not looked at
};

}  // namespace platform::wayland_display
