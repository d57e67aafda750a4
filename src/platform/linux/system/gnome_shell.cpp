// The Shell's "OverviewActive" property on the session bus, which GNOME Shell 43 lets any
// program of the session set.
#include "gnome_shell.h"
#include <gio/gio.h>
#include <cstdlib>
#include <string>
#include "session_bus.h"

namespace platform::linux_system {
namespace {

// Asks GNOME Shell over D-Bus whether its Overview is open and sets the property to false only
// when it is. Leave_Gnome_Overview opens its own bus connection, reads through Overview_Open,
// writes through the same Call_Shell and drops the connection; a failed step just ends the work.
// On_Gnome_Wayland stands apart and reads only the environment.
constexpr int Longest_Answer_Ms = 200;  // a Shell that does not answer leaves the start alone

// The call takes over a floating `arguments`, so callers do not free it. An error or a timeout
// gives null; otherwise the caller owns the reply.
GVariant* Call_Shell(GDBusConnection* bus, const char* method, GVariant* arguments) {
  return g_dbus_connection_call_sync(bus, "org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties",
                                     method, arguments, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, Longest_Answer_Ms,
                                     nullptr, nullptr);
}

bool Overview_Open(GDBusConnection* bus) {
  GVariant* answer = Call_Shell(bus, "Get", g_variant_new("(ss)", "org.gnome.Shell", "OverviewActive"));
  if (!answer) return false;
  GVariant* value = nullptr;
  g_variant_get(answer, "(v)", &value);
  // g_variant_get_boolean demands a boolean, so a value of another type counts as closed.
  bool open = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
  g_variant_unref(value);
  g_variant_unref(answer);
  return open;
}

}  // namespace

bool On_Gnome_Wayland() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
  if (!wayland || !*wayland || !desktops) return false;
  // Colons at both ends let only whole entries match: "ubuntu:GNOME" becomes ":ubuntu:GNOME:" and
  // matches, while "GNOME-Classic" alone does not.
  std::string list = std::string(":") + desktops + ":";
  return list.find(":GNOME:") != std::string::npos;
}

void Leave_Gnome_Overview() {
  std::string address = linux_system::Session_Bus_Address();
  if (address.empty()) return;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  if (!bus) return;
  if (Overview_Open(bus)) {
    GVariant* answer = Call_Shell(
        bus, "Set", g_variant_new("(ssv)", "org.gnome.Shell", "OverviewActive", g_variant_new_boolean(FALSE)));
    if (answer) g_variant_unref(answer);
  }
  g_object_unref(bus);
}

}  // namespace platform::linux_system
