// Windows metafiles drawn with libwmf at the size the runtime gives them: a placeable file's
// frame in inches times the screen's pixels per inch, the drawing mapped as Windows maps it.
#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <vector>
#include "platform/linux/system/dynamic_library.h"
#include "decode.h"

namespace platform::linux_pictures {
namespace {

using picture_checks::Max_Metafile_Bytes;
using picture_checks::Is_Metafile_Header;
using picture_checks::Metafile_Header_Bytes;
using picture_checks::Placeable_Header_Bytes;
constexpr uint16_t Record_End = 0x0000, Record_Window_Origin = 0x020B, Record_Window_Extent = 0x020C;
// libwmf measures a placeable file's drawing in points.
constexpr double Device_Units_Per_Inch = 72;

// libwmf with its gd renderer, opened when a metafile is first drawn; libwmflite comes with it.
#define VORTAN_WMF_FUNCTIONS(F)                                                                \
  F(wmf_api_create) F(wmf_api_destroy) F(wmf_display_size) F(wmf_gd_function)                 \
  F(wmf_gd_image_pixels) F(wmf_mem_close) F(wmf_mem_open) F(wmf_play) F(wmf_scan)

VORTAN_LIBRARY_TABLE(Wmf, "libwmf-0.2.so.7", VORTAN_WMF_FUNCTIONS)

using picture_checks::Le16;
using picture_checks::Le32;
int16_t Le16s(const unsigned char* p) { return int16_t(Le16(p)); }

struct Layout {
  bool placeable = false;
  picture_checks::Placeable_Frame frame;
  bool has_origin = false, has_extent = false;
  int16_t origin_x = 0, origin_y = 0, extent_x = 0, extent_y = 0;
};

// The headers, and the first window origin and extent the records set: Windows maps that
// window onto the picture's frame, and so must we.
bool Read_Layout(const std::vector<unsigned char>& bytes, Layout& layout) {
  const unsigned char* p = bytes.data();
  size_t n = bytes.size(), at = 0;
  layout.placeable = picture_checks::Read_Placeable_Frame(p, n, layout.frame);
  if (layout.placeable) at = Placeable_Header_Bytes;
  if (!Is_Metafile_Header(p + at, n - at)) return false;
  at += Metafile_Header_Bytes;
  while (at + 6 <= n && !(layout.has_origin && layout.has_extent)) {
    uint32_t words = Le32(p + at);
    uint16_t function = Le16(p + at + 4);
    if (words < 3 || words > (n - at) / 2 || function == Record_End) break;
    if (words >= 5 && function == Record_Window_Origin && !layout.has_origin) {
      layout.origin_y = Le16s(p + at + 6), layout.origin_x = Le16s(p + at + 8);
      layout.has_origin = true;
    } else if (words >= 5 && function == Record_Window_Extent && !layout.has_extent) {
      layout.extent_y = Le16s(p + at + 6), layout.extent_x = Le16s(p + at + 8);
      layout.has_extent = true;
    }
    at += size_t(words) * 2;
  }
  return true;
}

// libwmf places a logical point L of a placeable file at (L - window origin) / inch points
// and ignores the window's extent; Windows maps the window (origin and extent, or the
// placeable frame when the records set none) onto the picture. The frame handed to libwmf
// is that window in libwmf's points.
wmfD_Rect Placeable_Frame(const Layout& layout) {
  const picture_checks::Placeable_Frame& placed = layout.frame;
  double scale = Device_Units_Per_Inch / placed.inch;
  double origin_x = layout.has_origin ? 0 : placed.left, origin_y = layout.has_origin ? 0 : placed.top;
  double extent_x = double(placed.right) - placed.left, extent_y = double(placed.bottom) - placed.top;
  if (layout.has_extent && layout.extent_x != 0 && layout.extent_y != 0)
    extent_x = layout.extent_x, extent_y = layout.extent_y;
  double x0 = origin_x * scale, x1 = (origin_x + extent_x) * scale;
  double y0 = origin_y * scale, y1 = (origin_y + extent_y) * scale;
  wmfD_Rect frame;
  frame.TL.x = float(std::min(x0, x1)), frame.BR.x = float(std::max(x0, x1));
  frame.TL.y = float(std::min(y0, y1)), frame.BR.y = float(std::max(y0, y1));
  return frame;
}

class Player {
 public:
  Player() {
    wmfAPI_Options options{};
    options.function = Wmf().wmf_gd_function;
    unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (Wmf().wmf_api_create(&api_, flags, &options) != wmf_E_None) api_ = nullptr;
  }
  ~Player() {
    if (!api_) return;
    if (open_) Wmf().wmf_mem_close(api_);
    Wmf().wmf_api_destroy(api_);
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  bool Open(std::vector<unsigned char>& bytes) {
    open_ = api_ && Wmf().wmf_mem_open(api_, bytes.data(), long(bytes.size())) == wmf_E_None;
    return open_;
  }
  bool Scan(wmfD_Rect& drawn) { return Wmf().wmf_scan(api_, 0, &drawn) == wmf_E_None; }
  bool Display_Size(double pixels_per_inch, int& width, int& height) {
    unsigned int w = 0, h = 0;
    if (Wmf().wmf_display_size(api_, &w, &h, pixels_per_inch, pixels_per_inch) != wmf_E_None) return false;
    if (!Fits_Limits(w, h)) return false;
    width = int(w), height = int(h);
    return true;
  }
  // Draws the frame's part of the drawing onto a width x height page; the page's pixels.
  const int* Play(const wmfD_Rect& frame, int width, int height) {
    wmf_gd_t* device = WMF_GD_GetData(api_);
    device->type = wmf_gd_image;
    device->width = unsigned(width), device->height = unsigned(height);
    device->bbox = frame;
    wmfD_Rect played = frame;
    if (Wmf().wmf_play(api_, 0, &played) != wmf_E_None || !device->gd_image) return nullptr;
    return Wmf().wmf_gd_image_pixels(device->gd_image);
  }

 private:
  wmfAPI* api_ = nullptr;
  bool open_ = false;
};

// gd keeps alpha in 7 bits, 127 for transparent; composed over black like other pictures.
// The page itself is white, as metafile viewers show it.
Pixel From_Gd(int value) {
  unsigned opacity = 127 - ((unsigned(value) >> 24) & 0x7F);
  auto channel = [&](int shift) { return Pixel(((unsigned(value) >> shift) & 0xFF) * opacity / 127); };
  return channel(16) << 16 | channel(8) << 8 | channel(0);
}

}  // namespace

bool Is_Metafile(int fd) {
  unsigned char head[Placeable_Header_Bytes + Metafile_Header_Bytes];
  ssize_t got;
  do got = pread(fd, head, sizeof head, 0);
  while (got < 0 && errno == EINTR);
  if (got < ssize_t(Metafile_Header_Bytes)) return false;
  picture_checks::Placeable_Frame frame;
  if (picture_checks::Read_Placeable_Frame(head, size_t(got), frame)) return true;
  return Is_Metafile_Header(head, size_t(got));
}

bool Decode_Metafile(int fd, double pixels_per_inch, Row_Sink& sink) {
  std::vector<unsigned char> bytes;
  Layout layout;
  if (!Wmf_Table() || !Read_Whole_File(fd, Max_Metafile_Bytes, bytes) || !Read_Layout(bytes, layout))
    return false;
  int width = 0, height = 0;
  if (layout.placeable && !picture_checks::Placeable_Pixels(layout.frame, pixels_per_inch, width, height))
    return false;
  Player player;
  wmfD_Rect frame;
  if (!player.Open(bytes) || !player.Scan(frame)) return false;
  // A file without the placeable header has no size of its own: libwmf measures the drawing.
  if (layout.placeable) frame = Placeable_Frame(layout);
  else if (!player.Display_Size(pixels_per_inch, width, height)) return false;
  if (!sink.Begin(width, height)) return false;
  const int* page = player.Play(frame, width, height);
  if (!page) return false;
  std::vector<Pixel> row(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    const int* in = page + size_t(y) * size_t(width);
    for (int x = 0; x < width; ++x) row[size_t(x)] = From_Gd(in[x]);
    if (!sink.Put_Row(row.data())) return false;
  }
  return true;
}

}  // namespace platform::linux_pictures
