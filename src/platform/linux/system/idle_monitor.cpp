// GNOME's idle monitor on a private connection to the session bus: an idle watch of the time
// asked, a user-active watch after each idle, their WatchFired signals read as they come, and
// the session manager's idle inhibitors asked when the idle watch fires.
#include "idle_monitor.h"
#include "session_bus.h"
#include <gio/gio.h>
#include <sys/stat.h>
#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>
#include <string>

namespace platform::linux_system {
namespace {

// Turns D-Bus signals into a queue of idle and active changes that the caller drains with Next.
// Open_Idle_Monitor makes a main context and a connection, hands both to an Idle_Monitor, and
// returns it only after Has_Monitor and Start succeed. The signal handlers run only while Next
// iterates that context; they push to changes_ or set ended_, so this state needs no lock. A spell
// that an inhibitor holds back is kept in held_ and reported later, or not at all if the user
// returns first.
constexpr const char* Monitor_Name = "org.gnome.Mutter.IdleMonitor";
constexpr const char* Monitor_Path = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* Session_Manager = "org.gnome.SessionManager";
constexpr const char* Session_Path = "/org/gnome/SessionManager";
constexpr guint Inhibit_Idle = 8;  // the session manager's flag for "do not mark the session idle"


class Idle_Monitor : public Idle_Source {
 public:
  // Takes over the caller's references to both, with the context already pushed as the thread's
  // default. The seconds are widened before multiplying: 5000000 s gives 5000000000 ms, which 32
  // bits cannot hold.
  Idle_Monitor(GMainContext* context, GDBusConnection* bus, unsigned seconds)
      : context_(context), bus_(bus), wait_ms_(guint64(seconds) * 1000) {}

  ~Idle_Monitor() override {
    // Watches go first, since removing them needs the open connection. The pop at the end must
    // happen on the thread that pushed the context, with the context on top of its stack.
    for (guint watch : {idle_watch_, active_watch_, resume_watch_}) Remove_Watch(watch);
    for (guint subscription : subscriptions_) g_dbus_connection_signal_unsubscribe(bus_, subscription);
    g_signal_handlers_disconnect_by_data(bus_, this);
    g_dbus_connection_close_sync(bus_, nullptr, nullptr);
    g_object_unref(bus_);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }

  bool Has_Monitor() {
    GVariant* reply = Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                           g_variant_new("(s)", Monitor_Name));
    gboolean has = FALSE;
    if (reply) g_variant_get(reply, "(b)", &has), g_variant_unref(reply);
    return has;
  }

  // Subscribes before adding the watch, so that no firing can come before its handler is in place.
  // An id of 0 means the watch was not given.
  bool Start() {
    Subscribe(Monitor_Name, Monitor_Name, "WatchFired", Monitor_Path, &Idle_Monitor::On_Watch_Fired);
    Subscribe("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus",
              &Idle_Monitor::On_Owner_Changed);
    Subscribe(Session_Manager, Session_Manager, "InhibitorRemoved", Session_Path,
              &Idle_Monitor::On_Inhibitor_Removed);
    g_signal_connect(bus_, "closed", G_CALLBACK(+[](GDBusConnection*, gboolean, GError*, gpointer self) {
                       static_cast<Idle_Monitor*>(self)->ended_ = true;
                     }), this);
    idle_watch_ = Add_Watch("AddIdleWatch", g_variant_new("(t)", wait_ms_));
    return idle_watch_ != 0;
  }

  std::string Name() const override { return "GNOME's idle monitor (org.gnome.Mutter.IdleMonitor)"; }

  // Blocks until a change is queued or the session ends. Queued changes are handed out before the
  // end is told: with Idle queued and ended_ set, the first call gives Idle and later ones
  // Session_Ended.
  Idle_Change Next() override {
    while (changes_.empty() && !ended_) g_main_context_iteration(context_, TRUE);
    if (changes_.empty()) return Idle_Change::Session_Ended;
    Idle_Change change = changes_.front();
    changes_.pop_front();
    return change;
  }

 private:
  using Handler = void (Idle_Monitor::*)(GVariant*);
  // Lives on the heap because GLib keeps the pointer for as long as the subscription; the last
  // callback given to the subscribe call deletes it.
  struct Subscription {
    Idle_Monitor* self;
    Handler handler;
  };

  void Subscribe(const char* sender, const char* interface, const char* member, const char* path, Handler handler) {
    auto* subscription = new Subscription{this, handler};
    subscriptions_.push_back(g_dbus_connection_signal_subscribe(
        bus_, sender, interface, member, path, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
           gpointer data) {
          auto* subscription = static_cast<Subscription*>(data);
          (subscription->self->*subscription->handler)(parameters);
        },
        subscription, [](gpointer data) { delete static_cast<Subscription*>(data); }));
  }

  // The monitor counts input alone: an inhibitor in force holds the spell back.
  void On_Watch_Fired(GVariant* parameters) {
    guint id = 0;
    g_variant_get(parameters, "(u)", &id);
    // 0 marks an unset watch in the fields below, so letting it through would match an empty
    // active_watch_.
    if (id == 0) return;
    if (id == active_watch_) return Returned();
    if (id != idle_watch_ && id != resume_watch_) return;
    // The resume watch was set for one spell's idle time and would fire at a wrong moment in later
    // spells, so it is used once. With resume_watch_ back at 0, a spell found inhibited again can
    // get a new one.
    if (id == resume_watch_) Remove_Watch(std::exchange(resume_watch_, 0));
    held_ = Inhibited();
    if (!held_) changes_.push_back(Idle_Change::Idle);
    // After a resume firing, the active watch from the spell's first firing is still waiting; a
    // second one would report the return twice.
    if (!active_watch_) active_watch_ = Add_Watch("AddUserActiveWatch", nullptr);
  }

  // A user-active watch fires once and is gone.
  void Returned() {
    active_watch_ = 0;
    Remove_Watch(std::exchange(resume_watch_, 0));
    // A held spell never queued Idle, so its end queues no Active and the two stay paired.
    if (!std::exchange(held_, false)) changes_.push_back(Idle_Change::Active);
  }

  // The held spell counts the whole time again from now, as the compositors' own
  // notifications do once the last inhibitor is gone.
  void On_Inhibitor_Removed(GVariant*) {
    // Goes on only for a held spell with no resume watch yet, and only once no other idle
    // inhibitor remains.
    if (!held_ || resume_watch_ || Inhibited()) return;
    GVariant* reply = Call(Monitor_Name, Monitor_Path, Monitor_Name, "GetIdletime", nullptr);
    if (!reply) return;
    guint64 idle_ms = 0;
    g_variant_get(reply, "(t)", &idle_ms);
    g_variant_unref(reply);
    // An idle watch counts from the last input, not from now, so the idle time so far is added.
    // With a wait of 300000 ms and 420000 ms already idle, it fires at 720000 ms, a full wait from
    // now.
    resume_watch_ = Add_Watch("AddIdleWatch", g_variant_new("(t)", idle_ms + wait_ms_));
  }

  void On_Owner_Changed(GVariant* parameters) {
    const gchar *name = nullptr, *old_owner = nullptr, *new_owner = nullptr;
    // The &s strings point into `parameters` and are not freed here.
    g_variant_get(parameters, "(&s&s&s)", &name, &old_owner, &new_owner);
    // An empty new owner means the name has left the bus, and the watches with it.
    if (std::string(name) == Monitor_Name && !*new_owner) ended_ = true;
  }

  // A failed call counts as not inhibited, so a missing session manager does not hold back the
  // idle change.
  bool Inhibited() {
    GVariant* reply = Call(Session_Manager, Session_Path, Session_Manager, "IsInhibited",
                           g_variant_new("(u)", Inhibit_Idle));
    gboolean inhibited = FALSE;
    if (reply) g_variant_get(reply, "(b)", &inhibited), g_variant_unref(reply);
    return inhibited;
  }

  guint Add_Watch(const char* method, GVariant* parameters) {
    GVariant* reply = Call(Monitor_Name, Monitor_Path, Monitor_Name, method, parameters);
    guint id = 0;
    if (reply) g_variant_get(reply, "(u)", &id), g_variant_unref(reply);
    return id;
  }

  void Remove_Watch(guint id) {
    // Skips unset ids, and makes no calls to a monitor or bus that is already gone.
    if (!id || ended_) return;
    if (GVariant* reply = Call(Monitor_Name, Monitor_Path, Monitor_Name, "RemoveWatch", g_variant_new("(u)", id)))
      g_variant_unref(reply);
  }

  // A method's reply; null when it failed (no such service, or the bus is gone).
  GVariant* Call(const char* name, const char* path, const char* interface, const char* method, GVariant* parameters) {
    // Blocks for up to 5000 ms. Signals that arrive meanwhile wait in the context until Next
    // iterates it again.
    return g_dbus_connection_call_sync(bus_, name, path, interface, method, parameters, nullptr,
                                       G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, nullptr, nullptr);
  }

  GMainContext* context_;
  GDBusConnection* bus_;
  guint64 wait_ms_;
  // Ids given by the monitor, 0 when unset: the lasting watch, the one for the user's return, and
  // the one that times a held spell anew.
  guint idle_watch_ = 0, active_watch_ = 0, resume_watch_ = 0;
  bool held_ = false;  // idle, but an inhibitor held the saver back
  bool ended_ = false;
  std::vector<guint> subscriptions_;
  std::deque<Idle_Change> changes_;
};

}  // namespace

Idle_Opening Open_Idle_Monitor(unsigned seconds) {
  std::string address = Session_Bus_Address();
  if (address.empty()) return {};
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);  // the signals are dispatched here
  auto flags = GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, nullptr);
  if (!bus) {
    // No monitor owns the context yet, so the push and the reference are undone by hand.
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return {};
  }
  // From here the monitor owns context and connection, and the early returns below release both
  // through its destructor.
  auto monitor = std::make_unique<Idle_Monitor>(context, bus, seconds);
  if (!monitor->Has_Monitor()) return {};
  if (!monitor->Start()) return {nullptr, "GNOME's idle monitor refused an idle watch"};
  return {std::move(monitor), {}};
}

}  // namespace platform::linux_system
