// One connection to the Wayland compositor: the globals the saver uses, the outputs as they
// come and go, and the waits that read the compositor's events (and a few other files').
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
  int x = 0, y = 0;           // its place in the compositor's space (where its desktop lies)
  int refresh_mhz = 0;
  int scale = 1;
  int transform = 0;
  bool described = false;  // its first "done" has come
};

class Connection {
 public:
  // Null when no compositor answers on WAYLAND_DISPLAY (or WAYLAND_SOCKET).
  static std::unique_ptr<Connection> Open();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  wl_display* Display() const { return display_; }
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  uint32_t seat_version = 0;
  // The seat's devices as last announced: the first announcement comes while the connection
  // opens, before anyone listens, and a compositor need not repeat it.
  uint32_t seat_capabilities = 0;
  std::function<void(uint32_t)> on_seat_capabilities;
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

  // Another file whose readiness the waits watch (a copy's end); the callback runs from a wait.
  void Watch(int fd, std::function<void()> ready);
  void Forget(int fd);

  // Reads and handles the compositor's events until `deadline_ns` on the monotonic clock, or
  // sooner once `done` answers true (asked before every batch): a deadline passed already
  // costs nothing. False: the connection broke.
  bool Wait_Until(uint64_t deadline_ns, const std::function<bool()>& done);
  // Handles what has arrived without waiting.
  bool Poll();
  bool Round_Trip();
  void Flush();

  // The registry's listeners.
  void Global(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
  void Global_Removed(uint32_t name);
  void Output_Described(Output& output);

 private:
  Connection() = default;
  bool Read_Events(uint64_t deadline_ns);  // 0: only what has arrived

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  std::vector<std::unique_ptr<Output>> outputs_;
  struct Watched {
    int fd;
    std::function<void()> ready;
  };
  std::vector<Watched> watched_;
};

uint64_t Clock_Ns();

}  // namespace platform::wayland_display
