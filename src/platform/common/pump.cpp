// The message pump: input and timer ticks reach the handlers here, and the screen surface
// is presented here, paced to the display so that one pass of drawing is one frame.
#include "platform/pump.h"
#include <algorithm>
#include <cstdlib>
#include "platform/port/backend.h"
#include "session.h"

namespace platform {

bool Present_Screen_Areas() {
  Session& session = Current_Session();
  if (session.screen_dirty.Empty()) return false;
  Rect dirty = session.screen_dirty;
  std::vector<Rect> areas;
  areas.swap(session.screen_dirty_areas);
  bool scattered = areas.size() < Max_Dirty_Areas;  // else the list stopped growing
  session.screen_dirty = {};
  Backend& backend = Current_Backend();
  bool shown = false;
  for (Form* form : session.loaded_forms) {
    if (!form->Shown() || form->Embedded()) continue;
    Rect window = form->Screen_Area();
    if (Intersect(dirty, window).Empty()) continue;
    if (scattered) {
      std::vector<Rect> parts;
      for (const Rect& area : areas)
        if (Rect part = Intersect(area, window); !part.Empty()) parts.push_back(part);
      backend.Present_Areas(*form, parts);
    } else {
      backend.Present(*form, Intersect(dirty, window));
    }
    shown = true;
  }
  return shown;
}

namespace {

// Asking the system costs more than a frame should: its answer is kept for a second. A
// rate no display has stands for the usual 60.
double Frames_Per_Second() {
  Session& session = Current_Session();
  Backend& backend = Current_Backend();
  uint64_t now = backend.Clock_Ns();
  if (session.refresh_rate_read_ns && now - session.refresh_rate_read_ns < 1'000'000'000ull)
    return session.refresh_rate;
  double rate = backend.Refresh_Rate();
  session.refresh_rate = rate >= 30 && rate <= 360 ? rate : 60;
  session.refresh_rate_read_ns = now;
  return session.refresh_rate;
}

long long Now_Ms() { return (long long)(Current_Backend().Clock_Ns() / 1000000); }

// Shows what was drawn since the last frame and keeps the frame to the display's schedule;
// nothing happens when nothing was drawn.
void Present_Frame() {
  Session& session = Current_Session();
  bool shown = Present_Screen_Areas();
  shown = session.screen_copied || shown;
  session.screen_copied = false;
  if (!shown) return;
  Backend& backend = Current_Backend();
  backend.Flush_Frame();
  // Frames keep to a fixed schedule, so a late wake-up does not push back every later
  // frame; after a long stall the schedule starts again from now. Only a press cuts the
  // wait short (moves come in floods and must not speed the frames up).
  uint64_t frame_ns = uint64_t(1e9 / Frames_Per_Second());
  uint64_t now = backend.Clock_Ns();
  if (session.next_frame_ns == 0 || now > session.next_frame_ns + frame_ns) session.next_frame_ns = now;
  if (session.next_frame_ns > now) backend.Sleep_Until_Press(session.next_frame_ns);
  session.next_frame_ns += frame_ns;
  backend.Wait_Frame_Read();
}

void Paint_And_Present() {
  for (Form* form : Current_Session().loaded_forms) form->Paint_Pending();
  Present_Frame();
}

void Deliver_Posted_Closes() {
  Session& session = Current_Session();
  std::vector<HWND> closes;
  closes.swap(session.posted_closes);
  for (HWND window : closes)
    if (Form* form = Form_Of(window)) form->Unload();
}

void Tick_Timers() {
  long long now = Now_Ms();
  std::vector<Timer*> timers = Current_Session().timers;  // a handler may add or drop one
  for (Timer* timer : timers)
    if (std::find(Current_Session().timers.begin(), Current_Session().timers.end(), timer) !=
        Current_Session().timers.end())
      timer->Tick_If_Due(now);
}

}  // namespace

Timer::Timer(int interval_ms) : interval_(interval_ms) { Current_Session().timers.push_back(this); }

Timer::~Timer() { std::erase(Current_Session().timers, this); }

void Timer::Set_Enabled(bool on) {
  if (on && !enabled_) due_ms_ = Now_Ms() + interval_;
  enabled_ = on;
}

void Timer::Tick_If_Due(long long now_ms) {
  if (!enabled_ || interval_ <= 0 || ticking_ || now_ms < due_ms_) return;
  due_ms_ = now_ms + interval_;
  ticking_ = true;
  if (On_Timer) On_Timer();
  ticking_ = false;
}

void Do_Events() {
  Record_Call([] { return std::string("DoEvents"); });
  Paint_And_Present();
  Current_Backend().Process_Events();
  Deliver_Posted_Closes();
  Tick_Timers();
}

void Sleep(int ms) {
  Record_Call([&] { return "Sleep " + std::to_string(ms); });
  // A press cuts a sleep short: it is handled at the next pump all the same, and the saver's
  // one-second pause after a reveal must not hold up the key or click that ends it.
  Backend& backend = Current_Backend();
  uint64_t until = backend.Clock_Ns() + uint64_t(std::max(ms, 0)) * 1000000ull;
  // What was drawn before the sleep is on the screen during it, as on a screen that shows
  // drawing at once; the wait for that frame's turn counts towards the sleep.
  Present_Frame();
  backend.Sleep_Until_Press(until);
}

void Run_Message_Loop() {
  Session& session = Current_Session();
  session.main_returned = true;
  while (!session.loaded_forms.empty()) {
    Do_Events();
    int wait = 50;
    for (Timer* timer : session.timers)
      if (timer->Enabled()) wait = std::clamp(timer->Interval(), 1, wait);
    Current_Backend().Wait_For_Events(wait);
  }
  End_Program();
}

void End_Program() {
  Record_Call([] { return std::string("End"); });
  Current_Backend().End_Program();
  std::abort();  // a backend whose end returned has broken its contract
}

}  // namespace platform
