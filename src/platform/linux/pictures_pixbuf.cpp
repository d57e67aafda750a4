// The picture loader's entry points, and its raster decoder over gdk-pixbuf: .bmp, .gif,
// .jpg (and .png for the artwork) become surfaces; metafiles go to wmf_render.cpp.
#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <initializer_list>
#include <algorithm>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include "../errors.h"
#include "../pictures.h"
#include "../runtime.h"
#include "pictures_decode.h"

namespace platform {
namespace picture_decoding {
namespace {

// The largest raster file worth reading: an uncompressed bitmap of the largest picture.
constexpr long long Max_Raster_File_Bytes = Max_Picture_Pixels * 4 + (1 << 20);

// The formats a picture box takes; gdk-pixbuf reads many more (TIFF, icons, XPM...), and
// none of those is a picture here whatever its name.
bool Accepted_Format(GdkPixbufFormat* format) {
  gchar* name = gdk_pixbuf_format_get_name(format);
  bool accepted = name && (!std::strcmp(name, "bmp") || !std::strcmp(name, "gif") ||
                           !std::strcmp(name, "jpeg") || !std::strcmp(name, "png"));
  g_free(name);
  return accepted;
}

// The leading bytes of those formats. Nothing else reaches gdk-pixbuf, so the parsers of
// the formats it would also read never see a hostile file.
bool Has_Accepted_Signature(int fd) {
  unsigned char head[8] = {};
  if (pread(fd, head, sizeof head, 0) != ssize_t(sizeof head)) return false;
  auto starts = [&](std::initializer_list<unsigned char> bytes) {
    return std::equal(bytes.begin(), bytes.end(), head);
  };
  return starts({'B', 'M'}) || starts({'G', 'I', 'F', '8'}) || starts({0xFF, 0xD8, 0xFF}) ||
         starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
}

// libjpeg quietly finishes a cut-off file in grey. A JPEG is whole when its marker chain,
// walked through the entropy-coded scans, reaches the end-of-image marker; anything the
// camera appends after that (a motion photo's video) does not matter.
bool Jpeg_Is_Complete(const std::vector<unsigned char>& data) {
  size_t n = data.size(), at = 2;
  if (n < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  while (at < n) {
    while (at < n && data[at] != 0xFF) ++at;  // stray bytes between segments, as libjpeg skips them
    while (at < n && data[at] == 0xFF) ++at;  // fill bytes
    if (at >= n) return false;
    unsigned char marker = data[at++];
    if (marker == 0xD9) return true;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (at + 2 > n) return false;
    size_t length = size_t(data[at]) << 8 | data[at + 1];
    if (length < 2 || at + length > n) return false;
    at += length;
    if (marker != 0xDA) continue;
    // Entropy-coded data runs to the next marker that is neither a stuffed zero nor a restart.
    for (;;) {
      const void* ff = std::memchr(data.data() + at, 0xFF, n - at);
      if (!ff) return false;
      at = size_t(static_cast<const unsigned char*>(ff) - data.data());
      if (at + 1 >= n) return false;
      unsigned char next = data[at + 1];
      if (next == 0x00 || next == 0xFF || (next >= 0xD0 && next <= 0xD7)) {
        at += next == 0xFF ? 1 : 2;
        continue;
      }
      break;
    }
  }
  return false;
}

uint32_t Le(const unsigned char* p, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

// An 8- or 4-bit run-length bitmap is whole when its stream reaches the end-of-bitmap
// escape, or has ended as many lines as the picture has.
bool Rle_Is_Complete(const std::vector<unsigned char>& data, size_t at, long long lines, bool four_bit) {
  long long ended = 0;
  while (at + 2 <= data.size()) {
    unsigned count = data[at], value = data[at + 1];
    at += 2;
    if (count > 0) continue;
    if (value == 0) ++ended;                       // end of line
    else if (value == 1) return true;              // end of bitmap
    else if (value == 2) {                         // move by dx, dy
      if (at + 2 > data.size()) return false;
      ended += data[at + 1];
      at += 2;
    } else {                                       // a literal run, padded to 16 bits
      size_t bytes = four_bit ? (value + 1) / 2 : value;
      at += (bytes + 1) & ~size_t(1);
    }
    if (ended >= lines) return true;
  }
  return false;
}

// gdk-pixbuf shows a cut-off bitmap with its missing rows blank.
bool Bmp_Is_Complete(int fd) {
  unsigned char head[54] = {};
  struct stat info;
  ssize_t got = pread(fd, head, sizeof head, 0);
  if (fstat(fd, &info) != 0 || got < 26) return false;
  uint32_t pixels_at = Le(&head[10], 4), header = Le(&head[14], 4);
  long long width, height;
  unsigned bits, compression = 0;
  if (header != 12 && got < 54) return false;
  if (header == 12) {
    width = Le(&head[18], 2), height = Le(&head[20], 2), bits = Le(&head[24], 2);
  } else {
    width = int32_t(Le(&head[18], 4)), height = int32_t(Le(&head[22], 4));
    bits = Le(&head[28], 2), compression = Le(&head[30], 4);
  }
  height = height < 0 ? -height : height;
  if (compression == 1 || compression == 2) {
    std::vector<unsigned char> data;
    return Read_Whole_File(fd, size_t(Max_Raster_File_Bytes), data) &&
           Rle_Is_Complete(data, pixels_at, height, compression == 2);
  }
  if (compression != 0 && compression != 3 && compression != 6) return true;  // gdk-pixbuf's call
  long long stride = (width * bits + 31) / 32 * 4;
  return width > 0 && pixels_at + stride * height <= info.st_size;
}

// The rows of a decoded picture that has the size its header announced. Transparent parts
// show black, the colour of the stage the pictures are laid out on.
bool Put_Pixbuf(GdkPixbuf* pixbuf, int width, int height, Row_Sink& sink) {
  int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
  bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  if (gdk_pixbuf_get_width(pixbuf) != width || gdk_pixbuf_get_height(pixbuf) != height ||
      gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
      gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels != (alpha ? 4 : 3) || stride < width * channels)
    return false;
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  std::vector<Pixel> row(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    const guchar* in = pixels + size_t(y) * size_t(stride);
    if (alpha) {
      for (int x = 0; x < width; ++x, in += 4) {
        unsigned a = in[3];
        row[size_t(x)] = Pixel(in[0] * a / 255) << 16 | Pixel(in[1] * a / 255) << 8 | Pixel(in[2] * a / 255);
      }
    } else {
      for (int x = 0; x < width; ++x, in += 3) row[size_t(x)] = Pixel(in[0]) << 16 | Pixel(in[1]) << 8 | in[2];
    }
    if (!sink.Put_Row(row.data())) return false;
  }
  return true;
}

// Collects the rows into a surface, for decoding in this process.
class Surface_Sink : public Row_Sink {
 public:
  bool Begin(int width, int height) override {
    surface_ = std::make_shared<Surface>(width, height);
    next_row_ = 0;
    return true;
  }
  bool Put_Row(const Pixel* row) override {
    if (!surface_ || next_row_ >= surface_->Height()) return false;
    std::memcpy(surface_->Row(next_row_++), row, size_t(surface_->Width()) * sizeof(Pixel));
    return true;
  }
  Picture Result() const {
    if (!surface_ || next_row_ != surface_->Height()) return nullptr;
    return surface_;
  }

 private:
  std::shared_ptr<Surface> surface_;
  int next_row_ = 0;
};

struct File_Descriptor {
  int fd = -1;
  ~File_Descriptor() {
    if (fd >= 0) close(fd);
  }
};

double Screen_Pixels_Per_Inch() {
  double twips_per_pixel = Screen().twips_per_pixel_x;
  return twips_per_pixel > 0 ? 1440.0 / twips_per_pixel : 96.0;
}

}  // namespace

bool Read_Whole_File(int fd, size_t limit, std::vector<unsigned char>& bytes) {
  struct stat info;
  if (fstat(fd, &info) != 0 || info.st_size < 0 || size_t(info.st_size) > limit) return false;
  bytes.resize(size_t(info.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t got = pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the file shrank: what was read is what there is
    done += size_t(got);
  }
  bytes.resize(done);
  return true;
}

// The file is read again through its /proc link: gdk-pixbuf's whole-file path decodes a
// JPEG in one pass and a GIF's first frame only, where its incremental loader would go
// over every scan of a progressive JPEG and build every frame of an animation.
bool Decode_Raster(int fd, Row_Sink& sink) {
  if (!Has_Accepted_Signature(fd)) return false;
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  int width = 0, height = 0;
  GdkPixbufFormat* format = gdk_pixbuf_get_file_info(path.c_str(), &width, &height);
  if (!format || !Accepted_Format(format) || !Fits_Limits(width, height)) return false;
  gchar* name = gdk_pixbuf_format_get_name(format);
  bool jpeg = name && !std::strcmp(name, "jpeg"), bmp = name && !std::strcmp(name, "bmp");
  g_free(name);
  if (jpeg) {
    std::vector<unsigned char> bytes;
    if (!Read_Whole_File(fd, size_t(Max_Raster_File_Bytes), bytes) || !Jpeg_Is_Complete(bytes))
      return false;
  }
  if (bmp && !Bmp_Is_Complete(fd)) return false;
  // Announced first, so that the receiver makes room while the decoder works.
  if (!sink.Begin(width, height)) return false;
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &error);
  if (error) g_error_free(error);
  if (!pixbuf) return false;
  bool done = Put_Pixbuf(pixbuf, width, height, sink);
  g_object_unref(pixbuf);
  return done;
}

bool Decode(int fd, double pixels_per_inch, Row_Sink& sink) {
  if (Is_Metafile(fd)) return Decode_Metafile(fd, pixels_per_inch, sink);
  return Decode_Raster(fd, sink);
}

}  // namespace picture_decoding

using namespace picture_decoding;

Picture Load_Picture_Bytes(const unsigned char* bytes, size_t size) {
  if (!bytes || size == 0) Raise(Err_Invalid_Picture);
  File_Descriptor memory{memfd_create("vortan-picture", MFD_CLOEXEC)};
  if (memory.fd < 0) Raise(Err_Out_Of_Memory);
  for (size_t done = 0; done < size;) {
    ssize_t put = write(memory.fd, bytes + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) Raise(Err_Out_Of_Memory);
    done += size_t(put);
  }
  Surface_Sink sink;
  if (!Decode(memory.fd, Screen_Pixels_Per_Inch(), sink)) Raise(Err_Invalid_Picture);
  Picture picture = sink.Result();
  if (!picture) Raise(Err_Invalid_Picture);
  return picture;
}

// Opening never blocks and never opens a pipe: the name is looked at first, and what was
// opened is checked to be that same regular file.
Picture Load_Picture(Text_View path) {
  if (path.find(u'\0') != Text_View::npos) Raise(Err_Bad_File_Name);
  std::string name = To_Utf8(path);
  struct stat named;
  if (name.empty() || stat(name.c_str(), &named) != 0) Raise(Err_File_Not_Found);
  if (!S_ISREG(named.st_mode)) Raise(Err_Invalid_Picture);
  File_Descriptor file{open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) Raise(errno == EACCES ? Err_Permission_Denied : Err_File_Not_Found);
  struct stat opened;
  if (fstat(file.fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != named.st_dev ||
      opened.st_ino != named.st_ino || opened.st_size == 0 || opened.st_size > Max_Raster_File_Bytes)
    Raise(Err_Invalid_Picture);
  Picture picture = Decode_In_Sandbox(file.fd, Screen_Pixels_Per_Inch());
  if (!picture) Raise(Err_Invalid_Picture);
  return picture;
}

bool Save_Picture(const Surface& surface, const std::vector<unsigned char>& alpha,
                  Text_View path, const char* format) {
  bool with_alpha = !alpha.empty();
  if (with_alpha && alpha.size() != size_t(surface.Width()) * size_t(surface.Height())) return false;
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, with_alpha, 8, surface.Width(), surface.Height());
  if (!pixbuf) return false;
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  int stride = gdk_pixbuf_get_rowstride(pixbuf), channels = with_alpha ? 4 : 3;
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x) {
      Pixel p = surface.At(x, y);
      guchar* out = pixels + size_t(y) * size_t(stride) + size_t(x) * size_t(channels);
      out[0] = guchar(p >> 16), out[1] = guchar(p >> 8), out[2] = guchar(p);
      if (with_alpha) out[3] = alpha[size_t(y) * size_t(surface.Width()) + size_t(x)];
    }
  GError* error = nullptr;
  std::string name = To_Utf8(path);
  bool saved = std::string(format) == "jpeg"
                   ? gdk_pixbuf_save(pixbuf, name.c_str(), "jpeg", &error, "quality", "92", nullptr)
                   : gdk_pixbuf_save(pixbuf, name.c_str(), format, &error, "compression", "9", nullptr);
  if (error) g_clear_error(&error);
  g_object_unref(pixbuf);
  return saved;
}

}  // namespace platform
