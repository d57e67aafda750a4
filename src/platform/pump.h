// Timers and the message pump: where input and timer ticks reach the handlers, where the
// screen is presented, and how the program ends.
#pragma once
#include <functional>

namespace platform {

// A timer of a form: ticks run in the pumps once Interval milliseconds have passed.
class Timer {
 public:
  Timer(int interval_ms = 0);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  int Interval() const { return interval_; }
  bool Enabled() const { return enabled_; }
  void Set_Enabled(bool on);
  std::function<void()> On_Timer;

  void Tick_If_Due(long long now_ms);  // the pump's side

 private:
  int interval_;
  bool enabled_ = false, ticking_ = false;
  long long due_ms_ = 0;
};

// Processes pending messages once. When something was drawn on the screen since the last
// pump, that frame is presented first and the pump returns once it has been shown.
void Do_Events();
// Waits ms milliseconds, or less when a key or a mouse button is pressed (the press is
// handled at the next pump). What was drawn on the screen before it is shown first, and the
// wait for that frame's turn is part of the sleep.
void Sleep(int ms);
// The message loop of a program whose Main has returned: runs until the last form unloads.
void Run_Message_Loop();
// Stops the program at once: no handler runs after, whatever is on the stack.
[[noreturn]] void End_Program();

}  // namespace platform
