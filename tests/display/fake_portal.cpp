// A stand-in for the desktop portal and its permission store on the session bus, for the
// end-to-end tests of the saver's side of GNOME's screenshot: the store holds the consent,
// and the screenshot answers in the one way named:
//   vortan_fake_portal MODE PICTURE
// MODE: late (PICTURE copied to $HOME/Screenshot.png and named a second later), outside
// (PICTURE itself named, outside the home folder), link ($HOME/Screenshot.png made a link to
// PICTURE and named), refused (the user said no). Prints "ready" once it owns both names.
#include <gio/gio.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Serves two D-Bus objects from one main loop, both dispatched through Call. A Lookup is answered
// on the spot. A Screenshot first returns a request handle, and its result follows as a Response
// signal from Respond, sent directly or by a timer. An Answer carries what that signal needs
// beyond the method call, while the one Service in main is shared by both objects.
constexpr const char* Interfaces_Xml =
    "<node><interface name='org.freedesktop.portal.Screenshot'><method name='Screenshot'>"
    "<arg type='s' direction='in'/><arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
    "</interface><interface name='org.freedesktop.impl.portal.PermissionStore'><method name='Lookup'>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='a{sas}' direction='out'/>"
    "<arg type='v' direction='out'/></method></interface></node>";

// Allocated by Screenshot and deleted by Respond, so it outlives the call when a timer sends the
// signal. An empty uri means the results carry none.
struct Answer {
  GDBusConnection* bus;
  std::string caller, handle, uri;
  guint32 response;
};

struct Service {
  std::string mode, picture, home;
};

// Runs once for each Answer, which it frees. G_SOURCE_REMOVE keeps the timer from firing again on
// the freed pointer; the direct call ignores the return value.
gboolean Respond(gpointer data) {
  auto* answer = static_cast<Answer*>(data);
  GVariantBuilder results;
  g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
  if (!answer->uri.empty()) g_variant_builder_add(&results, "{sv}", "uri", g_variant_new_string(answer->uri.c_str()));
  g_dbus_connection_emit_signal(answer->bus, answer->caller.c_str(), answer->handle.c_str(),
                                "org.freedesktop.portal.Request", "Response",
                                g_variant_new("(ua{sv})", answer->response, &results), nullptr);
  g_dbus_connection_flush_sync(answer->bus, nullptr, nullptr);
  delete answer;
  return G_SOURCE_REMOVE;
}

// Gives "" when no URI can be made, as for a relative path, and Respond then leaves the uri out.
std::string Uri(const std::string& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  std::string text = uri ? uri : "";
  g_free(uri);
  return text;
}

void Screenshot(GDBusConnection* bus, GDBusMethodInvocation* invocation, GVariant* parameters, Service& service) {
  GVariant* options = g_variant_get_child_value(parameters, 1);
  const gchar* token = "t";
  g_variant_lookup(options, "handle_token", "&s", &token);
  // The handle is built from the caller's unique name without its colon and with dots as
  // underscores: :1.42 with token abc gives a path ending in request/1_42/abc. A caller can thus
  // work out the path and subscribe before it calls.
  std::string caller = g_dbus_method_invocation_get_sender(invocation), sender = caller.substr(1);
  for (char& c : sender)
    if (c == '.') c = '_';
  auto* answer = new Answer{bus, caller, "/org/freedesktop/portal/desktop/request/" + sender + "/" + token, "", 0};
  // The token points into options, so this release has to wait until the handle has been built.
  g_variant_unref(options);
  // The reply goes out before any Response signal, so the caller has the handle first.
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", answer->handle.c_str()));
  std::string taken = service.home + "/Screenshot.png";
  if (service.mode == "late") {
    gchar* bytes = nullptr;
    gsize size = 0;
    if (g_file_get_contents(service.picture.c_str(), &bytes, &size, nullptr))
      g_file_set_contents(taken.c_str(), bytes, gssize(size), nullptr);
    g_free(bytes);
    answer->uri = Uri(taken);
    // The picture is already written by now; only the signal waits the 1000 ms, and the main loop
    // stays free to serve other calls.
    g_timeout_add(1000, Respond, answer);
    return;
  }
  if (service.mode == "outside") answer->uri = Uri(service.picture);
  if (service.mode == "link") {
    // symlink does not replace an existing file, so Screenshot.png must not be in the home folder
    // yet.
    if (symlink(service.picture.c_str(), taken.c_str()) != 0) std::perror("symlink");
    answer->uri = Uri(taken);
  }
  if (service.mode == "refused") answer->response = 1;
  Respond(answer);
}

void Call(GDBusConnection* bus, const gchar*, const gchar*, const gchar* interface, const gchar* method,
          GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto& service = *static_cast<Service*>(data);
  if (g_str_equal(method, "Screenshot")) {
    Screenshot(bus, invocation, parameters, service);
    return;
  }
  // The interface XML declares just two methods, so what is left is Lookup. Its arguments are not
  // looked at: the same single "yes" entry answers whatever table or id is asked for.
  GVariantBuilder table;
  g_variant_builder_init(&table, G_VARIANT_TYPE("a{sas}"));
  const gchar* yes[] = {"yes", nullptr};
  g_variant_builder_add(&table, "{s^as}", "", yes);
  (void)interface;
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(a{sas}v)", &table, g_variant_new_byte(0)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vortan_fake_portal late|outside|link|refused PICTURE\n");
    return 2;
  }
  const char* home = std::getenv("HOME");
  Service service{argv[1], argv[2], home ? home : ""};
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return 1;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(Interfaces_Xml, nullptr);
  const GDBusInterfaceVTable table = {Call, nullptr, nullptr, {}};
  // The indices follow the order of the interfaces in Interfaces_Xml; reordering them there would
  // put the wrong methods on each object.
  g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", node->interfaces[0], &table, &service,
                                    nullptr, nullptr);
  g_dbus_connection_register_object(bus, "/org/freedesktop/impl/portal/PermissionStore", node->interfaces[1], &table,
                                    &service, nullptr, nullptr);
  for (const char* name : {"org.freedesktop.portal.Desktop", "org.freedesktop.impl.portal.PermissionStore"}) {
    GVariant* owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", name, 4u),
                                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!owned) return 1;
    g_variant_unref(owned);
  }
  std::printf("ready\n");
  // Output to a pipe is buffered and the loop below does not end by itself, so without the flush a
  // waiting test would not see the line.
  std::fflush(stdout);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  return 0;
}
