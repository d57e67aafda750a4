// The picture loader over gdk-pixbuf: files and in-memory images become surfaces.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>
#include "../errors.h"
#include "../pictures.h"

namespace platform {
namespace {

// Transparent parts show black, the back colour of the boxes that receive pictures.
Picture From_Pixbuf(GdkPixbuf* pixbuf) {
  int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
  int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
  bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  auto surface = std::make_shared<Surface>(width, height);
  for (int y = 0; y < height; ++y) {
    const guchar* in = pixels + size_t(y) * size_t(stride);
    Pixel* out = surface->Row(y);
    for (int x = 0; x < width; ++x, in += channels) {
      unsigned a = alpha ? in[3] : 255;
      out[x] = Pixel(in[0] * a / 255) << 16 | Pixel(in[1] * a / 255) << 8 | Pixel(in[2] * a / 255);
    }
  }
  return surface;
}

}  // namespace

Picture Load_Picture_Bytes(const unsigned char* bytes, size_t size) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GError* error = nullptr;
  bool written = gdk_pixbuf_loader_write(loader, bytes, size, &error);
  if (error) g_clear_error(&error);
  bool closed = gdk_pixbuf_loader_close(loader, &error);
  if (error) g_clear_error(&error);
  GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  Picture picture = pixbuf ? From_Pixbuf(pixbuf) : nullptr;
  g_object_unref(loader);
  if (!picture) Raise(Err_Invalid_Picture);
  return picture;
}

Picture Load_Picture(Text_View path) {
  std::string name = To_Utf8(path);
  struct stat info;
  if (stat(name.c_str(), &info) != 0) Raise(Err_File_Not_Found);
  if (!S_ISREG(info.st_mode)) Raise(Err_Invalid_Picture);
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(name.c_str(), &error);
  if (error) g_clear_error(&error);
  if (!pixbuf) Raise(Err_Invalid_Picture);
  Picture picture = From_Pixbuf(pixbuf);
  g_object_unref(pixbuf);
  return picture;
}

}  // namespace platform
