// Marking the tiles an area touches.
#include "tiles.h"
#include <algorithm>

namespace platform::wayland_display {

void Tile_Mask::Resize(int width, int height) {
  width_ = width, height_ = height;
  // Rounded up: a height of 1080 gives 68 rows, the last holding 8 pixel rows.
  columns_ = (width + Tile - 1) / Tile, rows_ = (height + Tile - 1) / Tile;
  marked_.assign(size_t(columns_) * size_t(rows_), 0);
}

void Tile_Mask::Mark(const Rect& area) {
  // Clipping keeps the indices below inside `marked_`. The far edges are exclusive, so an area
  // from 16 to 32 marks tile 1 alone.
  Rect part = Intersect(area, {0, 0, width_, height_});
  if (part.Empty()) return;
  for (int row = part.top / Tile; row <= (part.bottom - 1) / Tile; ++row)
    std::fill_n(marked_.begin() + ptrdiff_t(size_t(row) * size_t(columns_) + size_t(part.left / Tile)),
                (part.right - 1) / Tile - part.left / Tile + 1, uint8_t(1));
}

void Tile_Mask::Mark_All() { std::fill(marked_.begin(), marked_.end(), uint8_t(1)); }

void Tile_Mask::Clear() { std::fill(marked_.begin(), marked_.end(), uint8_t(0)); }

}  // namespace platform::wayland_display
