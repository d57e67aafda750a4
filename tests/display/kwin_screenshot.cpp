// A screenshot of one KWin output for the KDE end-to-end tests, through KWin's screenshot
// service on the session bus, as a PPM file:   vortan_kwin_screenshot OUTPUT FILE
// (the service answers only programs an installed .desktop file names).
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "vortan_kwin_screenshot: %s\n", why.c_str());
  return 1;
}

// QImage's four-byte formats: 0xAARRGGBB words (4, 5, 6) or R, G, B, A bytes (16, 17, 18).
bool Red_First(guint32 format) { return format >= 16 && format <= 18; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: vortan_kwin_screenshot OUTPUT FILE");
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) return Fail(error->message);
  int ends[2];
  if (pipe(ends) != 0) return Fail("no pipe");
  GUnixFDList* fds = g_unix_fd_list_new();
  int index = g_unix_fd_list_append(fds, ends[1], nullptr);
  close(ends[1]);
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "native-resolution", g_variant_new_boolean(TRUE));
  GVariant* answer = g_dbus_connection_call_with_unix_fd_list_sync(
      bus, "org.kde.KWin.ScreenShot2", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureScreen",
      g_variant_new("(sa{sv}h)", argv[1], &options, index), G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NONE,
      10000, fds, nullptr, nullptr, &error);
  g_object_unref(fds);
  if (!answer) return Fail(error->message);
  GVariant* map = g_variant_get_child_value(answer, 0);
  guint32 width = 0, height = 0, stride = 0, format = 0;
  if (!g_variant_lookup(map, "width", "u", &width) || !g_variant_lookup(map, "height", "u", &height) ||
      !g_variant_lookup(map, "stride", "u", &stride) || !g_variant_lookup(map, "format", "u", &format))
    return Fail("an answer without the picture's description");
  if (!(format >= 4 && format <= 6) && !Red_First(format)) return Fail("format " + std::to_string(format));
  std::vector<unsigned char> rows(size_t(stride) * height);
  for (size_t got = 0; got < rows.size();) {
    ssize_t count = read(ends[0], rows.data() + got, rows.size() - got);
    if (count <= 0) return Fail("the picture ended early");
    got += size_t(count);
  }
  FILE* file = std::fopen(argv[2], "wb");
  if (!file) return Fail(std::string("cannot write ") + argv[2]);
  std::fprintf(file, "P6\n%u %u\n255\n", width, height);
  for (guint32 y = 0; y < height; ++y)
    for (guint32 x = 0; x < width; ++x) {
      const unsigned char* p = rows.data() + size_t(y) * stride + size_t(x) * 4;
      unsigned char rgb[3] = {p[2], p[1], p[0]};  // B, G, R, A in memory
      if (Red_First(format)) rgb[0] = p[0], rgb[2] = p[2];
      std::fwrite(rgb, 1, 3, file);
    }
  return std::fclose(file) == 0 ? 0 : Fail("cannot write the file");
}
