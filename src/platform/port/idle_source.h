// The port of the idle start: when the user has been idle for the time asked, when they come
// back, when the session ends. Implemented by linux/system/idle_monitor (GNOME's idle monitor),
// wayland/display/idle (the compositor's notifications), x11/display/idle (X's extension).
#pragma once
#include <memory>
#include <string>

namespace platform {

enum class Idle_Change {
  Idle,          // no input for the time asked, and nothing inhibits idleness
  Active,        // input again after an Idle
  Session_Ended  // the display, the compositor or the session bus is gone
};

class Idle_Source {
 public:
  virtual ~Idle_Source() = default;
  // What the source watches, for the user's messages ("GNOME's idle monitor").
  virtual std::string Name() const = 0;
  // Waits for the next change. Idle and Active come in turn, Idle first.
  virtual Idle_Change Next() = 0;
};

// What an opener answers: a source, or why this desktop offers none (empty: not this kind
// of session at all).
struct Idle_Opening {
  std::unique_ptr<Idle_Source> source;
  std::string why_not;
};

}  // namespace platform
