// Xlib drawing on our own connection: copies within a window, XShmPutImage of changed
// areas from a segment the server maps (XPutImage without one), and a round trip after a
// frame with puts, so the memory is never written while the server still reads it.
// The copies go through the connection's xcb side: Xlib hands over its queued requests
// first, so the order holds, and a frame of copies needs no Xlib flush (which reads too).
#include "screen.h"
#include "pixels.h"
#include <X11/Xlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::x11_display {
namespace {

Display* As_Display(void* d) { return static_cast<Display*>(d); }

bool request_failed = false;
int Note_Error(Display*, XErrorEvent*) {
  request_failed = true;
  return 0;
}

// Whether the server refused the request: it is waited for, with its error caught.
template <typename Request>
bool Refused(Display* d, Request request) {
  XSync(d, False);
  request_failed = false;
  auto previous = XSetErrorHandler(Note_Error);
  request();
  XSync(d, False);
  XSetErrorHandler(previous);
  return request_failed;
}

int Bits_Per_Pixel(Display* d, int depth) {
  int formats = 0, bits = 0;
  if (XPixmapFormatValues* list = XListPixmapFormats(d, &formats)) {
    for (int i = 0; i < formats; ++i)
      if (list[i].depth == depth) bits = list[i].bits_per_pixel;
    XFree(list);
  }
  return bits;
}

const char* Class_Name(int visual_class) {
  switch (visual_class) {
    case StaticGray: return "StaticGray";
    case GrayScale: return "GrayScale";
    case StaticColor: return "StaticColor";
    case PseudoColor: return "PseudoColor";
    case TrueColor: return "TrueColor";
    case DirectColor: return "DirectColor";
    default: return "unknown";
  }
}

int Mask_Shift(unsigned long mask) { return mask ? std::countr_zero(mask) : 0; }

// An 8-bit channel's 256 values in the bits of `mask`, scaled to its width.
std::vector<uint32_t> Channel_Table(unsigned long mask) {
  std::vector<uint32_t> table(256);
  int shift = Mask_Shift(mask);
  unsigned long top = mask >> shift;
  for (unsigned value = 0; value < 256; ++value)
    table[value] = uint32_t(((value * top + 127) / 255) << shift);
  return table;
}

constexpr int Host_Byte_Order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

}  // namespace

bool X11_Screen::Layout::Convertible() const {
  bool listed = depth == 15 || depth == 16 || depth == 24 || depth == 30 || depth == 32;
  bool packed = bits_per_pixel == 16 || bits_per_pixel == 24 || bits_per_pixel == 32;
  return visual_class == TrueColor && listed && packed && red_mask && green_mask && blue_mask;
}

bool X11_Screen::Layout::Ours() const {
  return visual_class == TrueColor && depth == 24 && bits_per_pixel == 32 && red_mask == 0xFF0000 &&
         green_mask == 0xFF00 && blue_mask == 0xFF;
}

X11_Screen::Layout X11_Screen::Layout_Of(void* visual_pointer, int depth) const {
  auto* visual = static_cast<Visual*>(visual_pointer);
  Layout layout;
  layout.depth = depth;
  layout.bits_per_pixel = Bits_Per_Pixel(As_Display(display_), depth);
  if (!visual) return layout;
  layout.visual_class = visual->c_class;
  layout.red_mask = visual->red_mask, layout.green_mask = visual->green_mask, layout.blue_mask = visual->blue_mask;
  return layout;
}

struct X11_Screen::Shared {
  XShmSegmentInfo info{};
  XImage* image = nullptr;
  Display* display = nullptr;
  bool Holds(const Surface& surface) const {
    return image && reinterpret_cast<const char*>(surface.Data()) == image->data &&
           surface.Width() == image->width && surface.Height() == image->height;
  }
  ~Shared() {
    if (!image) return;
    XShmDetach(display, &info);
    XSync(display, False);
    image->data = nullptr;
    XDestroyImage(image);
    shmdt(info.shmaddr);
  }
};

X11_Screen::X11_Screen(void* display) : display_(display) {
  Display* d = As_Display(display_);
  if (!d) return;
  int screen = DefaultScreen(d);
  default_layout_ = Layout_Of(DefaultVisual(d, screen), DefaultDepth(d, screen));
  Use_Layout(default_layout_);
  ours_in_order_ = ImageByteOrder(d) == Host_Byte_Order;
  XGCValues values;
  values.graphics_exposures = False;
  gc_ = XCreateGC(d, RootWindow(d, screen), GCGraphicsExposures, &values);
  xcb_ = XGetXCBConnection(d);
  gc_id_ = XGContextFromGC(static_cast<GC>(gc_));
  shared_memory_ = XShmQueryExtension(d);
}

X11_Screen::~X11_Screen() {
  shared_.reset();
  if (scratch_) xcb_free_pixmap(static_cast<xcb_connection_t*>(xcb_), xcb_pixmap_t(scratch_));
  if (gc_) XFreeGC(As_Display(display_), static_cast<GC>(gc_));
}

void X11_Screen::Use_Layout(const Layout& layout) {
  layout_ = layout;
  channel_[0] = Channel_Table(layout.red_mask);
  channel_[1] = Channel_Table(layout.green_mask);
  channel_[2] = Channel_Table(layout.blue_mask);
  // The bits beyond the colours (alpha, at depth 32) are all set: the pixels are opaque.
  unsigned long all = layout.depth >= 32 ? 0xFFFFFFFFul : (1ul << layout.depth) - 1;
  uint32_t rest = uint32_t(all & ~(layout.red_mask | layout.green_mask | layout.blue_mask));
  for (uint32_t& value : channel_[2]) value |= rest;
}

bool X11_Screen::Usable(std::string* problem) const {
  // Without an X display (Qt's offscreen platform) the toolkit draws every window itself.
  if (!display_ || default_layout_.Convertible()) return true;
  if (problem) *problem = "the display's default visual" + Layout_Problem(default_layout_);
  return false;
}

std::string X11_Screen::Layout_Problem(const Layout& layout) const {
  char text[160];
  std::snprintf(text, sizeof text,
                ", of depth %d (%s), is not one Vortan can draw in (TrueColor of depth 15, 16, 24, 30 or 32)",
                layout.depth, Class_Name(layout.visual_class));
  return text;
}

Pixel* X11_Screen::Shared_Memory(int width, int height) {
  Display* d = As_Display(display_);
  if (!layout_.Ours() || !ours_in_order_ || !shared_memory_ || width <= 0 || height <= 0) return nullptr;
  shared_.reset();
  auto shared = std::make_unique<Shared>();
  shared->display = d;
  int screen = DefaultScreen(d);
  XImage* image = XShmCreateImage(d, DefaultVisual(d, screen), 24, ZPixmap, nullptr, &shared->info,
                                  unsigned(width), unsigned(height));
  if (!image) return nullptr;
  if (image->bytes_per_line != width * 4) {
    XDestroyImage(image);
    return nullptr;
  }
  shared->info.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
  if (shared->info.shmid < 0) {
    XDestroyImage(image);
    return nullptr;
  }
  shared->info.shmaddr = image->data = static_cast<char*>(shmat(shared->info.shmid, nullptr, 0));
  // Marked at once, it goes when both sides have let go, however this process ends; the
  // server may still attach it (Linux allows that while we hold it).
  shmctl(shared->info.shmid, IPC_RMID, nullptr);
  shared->info.readOnly = False;
  if (shared->info.shmaddr == reinterpret_cast<char*>(-1)) {
    image->data = nullptr;
    XDestroyImage(image);
    return nullptr;
  }
  // A remote server cannot map the segment: it says so with an error, which we wait for.
  if (Refused(d, [&] { XShmAttach(d, &shared->info); })) {
    shmdt(shared->info.shmaddr);
    image->data = nullptr;
    XDestroyImage(image);
    return nullptr;
  }
  shared->image = image;
  shared_ = std::move(shared);
  return reinterpret_cast<Pixel*>(image->data);
}

void X11_Screen::Put(unsigned long window, const Surface& surface, const Rect& area, int x, int y) {
  Display* d = As_Display(display_);
  Rect r = Intersect(area, surface.Bounds());
  if (!d || r.Empty()) return;
  GC gc = static_cast<GC>(gc_);
  if (!layout_.Ours()) {
    Put_Converted(window, surface, r, x + (r.left - area.left), y + (r.top - area.top));
    return;
  }
  if (shared_ && shared_->Holds(surface)) {
    XShmPutImage(d, window, gc, shared_->image, r.left, r.top, x + (r.left - area.left),
                 y + (r.top - area.top), unsigned(r.Width()), unsigned(r.Height()), False);
    ++puts_in_flight_;
    xlib_queued_ = true;
    return;
  }
  XImage image{};
  image.width = surface.Width();
  image.height = surface.Height();
  image.format = ZPixmap;
  image.data = const_cast<char*>(reinterpret_cast<const char*>(surface.Data()));
  image.byte_order = LSBFirst;
  image.bitmap_unit = image.bitmap_pad = 32;
  image.bitmap_bit_order = LSBFirst;
  image.depth = 24;
  image.bytes_per_line = surface.Width() * 4;
  image.bits_per_pixel = 32;
  image.red_mask = 0xFF0000, image.green_mask = 0xFF00, image.blue_mask = 0xFF;
  XInitImage(&image);
  XPutImage(d, window, gc, &image, r.left, r.top, x + (r.left - area.left), y + (r.top - area.top),
            unsigned(r.Width()), unsigned(r.Height()));
  xlib_queued_ = true;
}

void X11_Screen::Put_Converted(unsigned long window, const Surface& surface, const Rect& r, int x, int y) {
  int width = r.Width(), height = r.Height(), bytes = layout_.bits_per_pixel / 8;
  int bytes_per_line = (width * bytes + 3) / 4 * 4;
  converted_.resize(size_t(bytes_per_line) * size_t(height));
  XImage image{};
  image.width = width;
  image.height = height;
  image.format = ZPixmap;
  image.data = converted_.data();
  image.byte_order = Host_Byte_Order;  // Xlib reorders the bytes where the server differs
  image.bitmap_unit = image.bitmap_pad = 32;
  image.bitmap_bit_order = Host_Byte_Order;
  image.depth = layout_.depth;
  image.bytes_per_line = bytes_per_line;
  image.bits_per_pixel = layout_.bits_per_pixel;
  image.red_mask = layout_.red_mask, image.green_mask = layout_.green_mask, image.blue_mask = layout_.blue_mask;
  XInitImage(&image);
  const std::vector<uint32_t>& red = channel_[0];
  const std::vector<uint32_t>& green = channel_[1];
  const std::vector<uint32_t>& blue = channel_[2];
  for (int row = 0; row < height; ++row) {
    const Pixel* in = surface.Row(r.top + row) + r.left;
    char* out = converted_.data() + size_t(row) * size_t(bytes_per_line);
    for (int column = 0; column < width; ++column) {
      Pixel p = in[column];
      uint32_t value = red[(p >> 16) & 0xFF] | green[(p >> 8) & 0xFF] | blue[p & 0xFF];
      if (bytes == 2) reinterpret_cast<uint16_t*>(out)[column] = uint16_t(value);
      else if (bytes == 4) reinterpret_cast<uint32_t*>(out)[column] = value;
      else XPutPixel(&image, column, row, value);
    }
  }
  XPutImage(As_Display(display_), window, static_cast<GC>(gc_), &image, 0, 0, x, y, unsigned(width), unsigned(height));
  xlib_queued_ = true;
}

void X11_Screen::Copy(unsigned long window, const Rect& from, int to_x, int to_y) {
  Display* d = As_Display(display_);
  if (!d || from.Empty() || (to_x == from.left && to_y == from.top)) return;
  auto* connection = static_cast<xcb_connection_t*>(xcb_);
  auto copy = [&](unsigned long source, int x, int y, unsigned long target, int tx, int ty) {
    xcb_copy_area(connection, xcb_drawable_t(source), xcb_drawable_t(target), xcb_gcontext_t(gc_id_),
                  int16_t(x), int16_t(y), int16_t(tx), int16_t(ty), uint16_t(from.Width()),
                  uint16_t(from.Height()));
  };
  // An area moved right over itself within the same rows is the one copy the server does
  // word by word, at twice the cost of two plain copies through a pixmap of ours.
  bool right_over_itself = to_y == from.top && to_x > from.left && to_x < from.right;
  if (right_over_itself && Scratch_For(window, from.Width(), from.Height())) {
    copy(window, from.left, from.top, scratch_, 0, 0);
    copy(scratch_, 0, 0, window, to_x, to_y);
    return;
  }
  copy(window, from.left, from.top, window, to_x, to_y);
}

bool X11_Screen::Scratch_For(unsigned long window, int width, int height) {
  auto* connection = static_cast<xcb_connection_t*>(xcb_);
  if (window != scratch_window_) {
    // Another program's window (hack mode) may have a depth a pixmap of ours cannot copy to.
    scratch_window_ = window;
    auto* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, xcb_drawable_t(window)), nullptr);
    scratch_depth_ok_ = geometry && geometry->depth == layout_.depth;
    std::free(geometry);
  }
  if (!scratch_depth_ok_) return false;
  if (scratch_ && width <= scratch_width_ && height <= scratch_height_) return true;
  if (scratch_) xcb_free_pixmap(connection, xcb_pixmap_t(scratch_));
  scratch_width_ = std::max(width, scratch_width_), scratch_height_ = std::max(height, scratch_height_);
  scratch_ = xcb_generate_id(connection);
  xcb_create_pixmap(connection, uint8_t(layout_.depth), xcb_pixmap_t(scratch_), xcb_drawable_t(window),
                    uint16_t(scratch_width_), uint16_t(scratch_height_));
  return true;
}

void X11_Screen::Flush() {
  Display* d = As_Display(display_);
  if (!d) return;
  // Xlib's own queue goes out through Xlib; xcb's flush sends the copies queued behind it.
  if (xlib_queued_) XFlush(d);
  xlib_queued_ = false;
  xcb_flush(static_cast<xcb_connection_t*>(xcb_));
}

void X11_Screen::Wait_Read() {
  Display* d = As_Display(display_);
  if (!d || puts_in_flight_ == 0) return;
  // The reply comes once the server has done every put before it, and a put into a window
  // that is gone (a daemon's, destroyed) fails without a completion event: so a round trip.
  XSync(d, False);
  while (XPending(d)) {
    XEvent event;
    XNextEvent(d, &event);
    Note(event);
  }
  puts_in_flight_ = 0;
}

bool X11_Screen::Read(unsigned long drawable, int x, int y, Surface& into) {
  Display* d = As_Display(display_);
  if (!d || into.Width() <= 0 || into.Height() <= 0) return false;
  Wait_Read();
  if (shared_ && shared_->Holds(into) && layout_.Ours()) {
    if (!XShmGetImage(d, drawable, shared_->image, x, y, AllPlanes)) return false;
    size_t count = size_t(into.Width()) * size_t(into.Height());
    Pixel* pixels = into.Data();
    for (size_t i = 0; i < count; ++i) pixels[i] &= 0xFFFFFF;
    return true;
  }
  XImage* image = XGetImage(d, drawable, x, y, unsigned(into.Width()), unsigned(into.Height()),
                            AllPlanes, ZPixmap);
  if (!image) return false;
  if (!image->red_mask) {
    // A pixmap has no visual: its pixels are laid out as the window's it was made for.
    image->red_mask = layout_.red_mask, image->green_mask = layout_.green_mask, image->blue_mask = layout_.blue_mask;
  }
  for (int row = 0; row < into.Height(); ++row) Convert_Row(image, row, into.Width(), into.Row(row));
  XDestroyImage(image);
  return true;
}

std::string X11_Screen::Watch(unsigned long window) {
  Display* d = As_Display(display_);
  if (!d) return {};
  watched_ = window;
  char name[32];
  std::snprintf(name, sizeof name, "the window 0x%lx", window);
  XWindowAttributes attributes;
  if (Refused(d, [&] { XSelectInput(d, window, ExposureMask | StructureNotifyMask); }) ||
      !XGetWindowAttributes(d, window, &attributes))
    return std::string(name) + " does not exist";
  if (attributes.c_class == InputOnly) return std::string(name) + " takes input only: nothing can be drawn in it";
  Layout layout = Layout_Of(attributes.visual, attributes.depth);
  if (!layout.Convertible()) return name + Layout_Problem(layout);
  Use_Layout(layout);
  // The window may lie on another screen, at another depth: the drawing's GC is made for it.
  XGCValues values;
  values.graphics_exposures = False;
  if (gc_) XFreeGC(d, static_cast<GC>(gc_));
  gc_ = XCreateGC(d, window, GCGraphicsExposures, &values);
  gc_id_ = XGContextFromGC(static_cast<GC>(gc_));
  XFlush(d);
  return {};
}

void X11_Screen::Note(const XEvent& event) {
  if (event.xany.window != watched_) return;
  if (event.type == Expose) exposed_ = true;
  if (event.type == ConfigureNotify) size_ = {0, 0, event.xconfigure.width, event.xconfigure.height};
  if (event.type == DestroyNotify) gone_ = true;
}

X11_Screen::Events X11_Screen::Take_Events(int width, int height) {
  Display* d = As_Display(display_);
  Events events;
  if (!d) return events;
  while (XPending(d)) {
    XEvent event;
    XNextEvent(d, &event);
    Note(event);
  }
  events.exposed = exposed_;
  events.resized = !size_.Empty() && (size_.Width() != width || size_.Height() != height);
  events.gone = gone_;
  exposed_ = false;
  return events;
}

}  // namespace platform::x11_display
