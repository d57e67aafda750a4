// Marking the tiles an area touches.
#include "tile_mask.h"
#include <algorithm>

namespace platform::wayland_display {

void Tile_Mask::Resize(int width, int height) {
  width_ = width, height_ = height;
  // Rounded up, so a partial tile at the edge counts: a width of 1921 gives 121 columns.
  columns_ = (width + Tile_Width - 1) / Tile_Width, rows_ = (height + Tile_Height - 1) / Tile_Height;
  marked_.assign(size_t(columns_) * size_t(rows_), 0);
  row_marked_.assign(size_t(rows_), 0);
}

void Tile_Mask::Mark(const Rect& area) {
  Rect part = Intersect(area, {0, 0, width_, height_});
  if (part.Empty()) return;
  // `right` is exclusive, hence the - 1: an area from 10 to 33 touches tiles 0 to 2, one ending at
  // 32 only 0 and 1.
  int first = part.left / Tile_Width, count = (part.right - 1) / Tile_Width - first + 1;
  for (int row = part.top / Tile_Height; row <= (part.bottom - 1) / Tile_Height; ++row) {
    std::fill_n(marked_.begin() + ptrdiff_t(size_t(row) * size_t(columns_) + size_t(first)), count, uint8_t(1));
    // Without this flag For_Each_Run and Clear would both skip the row's marks.
    row_marked_[size_t(row)] = 1;
  }
}

void Tile_Mask::Mark_All() {
  std::fill(marked_.begin(), marked_.end(), uint8_t(1));
  std::fill(row_marked_.begin(), row_marked_.end(), uint8_t(1));
}

void Tile_Mask::Clear() {
  for (int row = 0; row < rows_; ++row)
    if (row_marked_[size_t(row)]) std::fill_n(marked_.begin() + ptrdiff_t(size_t(row) * size_t(columns_)), columns_, uint8_t(0));
  // The row flags go last, as the loop above reads them to find the rows to wipe.
  std::fill(row_marked_.begin(), row_marked_.end(), uint8_t(0));
}

}  // namespace platform::wayland_display
