// Surfaces and the block copies. Every copy is clipped here, once, against both surfaces,
// so a backend never sees a coordinate outside a buffer.
#include "platform/surface.h"
#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include "platform/port/backend.h"
#include "row_moves.h"
#include "session.h"
#include "platform/port/system_pages.h"

namespace platform {

Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.Empty()) return {};
  return r;
}

Rect Union(const Rect& a, const Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

namespace {

// Screen-sized buffers come straight from the system: their pages cost nothing until they
// are written (a black surface stays free until drawn on), and they go back when freed.
constexpr size_t Mapped_From = size_t(1) << 20;  // bytes

std::shared_ptr<Pixel[]> Allocate_Pixels(size_t count, bool& zeroed) {
  size_t bytes = count * sizeof(Pixel);
  zeroed = false;
  if (bytes >= Mapped_From) {
    if (void* memory = system_pages::Allocate_Zeroed(bytes)) {
      zeroed = true;
      return std::shared_ptr<Pixel[]>(static_cast<Pixel*>(memory), [bytes](Pixel* p) { system_pages::Free(p, bytes); });
    }
  }
  return std::make_shared_for_overwrite<Pixel[]>(count);
}

}  // namespace

Surface::Surface(int width, int height, Pixel fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  size_t count = size_t(width_) * size_t(height_);
  if (count == 0) return;
  bool zeroed = false;
  shared_ = Allocate_Pixels(count, zeroed);
  data_ = shared_.get();
  if (!zeroed || fill != 0) std::fill_n(data_, count, fill);
}

Surface Surface::On_Memory(int width, int height, Pixel* memory) {
  Surface surface;
  surface.width_ = std::max(width, 0), surface.height_ = std::max(height, 0);
  surface.data_ = memory;
  return surface;
}

Surface::Surface(const Surface& other) : width_(other.width_), height_(other.height_) {
  if (other.shared_) {
    shared_ = other.shared_, data_ = other.data_;
  } else if (other.data_) {
    Own_Pixels_From(other.data_);
  }
}

Surface::Surface(Surface&& other) noexcept
    : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
      shared_(std::move(other.shared_)), data_(std::exchange(other.data_, nullptr)) {}

Surface& Surface::operator=(Surface&& other) noexcept {
  width_ = std::exchange(other.width_, 0), height_ = std::exchange(other.height_, 0);
  shared_ = std::move(other.shared_);
  data_ = std::exchange(other.data_, nullptr);
  return *this;
}

Surface& Surface::operator=(const Surface& other) {
  if (this != &other) *this = Surface(other);
  return *this;
}

void Surface::Own_Pixels() { Own_Pixels_From(data_); }

void Surface::Own_Pixels_From(const Pixel* pixels) {
  size_t count = size_t(width_) * size_t(height_);
  bool zeroed = false;
  auto own = Allocate_Pixels(count, zeroed);
  std::copy_n(pixels, count, own.get());
  shared_ = std::move(own);
  data_ = shared_.get();
}

void Surface::Fill(const Rect& area, Pixel pixel) {
  Rect r = Intersect(area, Bounds());
  if (r.Empty()) return;
  for (int y = r.top; y < r.bottom; ++y) std::fill(Row(y) + r.left, Row(y) + r.right, pixel);
}

void Copy_Top_Left(const Surface& from, Surface& to) {
  int width = std::min(from.Width(), to.Width()), height = std::min(from.Height(), to.Height());
  for (int y = 0; y < height; ++y) std::copy_n(from.Row(y), width, to.Row(y));
}

// The standard sunken border: shadow and dark shadow above and left, highlight and face
// below and right.
void Draw_Sunken_Border(Device_Context& dc, const Rect& a) {
  auto line = [&](int l, int t, int r, int b, Pixel p) { Fill_Rect(&dc, {l, t, r, b}, p); };
  line(a.left, a.top, a.right - 1, a.top + 1, 0x808080);
  line(a.left, a.top, a.left + 1, a.bottom - 1, 0x808080);
  line(a.left + 1, a.top + 1, a.right - 2, a.top + 2, 0x404040);
  line(a.left + 1, a.top + 1, a.left + 2, a.bottom - 2, 0x404040);
  line(a.left, a.bottom - 1, a.right, a.bottom, 0xFFFFFF);
  line(a.right - 1, a.top, a.right, a.bottom, 0xFFFFFF);
  line(a.left + 1, a.bottom - 2, a.right - 1, a.bottom - 1, 0xD4D0C8);
  line(a.right - 2, a.top + 1, a.right - 1, a.bottom - 1, 0xD4D0C8);
}

// The same view of the surface, limited to an area given in the view's coordinates.
Device_Context Clipped_To(const Device_Context& dc, const Rect& area) {
  Device_Context out = dc;
  out.clip = Intersect(dc.clip, {dc.origin_x + area.left, dc.origin_y + area.top,
                                 dc.origin_x + area.right, dc.origin_y + area.bottom});
  return out;
}

Picture Snapshot(const Surface& surface) { return std::make_shared<const Surface>(surface); }

namespace {

// Coordinates come from doubles rounded to 32 bits; widen before adding.
Rect Block(long long x, long long y, long long w, long long h) {
  auto clamp = [](long long v) { return int(std::clamp<long long>(v, -(1 << 30), 1 << 30)); };
  return {clamp(x), clamp(y), clamp(x + w), clamp(y + h)};
}

// The source pixel under the centre of destination pixel `offset` of a block `length` long.
// With 0 <= offset < length and both extents at most 2^31 (an int's size, made positive),
// the product stays below 2^63: plain 64-bit arithmetic holds it on every target.
int Nearest_Source(long long source_start, long long offset, long long source_length, long long length) {
  uint64_t scaled = (uint64_t(offset) * 2 + 1) * uint64_t(source_length) / (uint64_t(length) * 2);
  long long at = source_start + (long long)scaled;
  if (at < INT32_MIN) return INT32_MIN;
  if (at > INT32_MAX) return INT32_MAX;
  return int(at);
}

// A negative extent runs back from the given edge, as GDI takes it: the block starts at
// x + width. Answers whether the extent was negative.
bool Normalise(long long& start, long long& extent) {
  if (extent >= 0) return false;
  start += extent;
  extent = -extent;
  return true;
}

size_t Row_Bytes(const Surface& surface) { return size_t(surface.Width()) * sizeof(Pixel); }

void Report_Drawn(const Device_Context& dc, const Rect& area) {
  if (dc.is_screen) Mark_Screen_Dirty(area);
}

}  // namespace

bool Clip_Blit(const Device_Context& dst, int x, int y, int width, int height,
               const Device_Context& src, int src_x, int src_y, Blit_Span& span) {
  if (!dst.surface || !src.surface || width <= 0 || height <= 0) return false;
  // Both blocks in their own surfaces' pixels.
  Rect to = Block(x + (long long)dst.origin_x, y + (long long)dst.origin_y, width, height);
  Rect from = Block(src_x + (long long)src.origin_x, src_y + (long long)src.origin_y, width, height);
  Rect dst_limit = Intersect(dst.clip, dst.surface->Bounds());
  Rect src_limit = Intersect(src.clip, src.surface->Bounds());
  // Shrink the block by whatever either side loses, on each edge.
  int cut_left = std::max(dst_limit.left - to.left, src_limit.left - from.left);
  int cut_top = std::max(dst_limit.top - to.top, src_limit.top - from.top);
  int cut_right = std::max(to.right - dst_limit.right, from.right - src_limit.right);
  int cut_bottom = std::max(to.bottom - dst_limit.bottom, from.bottom - src_limit.bottom);
  cut_left = std::max(cut_left, 0), cut_top = std::max(cut_top, 0);
  cut_right = std::max(cut_right, 0), cut_bottom = std::max(cut_bottom, 0);
  long long w = (long long)to.Width() - cut_left - cut_right;
  long long h = (long long)to.Height() - cut_top - cut_bottom;
  if (w <= 0 || h <= 0) return false;
  span = {to.left + cut_left, to.top + cut_top, from.left + cut_left, from.top + cut_top, int(w),
          int(h)};
  return true;
}

int BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
           uint32_t rop) {
  Record_Call([&] {
    return "BitBlt " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) +
           "x" + std::to_string(height) + " from " + std::to_string(src_x) + "," +
           std::to_string(src_y) + (src && src->is_screen ? " screen" : "") +
           (dst && dst->is_screen ? " to screen" : "");
  });
  if (!dst || !src) return 0;
  if (rop != SRCCOPY) return 0;
  Blit_Span s;
  if (!Clip_Blit(*dst, x, y, width, height, *src, src_x, src_y, s)) return 1;
  Surface& to = *dst->surface;
  const Surface& from = *src->surface;
  Rect target{s.dst_x, s.dst_y, s.dst_x + s.width, s.dst_y + s.height};
  Rect source{s.src_x, s.src_y, s.src_x + s.width, s.src_y + s.height};
  // Within the screen the display may copy the block itself; the surface then no longer
  // holds the screen until it is read back.
  if (dst->is_screen && src->is_screen && &to == &from)
    if (Form* form = Screen_Copy_Form(source, target)) {
      Current_Backend().Copy_On_Screen(*form, source, s.dst_x, s.dst_y);
      Current_Session().screen_copied = true;
      return 1;
    }
  if (&from == &Current_Session().screen) Read_Back_Screen();
  // The target first: a surface that shared its pixels gets its own, which the source then
  // reads when the copy is within one surface.
  Pixel* target_pixels = to.Row(s.dst_y) + s.dst_x;
  Move_Rows(target_pixels, Row_Bytes(to), from.Row(s.src_y) + s.src_x, Row_Bytes(from), s.width, s.height);
  Report_Drawn(*dst, target);
  return 1;
}

int StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
               int src_width, int src_height, uint32_t rop) {
  Record_Call([&] {
    return "StretchBlt " + std::to_string(x) + "," + std::to_string(y) + " " +
           std::to_string(width) + "x" + std::to_string(height) + " from " +
           std::to_string(src_x) + "," + std::to_string(src_y) + " " + std::to_string(src_width) +
           "x" + std::to_string(src_height);
  });
  if (!dst || !src || !dst->surface || !src->surface || rop != SRCCOPY) return 0;
  if (width == 0 || height == 0 || src_width == 0 || src_height == 0) return 1;
  // Both blocks in their surfaces' pixels, left to right and top to bottom. When the two
  // extents of a direction differ in sign the picture comes out mirrored in it.
  long long base_x = x + (long long)dst->origin_x, base_y = y + (long long)dst->origin_y;
  long long dst_w = width, dst_h = height;
  long long sx0 = src_x + (long long)src->origin_x, sy0 = src_y + (long long)src->origin_y;
  long long src_w = src_width, src_h = src_height;
  bool mirror_x = Normalise(base_x, dst_w) != Normalise(sx0, src_w);
  bool mirror_y = Normalise(base_y, dst_h) != Normalise(sy0, src_h);
  // Nearest pixel: destination pixel centre mapped back into the source block. The
  // destination is clipped first; source pixels outside the source surface are not read.
  Rect to = Intersect(Block(base_x, base_y, dst_w, dst_h), Intersect(dst->clip, dst->surface->Bounds()));
  if (to.Empty()) return 1;
  Rect src_limit = Intersect(src->clip, src->surface->Bounds());
  // Pixels the stretch leaves alone must be the screen's too.
  Surface& screen = Current_Session().screen;
  if (src->surface == &screen || dst->surface == &screen) Read_Back_Screen();
  const Surface copy_of_source = src->surface == dst->surface ? *src->surface : Surface();
  const Surface& from = src->surface == dst->surface ? copy_of_source : *src->surface;
  auto source_offset = [](long long offset, long long length, bool mirror) {
    return mirror ? length - 1 - offset : offset;
  };
  std::vector<int> column(size_t(to.Width()));
  for (int cx = to.left; cx < to.right; ++cx)
    column[size_t(cx - to.left)] = Nearest_Source(sx0, source_offset(cx - base_x, dst_w, mirror_x), src_w, dst_w);
  for (int cy = to.top; cy < to.bottom; ++cy) {
    long long sy = Nearest_Source(sy0, source_offset(cy - base_y, dst_h, mirror_y), src_h, dst_h);
    if (sy < src_limit.top || sy >= src_limit.bottom) continue;
    const Pixel* in = from.Row(int(sy));
    Pixel* out = dst->surface->Row(cy);
    for (int cx = to.left; cx < to.right; ++cx) {
      int sx = column[size_t(cx - to.left)];
      if (sx >= src_limit.left && sx < src_limit.right) out[cx] = in[sx];
    }
  }
  Report_Drawn(*dst, to);
  return 1;
}

int SetStretchBltMode(HDC dc, int mode) {
  Record_Call([&] { return "SetStretchBltMode " + std::to_string(mode); });
  if (!dc) return 0;
  int previous = dc->stretch_mode;
  dc->stretch_mode = mode;
  return previous;
}

void Fill_Rect(HDC dc, const Rect& area, Pixel pixel) {
  if (!dc || !dc->surface) return;
  Rect r = Intersect({area.left + dc->origin_x, area.top + dc->origin_y, area.right + dc->origin_x,
                      area.bottom + dc->origin_y},
                     Intersect(dc->clip, dc->surface->Bounds()));
  dc->surface->Fill(r, pixel);
  Report_Drawn(*dc, r);
}

}  // namespace platform
