// One connection to the Wayland compositor: the globals the saver uses, the outputs and seats
// as they come and go, and the waits that read the compositor's events (and a few other files').
#pragma once
#include <wayland-client.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct zwlr_layer_shell_v1;
struct zwlr_screencopy_manager_v1;
struct xdg_wm_base;
struct wp_viewporter;

namespace platform::wayland_display {

class Connection;

struct Output {
  Connection* owner = nullptr;
  wl_output* output = nullptr;
  uint32_t global = 0;   // the registry's name of it
  std::string name;      // "HEADLESS-1", "DP-2": the compositor's, else "#<global>"
  int width = 0, height = 0;  // the current mode, device pixels, as the output shows them
  int mode_width = 0, mode_height = 0;  // the same before the transform, as the mode names them
  int x = 0, y = 0;           // its place in the compositor's space (where its desktop lies)
  int refresh_mhz = 0;
  int scale = 1;
  int transform = 0;
  bool described = false;  // its first "done" has come
  int described_transform = 0;  // as the last "done" found it
};

// A seat, listened to from the moment it is bound: its first capabilities come in the same
// round trip as the outputs' descriptions, before anyone asks for its devices.
struct Seat {
  Connection* owner = nullptr;
  wl_seat* seat = nullptr;
  uint32_t global = 0;
  uint32_t version = 0;
  uint32_t capabilities = 0;  // the latest the compositor announced
};

class Connection {
 public:
  // A compositor that lets the program in but does not answer is given this long.
  static constexpr uint64_t Longest_Answer_Ns = 3'000'000'000ull;
  // Null when no compositor answers on WAYLAND_DISPLAY (or WAYLAND_SOCKET) within
  // `answer_within_ns`; one that lets the program in and stays silent is told on stderr.
  static std::unique_ptr<Connection> Open(uint64_t answer_within_ns = Longest_Answer_Ns);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  wl_display* Display() const { return display_; }
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  zwlr_layer_shell_v1* layer_shell = nullptr;
  zwlr_screencopy_manager_v1* screencopy = nullptr;
  uint32_t screencopy_version = 0;
  xdg_wm_base* wm_base = nullptr;
  wp_viewporter* viewporter = nullptr;
  bool mutter = false;  // GNOME's compositor (its gtk_shell1): the desktop comes from the portal

  const std::vector<std::unique_ptr<Output>>& Outputs() const { return outputs_; }
  Output* Find_Output(const std::string& name) const;
  // Told once an output is fully described, and when it goes away.
  std::function<void(Output&)> on_output_added, on_output_removed;
  // Told when a described output's size or rotation changed (a new mode, a transform).
  std::function<void(Output&)> on_output_changed;

  const std::vector<std::unique_ptr<Seat>>& Seats() const { return seats_; }
  // Told at each announcement of a seat's capabilities (its first too), and when it goes away.
  std::function<void(Seat&)> on_seat_changed, on_seat_removed;

  // Another file whose readiness the waits watch (a copy's end); the callback runs from a wait.
  void Watch(int fd, std::function<void()> ready);
  void Forget(int fd);

  // Reads and handles the compositor's events until `deadline_ns` on the monotonic clock, or
  // sooner once `done` answers true (asked before every batch): a deadline passed already
  // costs nothing. False: the connection broke.
  bool Wait_Until(uint64_t deadline_ns, const std::function<bool()>& done);
  // Handles what has arrived without waiting.
  bool Poll();
  // Waits until the compositor has handled every request sent; false when it broke or did not
  // answer within `within_ns`.
  bool Round_Trip(uint64_t within_ns = Longest_Answer_Ns);
  void Flush();

  // The registry's listeners.
  void Global(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
  void Global_Removed(uint32_t name);
  void Output_Described(Output& output);
  void Seat_Capabilities(Seat& seat, uint32_t capabilities);
  void Output_Redescribed(Output& output);

 private:
  Connection() = default;
  bool Read_Events(uint64_t deadline_ns);  // 0: only what has arrived
  bool Seat_Removed(uint32_t name);         // false: no seat of that name

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  std::vector<std::unique_ptr<Output>> outputs_;
  std::vector<std::unique_ptr<Seat>> seats_;
  struct Watched {
    int fd;
    std::function<void()> ready;
  };
  std::vector<Watched> watched_;
};

uint64_t Clock_Ns();

}  // namespace platform::wayland_display
