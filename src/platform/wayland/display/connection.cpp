// The registry, the outputs' descriptions, the seats' capabilities, and the one place that
// reads the compositor's socket: prepare, flush, poll (beside the watched files), read, dispatch.
#include "connection.h"
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// Connects to the compositor, binds the globals the backend uses and keeps the lists of outputs
// and seats current. Open makes two round trips; events after that arrive through Read_Events,
// which runs the listeners. These fill an Output or a Seat through its data pointer and call the
// Connection that owns it, which tells the `on_...` callbacks. Wait_Until, Poll and Round_Trip are
// built on Read_Events, so listeners and the callbacks of watched files may run inside each of
// them.
#define namespace namespace_  // the layer shell's glue names an argument so
#include "wlr-layer-shell-unstable-v1-client.h"
#undef namespace
#include "viewporter-client.h"
#include "wlr-screencopy-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace platform::wayland_display {

// Monotonic, so a deadline reckoned from it does not shift when the wall clock is set.
uint64_t Clock_Ns() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1'000'000'000ull + uint64_t(now.tv_nsec);
}

namespace {

Connection& Of(void* data) { return *static_cast<Connection*>(data); }

const wl_registry_listener registry_listener = {
    [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
      Of(data).Global(registry, name, interface, version);
    },
    [](void* data, wl_registry*, uint32_t name) { Of(data).Global_Removed(name); }};

Output& Output_Of(void* data) { return *static_cast<Output*>(data); }

// One description arrives as several events. These handlers only store their values; Output_Done
// acts on them together.
void Output_Geometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
                     const char*, int32_t transform) {
  Output& output = Output_Of(data);
  output.x = x, output.y = y, output.transform = transform;
}
void Output_Mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t refresh) {
  // An output may also list modes it is not using; they must not overwrite the size.
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  Output& output = Output_Of(data);
  output.mode_width = width, output.mode_height = height, output.refresh_mhz = refresh;
}
void Output_Scale(void* data, wl_output*, int32_t factor) { Output_Of(data).scale = factor > 0 ? factor : 1; }
void Output_Name(void* data, wl_output*, const char* name) { Output_Of(data).name = name; }
void Output_Description(void*, wl_output*, const char*) {}

void Output_Done(void* data, wl_output*) {
  Output& output = Output_Of(data);
  // The first "done" announces the output; later ones are compared with what was told before.
  bool first = !output.described;
  output.described = true;
  if (first) output.owner->Output_Described(output);
  else output.owner->Output_Redescribed(output);
}

const wl_output_listener output_listener = {Output_Geometry, Output_Mode, Output_Done, Output_Scale,
                                            Output_Name, Output_Description};

Seat& Seat_Of(void* data) { return *static_cast<Seat*>(data); }

const wl_seat_listener seat_listener = {
    [](void* data, wl_seat*, uint32_t capabilities) {
      Seat& seat = Seat_Of(data);
      seat.owner->Seat_Capabilities(seat, capabilities);
    },
    [](void*, wl_seat*, const char*) {}};

// An unanswered ping lets the compositor take the program for hung.
const xdg_wm_base_listener wm_base_listener = {
    [](void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }};

// Binds the lower of the two versions, as asking for more than is offered is a protocol error:
// offered 6 and wanted 4 binds 4, offered 3 binds 3.
template <class Proxy>
Proxy* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
            uint32_t wanted) {
  return static_cast<Proxy*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

const wl_callback_listener answer_listener = {
    [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }};

// The compositor's socket as libwayland finds it: WAYLAND_DISPLAY (a path, or a name in
// XDG_RUNTIME_DIR), else "wayland-0". Empty when there is none to find.
std::string Socket_Path() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  std::string name = display && *display ? display : "wayland-0";
  if (name[0] == '/') return name;
  // With "wayland-1" and /run/user/1000 the result is /run/user/1000/wayland-1.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && *runtime ? std::string(runtime) + "/" + name : std::string();
}

// A listener whose queue is full holds a plain connect for ever: the kernel waits no longer
// than the send timeout, which is cleared again for libwayland's own use.
wl_display* Connect_Within(uint64_t within_ns) {
  if (std::getenv("WAYLAND_SOCKET")) return wl_display_connect(nullptr);  // handed over open
  std::string path = Socket_Path();
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // The closing zero must fit too, hence `>=`: a field of 108 bytes takes a path of at most 107.
  if (path.empty() || path.size() >= sizeof address.sun_path) return nullptr;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  // 2.5 s becomes 2 s and 500000 us. The kernel takes zero in both fields as no limit, so
  // `within_ns` must be at least 1000.
  timeval limit = {time_t(within_ns / 1'000'000'000ull), suseconds_t(within_ns % 1'000'000'000ull / 1000)};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // Read before close, which may change errno. Only a wait that ran out gets a message; an
    // absent socket fails quietly.
    bool waited = errno == EAGAIN || errno == EINPROGRESS;
    close(fd);
    if (waited) std::fprintf(stderr, "vortan: the Wayland compositor at %s let no connection in\n", path.c_str());
    return nullptr;
  }
  timeval none = {};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none);
  // The display owns the descriptor from here and closes it, also when this call fails.
  return wl_display_connect_to_fd(fd);
}

}  // namespace

// One deadline spans the connect and both round trips: of 3 s, a connect that took 1 s leaves 2 s
// for the rest. On failure the unique_ptr's destructor disconnects.
std::unique_ptr<Connection> Connection::Open(uint64_t answer_within_ns) {
  uint64_t deadline = Clock_Ns() + answer_within_ns;
  wl_display* display = Connect_Within(answer_within_ns);
  if (!display) return nullptr;
  std::unique_ptr<Connection> connection(new Connection());
  connection->display_ = display;
  connection->registry_ = wl_display_get_registry(display);
  wl_registry_add_listener(connection->registry_, &registry_listener, connection.get());
  // The globals, then the outputs' descriptions that binding them asked for.
  auto left = [deadline] {
    // The times are unsigned: past the deadline a plain subtraction would wrap to a huge wait.
    uint64_t now = Clock_Ns();
    return deadline > now ? deadline - now : 0;
  };
  if (connection->Round_Trip(left()) && connection->Round_Trip(left())) return connection;
  // A display error is a broken connection, not silence, so it does not get this message.
  if (wl_display_get_error(display) == 0)
    std::fprintf(stderr, "vortan: the Wayland compositor at %s did not answer within %llu s\n",
                 Socket_Path().c_str(), static_cast<unsigned long long>(answer_within_ns / 1'000'000'000ull));
  return nullptr;
}

// The registry's proxy belongs to the display, so it goes first.
Connection::~Connection() {
  if (registry_) wl_registry_destroy(registry_);
  if (display_) wl_display_disconnect(display_);
}

// Runs for the globals present at the start and for any that appear later, such as an output
// plugged in. Kinds not named here stay unbound.
void Connection::Global(wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  std::string kind = interface;
  if (kind == wl_compositor_interface.name)
    compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
  else if (kind == wl_shm_interface.name)
    shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  else if (kind == wl_seat_interface.name) {
    // On the heap because the listener keeps its address, while `seats_` may move its elements as
    // it grows. Outputs are held the same way.
    auto seat = std::make_unique<Seat>();
    seat->owner = this;
    seat->global = name;
    // The same limit as in the bind below, so this is the bound version, by which Seat_Removed
    // picks its way to let go.
    seat->version = std::min(version, 5u);
    seat->seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
    wl_seat_add_listener(seat->seat, &seat_listener, seat.get());
    seats_.push_back(std::move(seat));
  } else if (kind == zwlr_layer_shell_v1_interface.name)
    layer_shell = Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 4);
  else if (kind == zwlr_screencopy_manager_v1_interface.name) {
    // Output_Capture reads this to know whether "buffer_done" will come.
    screencopy_version = std::min(version, 3u);
    screencopy = Bind<zwlr_screencopy_manager_v1>(registry, name, &zwlr_screencopy_manager_v1_interface, version, 3);
  } else if (kind == xdg_wm_base_interface.name) {
    wm_base = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
    xdg_wm_base_add_listener(wm_base, &wm_base_listener, this);
  } else if (kind == wp_viewporter_interface.name)
    viewporter = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
  else if (kind == "gtk_shell1")
    mutter = true;
  else if (kind == wl_output_interface.name) {
    auto output = std::make_unique<Output>();
    output->global = name;
    output->owner = this;
    // A name such as "#12" serves until the compositor sends a real one, so Find_Output has
    // something to match.
    output->name = "#" + std::to_string(name);
    output->output = Bind<wl_output>(registry, name, &wl_output_interface, version, 4);
    wl_output_add_listener(output->output, &output_listener, output.get());
    outputs_.push_back(std::move(output));
  }
}

// Only the number is given, not the kind: the seats are searched first, then the outputs, and a
// number found in neither is ignored.
void Connection::Global_Removed(uint32_t name) {
  if (Seat_Removed(name)) return;
  auto it = std::find_if(outputs_.begin(), outputs_.end(), [&](const auto& o) { return o->global == name; });
  if (it == outputs_.end()) return;
  // Out of the list before the callback runs, so the callback no longer finds it there, yet alive
  // until this method ends.
  std::unique_ptr<Output> gone = std::move(*it);
  outputs_.erase(it);
  // An output that was never described was never announced, so its removal is not told either.
  if (gone->described && on_output_removed) on_output_removed(*gone);
  // The release request exists from version 3; on an older one only the local proxy can be
  // destroyed.
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(gone->output)) >= 3) wl_output_release(gone->output);
  else wl_output_destroy(gone->output);
}

namespace {

// A quarter turn swaps the mode's sides.
void Size_As_Shown(Output& output) {
  // The odd transforms, 1, 3, 5 and 7, are the quarter turns, plain or flipped: a 1920x1080 mode
  // at transform 1 is shown as 1080x1920.
  bool turned = output.transform % 2 == 1;
  output.width = turned ? output.mode_height : output.mode_width;
  output.height = turned ? output.mode_width : output.mode_height;
}

}  // namespace

// Outputs found during Open come through here before the caller holds the Connection, so it must
// look those up itself rather than wait for `on_output_added`.
void Connection::Output_Described(Output& output) {
  Size_As_Shown(output);
  output.described_transform = output.transform;
  if (on_output_added) on_output_added(output);
}

// Whoever uses the seat's devices lets them go first.
bool Connection::Seat_Removed(uint32_t name) {
  auto it = std::find_if(seats_.begin(), seats_.end(), [&](const auto& s) { return s->global == name; });
  if (it == seats_.end()) return false;
  std::unique_ptr<Seat> gone = std::move(*it);
  seats_.erase(it);
  if (on_seat_removed) on_seat_removed(*gone);
  if (gone->version >= WL_SEAT_RELEASE_SINCE_VERSION) wl_seat_release(gone->seat);
  else wl_seat_destroy(gone->seat);
  // Tells Global_Removed that the number was a seat's and needs no search among the outputs.
  return true;
}

// The event carries the whole set, not a change: a bit now absent means that device is gone.
void Connection::Seat_Capabilities(Seat& seat, uint32_t capabilities) {
  seat.capabilities = capabilities;
  if (on_seat_changed) on_seat_changed(seat);
}

// Events come again for any change (a scale, a name): only the size and rotation are told.
void Connection::Output_Redescribed(Output& output) {
  // The old size must be saved before Size_As_Shown overwrites it.
  int width = output.width, height = output.height;
  Size_As_Shown(output);
  // The rotation is compared by itself because a half turn keeps the size: 1920x1080 stays so from
  // transform 0 to 2. Output_Geometry has already replaced `transform`, hence the separate
  // `described_transform`.
  bool changed = output.width != width || output.height != height || output.transform != output.described_transform;
  output.described_transform = output.transform;
  if (changed && on_output_changed) on_output_changed(output);
}

// The pointer is good until that output is removed; null when no output has the name.
Output* Connection::Find_Output(const std::string& name) const {
  for (const auto& output : outputs_)
    if (output->name == name) return output.get();
  return nullptr;
}

// The descriptor stays the caller's and is not closed here. The callback also runs on a hang-up or
// error, and must read the file or forget it, else every later wait ends at once.
void Connection::Watch(int fd, std::function<void()> ready) { watched_.push_back({fd, std::move(ready)}); }

void Connection::Forget(int fd) {
  std::erase_if(watched_, [&](const Watched& w) { return w.fd == fd; });
}

// One turn of the loop. True means that the connection is alive, not that something came; false
// means that it is lost.
bool Connection::Read_Events(uint64_t deadline_ns) {
  // Preparing is refused while events are queued. They are dispatched first, or the poll could
  // sleep on events already read.
  while (wl_display_prepare_read(display_) != 0)
    if (wl_display_dispatch_pending(display_) < 0) return false;
  // EAGAIN only means that the socket is full; the rest goes out with a later flush. After a
  // successful prepare, each way out must read or cancel.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display_);
    return false;
  }
  std::vector<pollfd> fds = {{wl_display_get_fd(display_), POLLIN, 0}};
  for (const Watched& watched : watched_) fds.push_back({watched.fd, POLLIN, 0});
  uint64_t now = Clock_Ns();
  // A deadline already past gives a zero timeout: a look without waiting.
  uint64_t left = deadline_ns > now ? deadline_ns - now : 0;
  timespec timeout = {time_t(left / 1'000'000'000ull), long(left % 1'000'000'000ull)};
  int ready = ppoll(fds.data(), fds.size(), &timeout, nullptr);
  if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    if (wl_display_read_events(display_) < 0) return false;
  } else {
    // Reached on a timeout, on a signal, or when only watched files are ready.
    wl_display_cancel_read(display_);
  }
  if (wl_display_dispatch_pending(display_) < 0) return false;
  std::vector<std::function<void()>> callbacks;  // a callback may forget its own file
  for (size_t i = 1; i < fds.size(); ++i)
    if (fds[i].revents) callbacks.push_back(watched_[i - 1].ready);
  for (auto& callback : callbacks) callback();
  return true;
}

// True also when time runs out, so a caller that needs `done` must check it again. An empty `done`
// waits out the whole time.
bool Connection::Wait_Until(uint64_t deadline_ns, const std::function<bool()>& done) {
  while (Clock_Ns() < deadline_ns && !(done && done()))
    if (!Read_Events(deadline_ns)) return false;
  return true;
}

// Deadline 0 is long past, so this takes what is there and returns.
bool Connection::Poll() { return Read_Events(0); }

// The compositor handles requests in order, so once the sync is answered, the events that earlier
// requests caused at once have been dispatched too.
bool Connection::Round_Trip(uint64_t within_ns) {
  bool answered = false;
  wl_callback* answer = wl_display_sync(display_);
  wl_callback_add_listener(answer, &answer_listener, &answered);
  bool alive = Wait_Until(Clock_Ns() + within_ns, [&answered] { return answered; });
  wl_callback_destroy(answer);  // an answer that comes later finds no listener
  // `alive` is also true after a timeout, so both are needed.
  return alive && answered;
}

// For requests that should leave before the next Read_Events, which flushes as well. A failure is
// not reported here.
void Connection::Flush() { wl_display_flush(display_); }

}  // namespace platform::wayland_display
