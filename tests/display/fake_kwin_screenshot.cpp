// A stand-in for KWin's screenshot service on the session bus, answering CaptureScreen in the
// one way named, good or bad, for the end-to-end tests of the saver's side of it:
//   vortan_fake_kwin_screenshot MODE WIDTH HEIGHT
// MODE: rgb32 | rgbx (a picture of one colour, 32,128,224, in QImage's RGB32 or RGBX8888),
// refuse (an error whose text runs over two lines), silent (no answer), no-rows (an
// answer, then nothing in the pipe), short (half the rows, then the pipe closes), huge (a
// picture of 100000 pixels a side), rgb888 (a format of three bytes a pixel).
// Prints "ready" once it owns the service's name.
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* Interface_Xml =
    "<node><interface name='org.kde.KWin.ScreenShot2'><method name='CaptureScreen'>"
    "<arg type='s' direction='in'/><arg type='a{sv}' direction='in'/><arg type='h' direction='in'/>"
    "<arg type='a{sv}' direction='out'/></method></interface></node>";

struct Service {
  std::string mode;
  guint32 width = 0, height = 0;
  std::vector<GDBusMethodInvocation*> unanswered;
  std::vector<int> open_pipes;
};

GVariant* Description(guint32 width, guint32 height, guint32 stride, guint32 format) {
  GVariantBuilder map;
  g_variant_builder_init(&map, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&map, "{sv}", "type", g_variant_new_string("raw"));
  g_variant_builder_add(&map, "{sv}", "width", g_variant_new_uint32(width));
  g_variant_builder_add(&map, "{sv}", "height", g_variant_new_uint32(height));
  g_variant_builder_add(&map, "{sv}", "stride", g_variant_new_uint32(stride));
  g_variant_builder_add(&map, "{sv}", "format", g_variant_new_uint32(format));
  g_variant_builder_add(&map, "{sv}", "scale", g_variant_new_double(1.0));
  return g_variant_new("(a{sv})", &map);
}

void Write_All(int fd, const std::vector<unsigned char>& bytes, size_t count) {
  for (size_t done = 0; done < count;) {
    ssize_t written = write(fd, bytes.data() + done, count - done);
    if (written <= 0) return;
    done += size_t(written);
  }
}

void Capture_Screen(GDBusConnection* bus, GDBusMethodInvocation* invocation, Service& service) {
  const std::string& mode = service.mode;
  if (mode == "refuse") {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.kde.KWin.ScreenShot2.Error.InvalidScreen",
                                               "Invalid screen requested\nby the caller");
    return;
  }
  if (mode == "silent") {
    service.unanswered.push_back(G_DBUS_METHOD_INVOCATION(g_object_ref(invocation)));
    return;
  }
  GVariant* parameters = g_dbus_method_invocation_get_parameters(invocation);
  gint32 handle = 0;
  g_variant_get_child(parameters, 2, "h", &handle);
  GUnixFDList* fds = g_dbus_message_get_unix_fd_list(g_dbus_method_invocation_get_message(invocation));
  int fd = fds ? g_unix_fd_list_get(fds, handle, nullptr) : -1;
  guint32 width = service.width, height = service.height, format = mode == "rgbx" ? 16 : 4;
  if (mode == "huge") width = 100000;
  if (mode == "rgb888") format = 13;
  guint32 stride = width * (format == 13 ? 3 : 4);
  g_dbus_method_invocation_return_value(invocation, Description(width, height, stride, format));
  g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  if (fd < 0 || mode == "huge" || mode == "rgb888") {
    if (fd >= 0) close(fd);
    return;
  }
  if (mode == "no-rows") {
    service.open_pipes.push_back(fd);
    return;
  }
  std::vector<unsigned char> rows(size_t(stride) * height);
  const unsigned char pixel_rgb32[4] = {224, 128, 32, 255}, pixel_rgbx[4] = {32, 128, 224, 255};
  const unsigned char* pixel = format == 16 ? pixel_rgbx : pixel_rgb32;
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = pixel[i % 4];
  Write_All(fd, rows, mode == "short" ? rows.size() / 2 : rows.size());
  close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vortan_fake_kwin_screenshot MODE WIDTH HEIGHT\n");
    return 2;
  }
  Service service;
  service.mode = argv[1];
  service.width = guint32(std::atoi(argv[2])), service.height = guint32(std::atoi(argv[3]));
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    std::fprintf(stderr, "no session bus: %s\n", error->message);
    return 1;
  }
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(Interface_Xml, nullptr);
  static const GDBusInterfaceVTable vtable = {
      [](GDBusConnection* connection, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
         GDBusMethodInvocation* invocation,
         gpointer data) { Capture_Screen(connection, invocation, *static_cast<Service*>(data)); },
      nullptr, nullptr, {}};
  g_dbus_connection_register_object(bus, "/org/kde/KWin/ScreenShot2", node->interfaces[0], &vtable, &service,
                                    nullptr, nullptr);
  GVariant* owned = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", "org.kde.KWin.ScreenShot2", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1,
      nullptr, &error);
  guint32 reply = 0;
  if (owned) g_variant_get(owned, "(u)", &reply);
  if (reply != 1) {
    std::fprintf(stderr, "the service's name is taken\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  return 0;
}
