// The watcher's wiring: once per session, the desktop's idle source in the order GNOME's
// idle monitor, the Wayland compositor's notifications, X's screen-saver extension, and the
// saver started by this program's own file and waited for.
#include "idle_watcher.h"
#include <cstdio>
#include <cstdlib>
#include "idle_start.h"
#include "platform/x11/display/idle.h"
#include "platform/linux/system/idle_monitor.h"
#include "platform/linux/system/program_copies.h"
#include "platform/linux/system/session_lock.h"
#include "platform/wayland/display/idle.h"

namespace vortan::idle_start {
namespace {

using namespace platform;

constexpr int Not_Run_Status = 127;  // the copy's exec failed

void Tell(const std::string& line) { std::fprintf(stderr, "vortan: %s\n", line.c_str()); }

// The session, as its display names it: one watcher for each.
std::string Session_Name() {
  for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"})
    if (const char* value = std::getenv(variable); value && *value) return std::string("idle-") + value;
  return "idle";
}

Saver_End Run_Saver(const std::vector<std::string>& arguments) {
  pid_t child = linux_system::Start_Program_Copy(arguments);
  if (child < 0) return {false, 0, "this program's file cannot be found"};
  int status = linux_system::Wait_For_Program_Copy(child);
  if (status == Not_Run_Status) return {false, status, "this program's file cannot be run"};
  return {true, status, {}};
}

// Whether this is the session's one watcher; when not, `status` is the one to end with.
bool Session_Is_Ours(int& status) {
  linux_system::Session_Lock lock = linux_system::Take_Session_Lock("vortan-" + Session_Name());
  if (lock.outcome == linux_system::Session_Lock::Taken) return true;
  if (lock.outcome == linux_system::Session_Lock::Failed) {
    Tell(lock.error);
    status = 1;
    return false;
  }
  Tell("an idle start runs already in this session" +
       (lock.holder > 0 ? " (process " + std::to_string(lock.holder) + ")" : std::string()) + ": this one ends");
  status = 0;
  return false;
}

Source_Choice Desktop_Source(unsigned seconds) {
  // Xwayland's idle time counts only its own clients' input: not asked on a Wayland session.
  bool wayland_session = false;
  auto wayland = [&] {
    Idle_Opening opening = wayland_display::Open_Idle_Source(seconds);
    wayland_session = opening.source || !opening.why_not.empty();
    return opening;
  };
  auto x11 = [&] { return wayland_session ? Idle_Opening{} : x11_display::Open_Idle_Source(seconds); };
  return Choose_Source({[&] { return linux_system::Open_Idle_Monitor(seconds); }, wayland, x11});
}

}  // namespace

int Run_Watcher(const front_door::Run_Choices& run) {
  if (std::string refusal = Refusal(run); !refusal.empty()) {
    std::fprintf(stderr, "vortan: %s\nTry 'vortan --help' for more.\n", refusal.c_str());
    return 1;
  }
  int status = 0;
  if (!Session_Is_Ours(status)) return status;
  unsigned seconds = *run.idle_seconds;
  Source_Choice choice = Desktop_Source(seconds);
  if (!choice.source) {
    Tell(choice.error);
    return 1;
  }
  Tell("watching " + choice.source->Name() + ": the saver starts after " + std::to_string(seconds) +
       " s without input");
  std::vector<std::string> arguments = Saver_Arguments(run);
  return Watch(*choice.source, {[&] { return Run_Saver(arguments); }, Tell});
}

}  // namespace vortan::idle_start
