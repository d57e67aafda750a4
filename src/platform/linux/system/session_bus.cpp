// The session bus's address as libdbus would find it, less the ways that start one, and the
// wait on a main context that a timeout source bounds.
#include "session_bus.h"
#include <gio/gio.h>
#include <sys/stat.h>
#include <time.h>
#include <cstdlib>
#include <cstring>

namespace platform::linux_system {
namespace {

// Finds the address of a session bus and turns a GLib main context for a bounded time. The address
// comes from the environment, else from a socket in the runtime folder, and is empty when neither
// serves. The wait is limited by a timer in whole milliseconds, rounded up: 1 ns left gives 1 ms,
// and a passed deadline gives 0.
guint Milliseconds_Until(uint64_t deadline_ns) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t now_ns = uint64_t(now.tv_sec) * 1'000'000'000ull + uint64_t(now.tv_nsec);
  return deadline_ns > now_ns ? guint((deadline_ns - now_ns + 999'999) / 1'000'000) : 0;
}

}  // namespace

std::string Session_Bus_Address() {
  const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // An address may list several entries separated by semicolons, so "autolaunch:" is looked for
  // anywhere in it.
  if (named && *named)
    return std::strstr(named, "autolaunch:") || std::strncmp(named, "disabled:", 9) == 0 ? "" : named;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return "";
  std::string path = std::string(runtime) + "/bus";
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) return "";
  gchar* escaped = g_dbus_address_escape_value(path.c_str());
  std::string address = std::string("unix:path=") + escaped;
  g_free(escaped);
  return address;
}

void Iterate_Until(GMainContext* context, uint64_t deadline_ns, const std::function<bool()>& done) {
  g_main_context_push_thread_default(context);
  bool late = false;
  // The timer wakes the blocking iteration when nothing else arrives. It points at the local
  // `late`, so it is destroyed before this returns.
  GSource* timer = g_timeout_source_new(Milliseconds_Until(deadline_ns));
  g_source_set_callback(timer, [](gpointer data) {
    *static_cast<bool*>(data) = true;
    return gboolean(G_SOURCE_REMOVE);
  }, &late, nullptr);
  g_source_attach(timer, context);
  while (!done() && !late) g_main_context_iteration(context, TRUE);
  g_source_destroy(timer);
  g_source_unref(timer);
  g_main_context_pop_thread_default(context);
}

}  // namespace platform::linux_system
