// The saver on the other outputs: a copy of the program per output, each with its own
// surface and storm and no music, started when the output appears and ended when it goes.
// A copy that the user ends ends this program too; so does one that a signal kills (a crash,
// the out-of-memory killer), which would leave its output bare.
#pragma once
#include <sys/types.h>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "connection.h"

namespace platform::wayland_display {

// Names the output a copy covers; set in the copies' environment only.
constexpr const char* Output_Variable = "VORTAN_WAYLAND_OUTPUT";
// Names the open file of the whole stage's picture a copy cuts its output's desktop from
// (GNOME's portal gives one picture of every monitor).
constexpr const char* Stage_Picture_Variable = "VORTAN_WAYLAND_STAGE_PICTURE";
// A copy's status when its output went away (the user's end is status 0).
constexpr int Output_Gone_Status = 3;

class Output_Copies {
 public:
  // `arguments`: what each copy gets after the program's name.
  Output_Copies(Connection& connection, std::vector<std::string> arguments);
  ~Output_Copies();
  Output_Copies(const Output_Copies&) = delete;
  Output_Copies& operator=(const Output_Copies&) = delete;

  void Start(const Output& output);
  // The stage's picture, open on `fd` (kept open by the caller), goes to every copy started from now on.
  void Share_Stage_Picture(int fd) { stage_picture_ = fd; }
  void Drop(const Output& output);  // its copy ends, quietly
  void End_All();
  // Ends every copy and waits for them: before this process becomes another, which would
  // not know its children.
  void End_All_And_Reap();
  // Looks for copies stopped since the last look (SIGSTOP, a debugger): each is told once.
  void Look_For_Stopped();
  std::function<void()> on_user_end;  // a copy ended as the user asked
  // A copy was killed by a signal: the output it covered shows the desktop again.
  std::function<void(const std::string& output, int signal_number)> on_killed;
  // Either way the keyboard the copy's surface held is nobody's: sway gives it to no other.
  std::function<void()> on_keyboard_lost;

 private:
  int stage_picture_ = -1;
  struct Copy {
    pid_t pid;
    int pidfd;
    bool dropped;
  };
  void Ended(const std::string& name);

  Connection& connection_;
  std::vector<std::string> arguments_;
  std::map<std::string, Copy> copies_;  // by output name
};

}  // namespace platform::wayland_display
