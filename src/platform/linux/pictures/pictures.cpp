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
#include "platform/errors.h"
#include "platform/pictures.h"
#include "platform/runtime.h"
#include "platform/common/picture_checks.h"
#include "platform/linux/system/dynamic_library.h"
#include "decode.h"

namespace platform {
namespace {

// gdk-pixbuf, opened when a picture is first decoded or saved; GLib's functions come with it.
#define VORTAN_PIXBUF_FUNCTIONS(F)                                                             \
  F(g_clear_error) F(g_error_free) F(g_free) F(g_object_unref) F(gdk_pixbuf_format_get_name)    \
  F(gdk_pixbuf_get_bits_per_sample) F(gdk_pixbuf_get_colorspace) F(gdk_pixbuf_get_file_info)   \
  F(gdk_pixbuf_get_has_alpha) F(gdk_pixbuf_get_height) F(gdk_pixbuf_get_n_channels)             \
  F(gdk_pixbuf_get_pixels) F(gdk_pixbuf_get_rowstride) F(gdk_pixbuf_get_width) F(gdk_pixbuf_new) \
  F(gdk_pixbuf_new_from_file) F(gdk_pixbuf_read_pixels) F(gdk_pixbuf_save)

VORTAN_LIBRARY_TABLE(Pixbuf, "libgdk_pixbuf-2.0.so.0", VORTAN_PIXBUF_FUNCTIONS)

}  // namespace

namespace linux_pictures {
namespace {

using picture_checks::Max_Raster_File_Bytes;
using picture_checks::Screen_Pixels_Per_Inch;

// The formats a picture box takes; gdk-pixbuf reads many more (TIFF, icons, XPM...), and
// none of those is a picture here whatever its name.
bool Accepted_Format(GdkPixbufFormat* format) {
  gchar* name = Pixbuf().gdk_pixbuf_format_get_name(format);
  bool accepted = name && (!std::strcmp(name, "bmp") || !std::strcmp(name, "gif") ||
                           !std::strcmp(name, "jpeg") || !std::strcmp(name, "png"));
  Pixbuf().g_free(name);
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

// gdk-pixbuf shows a cut-off bitmap with its missing rows blank.
bool Bmp_Is_Complete(int fd) {
  unsigned char head[54] = {};
  struct stat info;
  ssize_t got = pread(fd, head, sizeof head, 0);
  if (fstat(fd, &info) != 0 || got < 0) return false;
  picture_checks::Bmp_Check check = picture_checks::Check_Bmp(head, size_t(got), info.st_size);
  if (check != picture_checks::Bmp_Check::Needs_Whole_File) return check == picture_checks::Bmp_Check::Complete;
  std::vector<unsigned char> data;
  return Read_Whole_File(fd, size_t(Max_Raster_File_Bytes), data) &&
         picture_checks::Check_Bmp(data.data(), data.size(), (long long)data.size()) ==
             picture_checks::Bmp_Check::Complete;
}

// The rows of a decoded picture that has the size its header announced. Transparent parts
// show black, the colour of the stage the pictures are laid out on.
bool Put_Pixbuf(GdkPixbuf* pixbuf, int width, int height, Row_Sink& sink) {
  int channels = Pixbuf().gdk_pixbuf_get_n_channels(pixbuf), stride = Pixbuf().gdk_pixbuf_get_rowstride(pixbuf);
  bool alpha = Pixbuf().gdk_pixbuf_get_has_alpha(pixbuf);
  if (Pixbuf().gdk_pixbuf_get_width(pixbuf) != width || Pixbuf().gdk_pixbuf_get_height(pixbuf) != height ||
      Pixbuf().gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
      Pixbuf().gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels != (alpha ? 4 : 3) || stride < width * channels)
    return false;
  const guchar* pixels = Pixbuf().gdk_pixbuf_read_pixels(pixbuf);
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
  if (!Has_Accepted_Signature(fd) || !Pixbuf_Table()) return false;
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  int width = 0, height = 0;
  GdkPixbufFormat* format = Pixbuf().gdk_pixbuf_get_file_info(path.c_str(), &width, &height);
  if (!format || !Accepted_Format(format) || !Fits_Limits(width, height)) return false;
  gchar* name = Pixbuf().gdk_pixbuf_format_get_name(format);
  bool jpeg = name && !std::strcmp(name, "jpeg"), bmp = name && !std::strcmp(name, "bmp");
  Pixbuf().g_free(name);
  if (jpeg) {
    std::vector<unsigned char> bytes;
    if (!Read_Whole_File(fd, size_t(Max_Raster_File_Bytes), bytes) || !picture_checks::Jpeg_Is_Complete(bytes.data(), bytes.size()))
      return false;
  }
  if (bmp && !Bmp_Is_Complete(fd)) return false;
  // Announced first, so that the receiver makes room while the decoder works.
  if (!sink.Begin(width, height)) return false;
  GError* error = nullptr;
  GdkPixbuf* pixbuf = Pixbuf().gdk_pixbuf_new_from_file(path.c_str(), &error);
  if (error) Pixbuf().g_error_free(error);
  if (!pixbuf) return false;
  bool done = Put_Pixbuf(pixbuf, width, height, sink);
  Pixbuf().g_object_unref(pixbuf);
  return done;
}

bool Decode(int fd, double pixels_per_inch, Row_Sink& sink) {
  if (Is_Metafile(fd)) return Decode_Metafile(fd, pixels_per_inch, sink);
  return Decode_Raster(fd, sink);
}

}  // namespace linux_pictures

using namespace linux_pictures;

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
  if (!Pixbuf_Table()) return false;
  GdkPixbuf* pixbuf = Pixbuf().gdk_pixbuf_new(GDK_COLORSPACE_RGB, with_alpha, 8, surface.Width(), surface.Height());
  if (!pixbuf) return false;
  guchar* pixels = Pixbuf().gdk_pixbuf_get_pixels(pixbuf);
  int stride = Pixbuf().gdk_pixbuf_get_rowstride(pixbuf), channels = with_alpha ? 4 : 3;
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
                   ? Pixbuf().gdk_pixbuf_save(pixbuf, name.c_str(), "jpeg", &error, "quality", "92", nullptr)
                   : Pixbuf().gdk_pixbuf_save(pixbuf, name.c_str(), format, &error, "compression", "9", nullptr);
  if (error) Pixbuf().g_clear_error(&error);
  Pixbuf().g_object_unref(pixbuf);
  return saved;
}

}  // namespace platform
