// Drawing surfaces and device contexts: pixel buffers, the DCs that draw into them, and
// the block copies of the graphics service (BitBlt, StretchBlt), clipped once here.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

using Pixel = uint32_t;  // 0x00RRGGBB

// The runtime's colour values keep red in the low byte.
constexpr Pixel Colour_To_Pixel(uint32_t colour) {
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
constexpr uint32_t Rgb(int red, int green, int blue) {
  return uint32_t(red) | (uint32_t(green) << 8) | (uint32_t(blue) << 16);
}

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
};
Rect Intersect(const Rect& a, const Rect& b);
Rect Union(const Rect& a, const Rect& b);  // an empty rectangle does not count

// Pixels are shared between copies until one of them writes (a snapshot costs nothing until
// the original changes). A surface on memory someone else provides (the screen's, which the
// display reads) keeps to that memory; its copies get pixels of their own.
class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, Pixel fill = 0);
  static Surface On_Memory(int width, int height, Pixel* memory);  // the memory outlives the surface
  Surface(const Surface& other);
  Surface& operator=(const Surface& other);
  Surface(Surface&& other) noexcept;
  Surface& operator=(Surface&& other) noexcept;
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect Bounds() const { return {0, 0, width_, height_}; }
  Pixel* Row(int y) { return Data() + size_t(y) * size_t(width_); }
  const Pixel* Row(int y) const { return data_ + size_t(y) * size_t(width_); }
  Pixel At(int x, int y) const { return Row(y)[x]; }
  Pixel* Data() {
    if (shared_ && shared_.use_count() > 1) Own_Pixels();
    return data_;
  }
  const Pixel* Data() const { return data_; }
  void Fill(const Rect& area, Pixel pixel);  // clipped to the surface

 private:
  void Own_Pixels();
  void Own_Pixels_From(const Pixel* pixels);
  int width_ = 0, height_ = 0;
  std::shared_ptr<Pixel[]> shared_;  // null for provided memory
  Pixel* data_ = nullptr;
};

// Copies what fits of `from` into the top-left corner of `to`; the rest of `to` stays.
void Copy_Top_Left(const Surface& from, Surface& to);

// A picture: an immutable snapshot, shared by whoever holds it (a box's Picture, a loaded file).
using Picture = std::shared_ptr<const Surface>;
Picture Snapshot(const Surface& surface);

// Where drawing goes: a surface seen through an origin and a clip rectangle.
// Writes into the screen surface are reported so that the next pump presents them.
struct Device_Context {
  Surface* surface = nullptr;
  int origin_x = 0, origin_y = 0;  // DC (0, 0) in surface pixels
  Rect clip;                       // in surface pixels
  int stretch_mode = 1;            // BLACKONWHITE until set
  bool is_screen = false;
};
using HDC = Device_Context*;

constexpr uint32_t SRCCOPY = 0x00CC0020;
constexpr int COLORONCOLOR = 3;

int BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
           uint32_t rop);
int StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
               int src_width, int src_height, uint32_t rop);
int SetStretchBltMode(HDC dc, int mode);  // answers the previous mode, 0 for no DC
void Fill_Rect(HDC dc, const Rect& area, Pixel pixel);  // DC coordinates

// The clip of one copy, found once for both surfaces: the part of the destination block
// whose source lies inside the source surface and whose target lies inside the clip.
struct Blit_Span {
  int dst_x, dst_y, src_x, src_y, width, height;
};
// The standard sunken border along the inside of an area (DC coordinates).
void Draw_Sunken_Border(Device_Context& dc, const Rect& area);
// The same DC, its clip limited to an area given in its own coordinates.
Device_Context Clipped_To(const Device_Context& dc, const Rect& area);

bool Clip_Blit(const Device_Context& dst, int x, int y, int width, int height,
               const Device_Context& src, int src_x, int src_y, Blit_Span& span);

}  // namespace platform
