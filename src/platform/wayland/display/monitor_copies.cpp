// Copies are children that die with us (the parent-death signal); each is watched through a
// process file descriptor in the connection's waits, so its end is seen at once.
#include "monitor_copies.h"
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include "platform/linux/system/program_copies.h"

namespace platform::wayland_display {
namespace {

int Process_Fd(pid_t pid) { return int(syscall(SYS_pidfd_open, pid, 0)); }

}  // namespace

Output_Copies::Output_Copies(Connection& connection, std::vector<std::string> arguments)
    : connection_(connection), arguments_(std::move(arguments)) {}

Output_Copies::~Output_Copies() { End_All(); }

void Output_Copies::Start(const Output& output) {
  if (copies_.count(output.name)) return;
  pid_t child = linux_system::Start_Program_Copy(arguments_, Output_Variable, output.name, stage_picture_,
                                                 Stage_Picture_Variable);
  if (child < 0) return;
  int pidfd = Process_Fd(child);
  copies_[output.name] = {child, pidfd, false};
  std::string name = output.name;
  if (pidfd >= 0) connection_.Watch(pidfd, [this, name] { Ended(name); });
}

void Output_Copies::Drop(const Output& output) {
  auto it = copies_.find(output.name);
  if (it == copies_.end()) return;
  it->second.dropped = true;
  kill(it->second.pid, SIGTERM);
  kill(it->second.pid, SIGCONT);
}

void Output_Copies::Ended(const std::string& name) {
  auto it = copies_.find(name);
  if (it == copies_.end()) return;
  Copy copy = it->second;
  int status = 0;
  if (waitpid(copy.pid, &status, WNOHANG) == 0) return;  // not yet
  connection_.Forget(copy.pidfd);
  close(copy.pidfd);
  copies_.erase(it);
  bool by_user = !copy.dropped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (by_user) {
    if (on_user_end) on_user_end();
  } else if (!copy.dropped && WIFSIGNALED(status) && on_killed) {
    on_killed(name, WTERMSIG(status));
  } else if (on_keyboard_lost) {
    on_keyboard_lost();
  }
}

void Output_Copies::Look_For_Stopped() {
  for (const auto& [name, copy] : copies_) {
    siginfo_t info = {};
    if (waitid(P_PID, id_t(copy.pid), &info, WSTOPPED | WNOHANG) == 0 && info.si_pid == copy.pid &&
        on_keyboard_lost)
      on_keyboard_lost();
  }
}

void Output_Copies::End_All_And_Reap() {
  std::vector<pid_t> ending;
  for (const auto& [name, copy] : copies_) ending.push_back(copy.pid);
  End_All();
  for (pid_t pid : ending) {
    // A copy ends at once on the signal; one that does not is killed.
    bool gone = false;
    for (int tries = 0; tries < 100 && !gone; ++tries) {
      gone = waitpid(pid, nullptr, WNOHANG) != 0;
      if (!gone) usleep(10'000);
    }
    if (!gone && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
  }
}

// A stopped copy acts on the termination once it runs again.
void Output_Copies::End_All() {
  for (auto& [name, copy] : copies_) {
    kill(copy.pid, SIGTERM);
    kill(copy.pid, SIGCONT);
    connection_.Forget(copy.pidfd);
    if (copy.pidfd >= 0) close(copy.pidfd);
  }
  copies_.clear();
}

}  // namespace platform::wayland_display
