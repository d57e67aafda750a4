// The recording backend: no display, no waiting; time moves only when the program sleeps
// or a frame is presented.
#include "backend.h"
#include <algorithm>
#include "platform/common/session.h"

namespace platform::fake {

// Plays the display for tests by logging window calls, advancing a counted clock and feeding
// scripted input to the program. Each Process_Events counts a pump, starts the events whose
// awaited call has been logged, and delivers those now due. The desktop picture is built here from
// the screen size, which works because the size members are declared before it.
Fake_Backend::Fake_Backend() : desktop(Test_Desktop(screen_width, screen_height)) {}

std::vector<std::string> Fake_Backend::Calls_Starting(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& call : log)
    if (call.rfind(prefix, 0) == 0) out.push_back(call);
  return out;
}

void Fake_Backend::Record(std::string call) {
  if (!record_blits && call.rfind("BitBlt", 0) == 0) return;
  log.push_back(std::move(call));
}

// Scripted input that waits for a call: its pump count starts once the call is in the log.
void Fake_Backend::Start_Waiting_Input() {
  // log_seen_ lasts between pumps, so each log entry is checked once, at the first pump after it
  // was written.
  for (; log_seen_ < log.size(); ++log_seen_)
    for (Scripted_Input& event : input) {
      // The count drops only when the whole entry equals after_call, because the earlier tests cut
      // the expression short. With after_count 2 the first match leaves 1 and waits, the second
      // reaches 0 and goes on; 0 and 1 both start at the first match.
      if (event.after_call.empty() || event.after_call != log[log_seen_] || --event.after_count > 0) continue;
      event.after_call.clear();
      // Turns the relative count into an absolute one: 3 at pump 10 becomes 13, while 0 is due in
      // this same pump.
      event.at_pump += pumps;
    }
}

void Fake_Backend::Capture_Desktop(Surface& screen) { Copy_Top_Left(desktop, screen); }

HWND Fake_Backend::Create_Window(Form& form) {
  log.push_back("CreateWindow " + To_Utf8(form.Caption()));
  return next_window_++;
}

void Fake_Backend::Show_Window(Form& form) { log.push_back("ShowWindow " + To_Utf8(form.Caption())); }
void Fake_Backend::Destroy_Window(Form& form) { log.push_back("DestroyWindow " + To_Utf8(form.Caption())); }
void Fake_Backend::Set_Topmost(Form& form) { log.push_back("Topmost " + To_Utf8(form.Caption())); }

void Fake_Backend::Present(Form&, const Rect&) {
  ++frames;
  clock_ns += 16'666'667ull;  // a frame takes its time on the fake display too
}

bool Fake_Backend::Embed(Form& form, HWND parent) {
  log.push_back("Embed " + To_Utf8(form.Caption()) + " in " + std::to_string((long long)parent));
  // Only a parent listed in foreign_rects accepts a form; the attempt is logged either way.
  return foreign_rects.count(parent) > 0;
}

void Fake_Backend::Process_Events() {
  ++pumps;
  Start_Waiting_Input();
  Session& session = Current_Session();
  // Input goes to the form shown last, as the topmost window takes it.
  Form* target = nullptr;
  for (Form* form : session.loaded_forms)
    if (form->Shown()) target = form;
  std::vector<Scripted_Input> due, later;
  for (const auto& event : input)
    (event.after_call.empty() && event.at_pump <= pumps ? due : later).push_back(event);
  // The due events leave the script before delivery, so a handler that pumps again does not get
  // them twice. Without a shown form they are dropped.
  input = std::move(later);
  if (!target) return;
  for (const auto& event : due)
    Deliver({target, event.kind, event.code_or_button, event.shift, event.x, event.y});
}

void Fake_Backend::Wait_For_Events(int timeout_ms) { clock_ns += uint64_t(timeout_ms) * 1000000ull; }

HWND Fake_Backend::Find_Window(Text_View title) {
  // All scripted titles share this one handle, so a test that asks for the window's place needs a
  // foreign_rects entry under 0x9000.
  return open_titles.count(Text(title)) ? HWND(0x9000) : 0;
}

bool Fake_Backend::Window_Rect(HWND window, Rect& rect) {
  auto it = foreign_rects.find(window);
  if (it == foreign_rects.end()) return false;
  rect = it->second;
  return true;
}

bool Fake_Backend::Verify_Password(HWND, int& accepted) {
  if (next_password_ >= password_answers.size()) return false;
  int answer = password_answers[next_password_++];
  // A negative answer is used up too, and makes VerifyScreenSavePwd raise its error for this one
  // call.
  if (answer < 0) return false;
  accepted = answer;
  return true;
}

Surface Test_Desktop(int width, int height) {
  Surface s(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // One component grows with x and one with y, from 0 to 255: at width 1024, x = 500 gives 500
      // * 255 / 1023 = 124. The max avoids a division by zero for a side of one pixel.
      Pixel band = Pixel((x * 255 / std::max(width - 1, 1)) << 16 | (y * 255 / std::max(height - 1, 1)) << 8);
      s.Row(y)[x] = (x % 64 == 0 || y % 64 == 0) ? 0xFFFFFF : band | 0x40;
    }
  return s;
}

}  // namespace platform::fake
