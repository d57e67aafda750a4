// The tiles of a surface that some areas touch: areas that overlap (the storm's blocks crowd
// round its eye) are then copied once. No Wayland type here.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/surface.h"

namespace platform::wayland_display {

class Tile_Mask {
 public:
  static constexpr int Tile = 16;  // pixels each way
  void Resize(int width, int height);
  void Mark(const Rect& area);
  void Mark_All();
  void Clear();
  // Calls copy(area) for each run of marked tiles along a row of tiles, clipped to the surface.
  template <class Copy>
  void For_Each_Run(Copy copy) const {
    for (int row = 0; row < rows_; ++row)
      for (int column = 0; column < columns_;) {
        if (!marked_[size_t(row) * size_t(columns_) + size_t(column)]) {
          ++column;
          continue;
        }
        int first = column;
        while (column < columns_ && marked_[size_t(row) * size_t(columns_) + size_t(column)]) ++column;
        copy(Intersect({first * Tile, row * Tile, column * Tile, (row + 1) * Tile}, {0, 0, width_, height_}));
      }
  }

 private:
  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  std::vector<uint8_t> marked_;
};

}  // namespace platform::wayland_display
