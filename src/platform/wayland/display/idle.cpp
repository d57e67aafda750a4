// Idle notifications on a connection of their own: the seat, one notification object of the
// time asked, and its idled/resumed events read as they come. Both protocols leave an idle
// inhibitor (a playing video) to the compositor: it sends no idle while one is in force.
#include "idle.h"
#include <wayland-client.h>
#include <cstdlib>
#include <deque>
#include <string>
#include "ext-idle-notify-v1-client.h"
#include "idle-client.h"

namespace platform::wayland_display {
namespace {

// Opens a private Wayland connection and turns the compositor's idle and resumed events into a
// queue that a caller drains one change at a time. Open_Idle_Source connects, hands the display to
// a new source and calls Open, which binds the globals and requests a notification from one of the
// two protocols. The listeners run only while the display is dispatched, first in Open's round
// trip and afterwards inside Next. They append to the queue that Next empties, so Open must have
// succeeded before Next is called.
class Idle_Notifications : public Idle_Source {
 public:
  explicit Idle_Notifications(wl_display* display) : display_(display) {}
  ~Idle_Notifications() override {
    // Notifications go before the objects that made them, and the display last, since every proxy
    // needs a live connection to be destroyed. Each pointer is tested because Open may have
    // returned early.
    if (ext_notification_) ext_idle_notification_v1_destroy(ext_notification_);
    if (kde_timeout_) org_kde_kwin_idle_timeout_release(kde_timeout_);
    if (ext_notifier_) ext_idle_notifier_v1_destroy(ext_notifier_);
    if (kde_idle_) org_kde_kwin_idle_destroy(kde_idle_);
    if (seat_) wl_seat_destroy(seat_);
    if (registry_) wl_registry_destroy(registry_);
    if (display_) wl_display_disconnect(display_);
  }

  // Asks for the notification; the reason when the compositor has no way.
  std::string Open(unsigned seconds) {
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &registry_listener, this);
    // The registry announces its globals before this round trip ends, so Global has already filled
    // the seat and notifier pointers when the checks below read them.
    if (wl_display_roundtrip(display_) < 0) return "the Wayland compositor closed the connection";
    if (!seat_) return "the Wayland compositor has no seat";
    uint32_t milliseconds = seconds * 1000u;
    // With both protocols on offer only this one is used, so a change is not queued twice. Ten
    // seconds are requested as 10000 milliseconds.
    if (ext_notifier_) {
      ext_notification_ = ext_idle_notifier_v1_get_idle_notification(ext_notifier_, milliseconds, seat_);
      ext_idle_notification_v1_add_listener(ext_notification_, &ext_listener, this);
      name_ = "the compositor's idle notifications (ext-idle-notify-v1)";
    } else if (kde_idle_) {
      kde_timeout_ = org_kde_kwin_idle_get_idle_timeout(kde_idle_, seat_, milliseconds);
      org_kde_kwin_idle_timeout_add_listener(kde_timeout_, &kde_listener, this);
      name_ = "the compositor's idle notifications (org_kde_kwin_idle)";
    } else {
      return "the Wayland compositor offers no idle notifications (neither ext-idle-notify-v1 nor "
             "org_kde_kwin_idle)";
    }
    // Requests sit in a client-side buffer until flushed; sending now starts the compositor's
    // count without waiting for the first Next.
    if (wl_display_flush(display_) < 0) return "the Wayland compositor closed the connection";
    return {};
  }

  std::string Name() const override { return name_; }

  Idle_Change Next() override {
    // One dispatch may bring several changes or none that matter here, hence the loop and the
    // queue. Changes already queued are returned without touching the connection.
    while (changes_.empty())
      if (wl_display_dispatch(display_) < 0) return Idle_Change::Session_Ended;
    Idle_Change change = changes_.front();
    changes_.pop_front();
    return change;
  }

  void Global(uint32_t name, const char* interface, uint32_t version) {
    std::string kind = interface;
    // The first seat announced is kept and later ones are ignored. Version 1 is bound throughout,
    // which every compositor offering the interface supports.
    if (kind == wl_seat_interface.name && !seat_)
      seat_ = static_cast<wl_seat*>(wl_registry_bind(registry_, name, &wl_seat_interface, 1));
    else if (kind == ext_idle_notifier_v1_interface.name)
      ext_notifier_ = static_cast<ext_idle_notifier_v1*>(
          wl_registry_bind(registry_, name, &ext_idle_notifier_v1_interface, 1));
    else if (kind == org_kde_kwin_idle_interface.name)
      kde_idle_ = static_cast<org_kde_kwin_idle*>(wl_registry_bind(registry_, name, &org_kde_kwin_idle_interface, 1));
  }
  void Changed(Idle_Change change) { changes_.push_back(change); }

 private:
  static Idle_Notifications& Of(void* data) { return *static_cast<Idle_Notifications*>(data); }
  // libwayland keeps pointers to these tables and to the object passed as data, so the tables are
  // static and the object stays at one address on the heap.
  static constexpr wl_registry_listener registry_listener = {
      [](void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
        Of(data).Global(name, interface, version);
      },
      [](void*, wl_registry*, uint32_t) {}};
  static constexpr ext_idle_notification_v1_listener ext_listener = {
      [](void* data, ext_idle_notification_v1*) { Of(data).Changed(Idle_Change::Idle); },
      [](void* data, ext_idle_notification_v1*) { Of(data).Changed(Idle_Change::Active); }};
  static constexpr org_kde_kwin_idle_timeout_listener kde_listener = {
      [](void* data, org_kde_kwin_idle_timeout*) { Of(data).Changed(Idle_Change::Idle); },
      [](void* data, org_kde_kwin_idle_timeout*) { Of(data).Changed(Idle_Change::Active); }};

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  ext_idle_notifier_v1* ext_notifier_ = nullptr;
  org_kde_kwin_idle* kde_idle_ = nullptr;
  ext_idle_notification_v1* ext_notification_ = nullptr;
  org_kde_kwin_idle_timeout* kde_timeout_ = nullptr;
  std::string name_;
  std::deque<Idle_Change> changes_;
};

}  // namespace

Idle_Opening Open_Idle_Source(unsigned seconds) {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  // An empty WAYLAND_DISPLAY counts as unset, while WAYLAND_SOCKET need only exist.
  if (!(name && *name) && !std::getenv("WAYLAND_SOCKET")) return {};
  wl_display* display = wl_display_connect(nullptr);
  if (!display)
    return {nullptr, std::string("no Wayland compositor answers at the socket ") + (name && *name ? name : "WAYLAND_SOCKET")};
  auto source = std::make_unique<Idle_Notifications>(display);
  std::string why_not = source->Open(seconds);
  // Returning here destroys the source, which also disconnects the display it took over.
  if (!why_not.empty()) return {nullptr, why_not};
  return {std::move(source), {}};
}

}  // namespace platform::wayland_display
