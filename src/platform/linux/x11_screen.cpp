// Xlib drawing on our own connection: copies within a window, XShmPutImage of changed
// areas from a segment the server maps (XPutImage without one), and a round trip after a
// frame with puts, so the memory is never written while the server still reads it.
// The copies go through the connection's xcb side: Xlib hands over its queued requests
// first, so the order holds, and a frame of copies needs no Xlib flush (which reads too).
#include "x11_screen.h"
#include "x11_pixels.h"
#include <X11/Xlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::linux_backend {
namespace {

Display* As_Display(void* d) { return static_cast<Display*>(d); }

bool attach_failed = false;
int Note_Attach_Error(Display*, XErrorEvent*) {
  attach_failed = true;
  return 0;
}

}  // namespace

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
  Visual* visual = DefaultVisual(d, screen);
  int formats = 0;
  bool thirty_two = false;
  if (XPixmapFormatValues* list = XListPixmapFormats(d, &formats)) {
    for (int i = 0; i < formats; ++i)
      if (list[i].depth == DefaultDepth(d, screen)) thirty_two = list[i].bits_per_pixel == 32;
    XFree(list);
  }
  usable_ = DefaultDepth(d, screen) == 24 && thirty_two && visual->red_mask == 0xFF0000 &&
            visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF &&
            ImageByteOrder(d) == LSBFirst;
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

Pixel* X11_Screen::Shared_Memory(int width, int height) {
  Display* d = As_Display(display_);
  if (!usable_ || !shared_memory_ || width <= 0 || height <= 0) return nullptr;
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
  shared->info.readOnly = False;
  if (shared->info.shmaddr == reinterpret_cast<char*>(-1)) {
    shmctl(shared->info.shmid, IPC_RMID, nullptr);
    image->data = nullptr;
    XDestroyImage(image);
    return nullptr;
  }
  // A remote server cannot map the segment: it says so with an error, which we wait for.
  XSync(d, False);
  attach_failed = false;
  auto previous = XSetErrorHandler(Note_Attach_Error);
  XShmAttach(d, &shared->info);
  XSync(d, False);
  XSetErrorHandler(previous);
  shmctl(shared->info.shmid, IPC_RMID, nullptr);  // gone once both sides have let go
  if (attach_failed) {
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
    scratch_depth_ok_ = geometry && geometry->depth == 24;
    std::free(geometry);
  }
  if (!scratch_depth_ok_) return false;
  if (scratch_ && width <= scratch_width_ && height <= scratch_height_) return true;
  if (scratch_) xcb_free_pixmap(connection, xcb_pixmap_t(scratch_));
  scratch_width_ = std::max(width, scratch_width_), scratch_height_ = std::max(height, scratch_height_);
  scratch_ = xcb_generate_id(connection);
  xcb_create_pixmap(connection, 24, xcb_pixmap_t(scratch_), xcb_drawable_t(window),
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
  if (shared_ && shared_->Holds(into)) {
    if (!XShmGetImage(d, drawable, shared_->image, x, y, AllPlanes)) return false;
    size_t count = size_t(into.Width()) * size_t(into.Height());
    Pixel* pixels = into.Data();
    for (size_t i = 0; i < count; ++i) pixels[i] &= 0xFFFFFF;
    return true;
  }
  XImage* image = XGetImage(d, drawable, x, y, unsigned(into.Width()), unsigned(into.Height()),
                            AllPlanes, ZPixmap);
  if (!image) return false;
  for (int row = 0; row < into.Height(); ++row) Convert_Row(image, row, into.Width(), into.Row(row));
  XDestroyImage(image);
  return true;
}

void X11_Screen::Watch(unsigned long window) {
  Display* d = As_Display(display_);
  if (!d) return;
  watched_ = window;
  XSelectInput(d, window, ExposureMask | StructureNotifyMask);
  XFlush(d);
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

}  // namespace platform::linux_backend
