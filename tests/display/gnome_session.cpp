// Input and screenshots for the GNOME end-to-end tests, on the session bus of a headless GNOME
// Shell: one remote-desktop session of Mutter, made at the start and kept, is a keyboard and a
// pointer that exist before the program starts. Commands, one a line on stdin:
//   key CODE     the evdev key CODE pressed and released (1: Escape)
//   move DX DY   a relative pointer move
//   shot FILE    a PNG of the whole stage, from GNOME Shell's own screenshot service
// It prints "ready" once the session has started, and "done" or "failed" after each command.
#include <gio/gio.h>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// GNOME Shell answers its screenshot service only to a few names; a test bus may lend us one.
constexpr const char* Screenshot_Name = "org.gnome.Screenshot";

GVariant* Call(GDBusConnection* bus, const char* service, const char* object, const char* interface,
               const char* method, GVariant* arguments) {
  GError* error = nullptr;
  GVariant* answer = g_dbus_connection_call_sync(bus, service, object, interface, method, arguments, nullptr,
                                                 G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
  if (!answer) {
    std::fprintf(stderr, "%s.%s: %s\n", interface, method, error->message);
    g_error_free(error);
  }
  return answer;
}

bool Done(GVariant* answer) {
  if (answer) g_variant_unref(answer);
  return answer != nullptr;
}

struct Session {
  GDBusConnection* bus;
  std::string path;

  bool Remote(const char* method, GVariant* arguments) {
    return Done(Call(bus, "org.gnome.Mutter.RemoteDesktop", path.c_str(), "org.gnome.Mutter.RemoteDesktop.Session",
                     method, arguments));
  }

  bool Run(const std::string& line) {
    std::istringstream words(line);
    std::string what;
    words >> what;
    if (what == "key") {
      unsigned code = 0;
      if (!(words >> code)) return false;
      return Remote("NotifyKeyboardKeycode", g_variant_new("(ub)", code, TRUE)) &&
             Remote("NotifyKeyboardKeycode", g_variant_new("(ub)", code, FALSE));
    }
    if (what == "move") {
      double dx = 0, dy = 0;
      if (!(words >> dx >> dy)) return false;
      return Remote("NotifyPointerMotionRelative", g_variant_new("(dd)", dx, dy));
    }
    if (what == "shot") {
      std::string file;
      if (!(words >> file)) return false;
      GVariant* answer = Call(bus, "org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                              "org.gnome.Shell.Screenshot", "Screenshot",
                              g_variant_new("(bbs)", FALSE, FALSE, file.c_str()));
      gboolean made = FALSE;
      if (answer) g_variant_get(answer, "(b&s)", &made, nullptr);
      return Done(answer) && made;
    }
    return false;
  }
};

}  // namespace

int main() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    std::fprintf(stderr, "no session bus: %s\n", error->message);
    return 1;
  }
  GVariant* owned = Call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "RequestName", g_variant_new("(su)", Screenshot_Name, 4u));  // do not queue
  if (!Done(owned)) return 1;
  GVariant* made = Call(bus, "org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                        "org.gnome.Mutter.RemoteDesktop", "CreateSession", nullptr);
  if (!made) return 1;
  const gchar* path = nullptr;
  g_variant_get(made, "(&o)", &path);
  Session session{bus, path};
  g_variant_unref(made);
  if (!session.Remote("Start", nullptr)) return 1;
  std::cout << "ready" << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) std::cout << (session.Run(line) ? "done" : "failed") << std::endl;
  session.Remote("Stop", nullptr);
  g_object_unref(bus);
  return 0;
}
