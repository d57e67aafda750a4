// The caught termination signals reach the Qt event loop through a pipe of our own: the
// handler only writes one byte, a socket notifier on the other end ends the program.
#include <QSocketNotifier>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <memory>
#include "termination.h"

namespace platform::linux_backend {
namespace {

// The module's state. The handler may touch only the pipe's write end.
struct Termination {
  int pipe_ends[2] = {-1, -1};
  std::function<void()> last_steps;
  std::unique_ptr<QSocketNotifier> notifier;
};

Termination& State() {
  static Termination termination;
  return termination;
}

// Apart from the state: the one thing the handler reads, in the type a handler may read.
volatile sig_atomic_t write_end = -1;

void On_Signal(int) {
  int saved = errno;
  char byte = 1;
  if (write_end >= 0 && write(write_end, &byte, 1) < 0) {
    // The pipe is full: a signal is waiting already.
  }
  errno = saved;
}

[[noreturn]] void End_Now() {
  Termination& state = State();
  if (state.last_steps) state.last_steps();
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace

void Catch_Termination_Signals() {
  Termination& state = State();
  if (state.pipe_ends[0] >= 0) return;
  if (pipe2(state.pipe_ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  write_end = state.pipe_ends[1];
  struct sigaction action = {};
  action.sa_handler = On_Signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

void On_Termination(std::function<void()> last_steps) {
  Termination& state = State();
  state.last_steps = std::move(last_steps);
  if (state.pipe_ends[0] < 0 || state.notifier) return;
  state.notifier = std::make_unique<QSocketNotifier>(state.pipe_ends[0], QSocketNotifier::Read);
  QObject::connect(state.notifier.get(), &QSocketNotifier::activated, [] { End_Now(); });
}

bool Termination_Asked() {
  pollfd pipe_read = {State().pipe_ends[0], POLLIN, 0};
  return pipe_read.fd >= 0 && poll(&pipe_read, 1, 0) == 1;
}

void End_For_Termination() { End_Now(); }

}  // namespace platform::linux_backend
