// The caught termination signals reach the program's event loop through a pipe of our own:
// the handler only writes the signal's number, and the loop that watches the other end (the
// toolkit's, or the Wayland saver's waits) ends the program. A second pipe wakes a watchdog
// thread, for a program stuck where no loop turns.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>
#include "termination.h"

namespace platform::linux_system {
namespace {

// How long the last steps may take before the watchdog ends the program without them.
constexpr auto Grace = std::chrono::milliseconds(700);

// The module's state. The handler may touch only what is declared volatile below.
struct Termination {
  int loop_pipe[2] = {-1, -1};
  int watchdog_pipe[2] = {-1, -1};
  std::function<void()> last_steps;
};

Termination& State() {
  static Termination termination;
  return termination;
}

// Apart from the state: what the handler reads, in the type a handler may read.
volatile sig_atomic_t loop_write_end = -1, watchdog_write_end = -1;
volatile sig_atomic_t loop_acts = 0;  // the event loop is there to act
void (*overdue)() = nullptr;

// The default action, re-raised: the program ends as if the signal had never been caught.
[[noreturn]] void Die_By(int signal_number) {
  signal(signal_number, SIG_DFL);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);  // not reached: the three signals' default action ends the program
}

void Send(volatile sig_atomic_t& fd, int signal_number) {
  char byte = char(signal_number);
  if (fd >= 0 && write(fd, &byte, 1) < 0) {
    // The pipe is full: a signal is waiting already.
  }
}

void On_Signal(int signal_number) {
  if (!loop_acts) Die_By(signal_number);  // nothing to stop yet
  int saved = errno;
  Send(watchdog_write_end, signal_number);
  Send(loop_write_end, signal_number);
  errno = saved;
}

int Signal_Waiting_In(int fd) {
  char byte = SIGTERM;
  return read(fd, &byte, 1) == 1 ? byte : SIGTERM;
}

// The watchdog's thread: it sleeps until a signal comes, gives the program its grace, then
// does what can be done beside a stuck program and ends it.
void Watch(int read_end) {
  int signal_number = 0;
  while (signal_number <= 0) {
    char byte = 0;
    ssize_t got = read(read_end, &byte, 1);
    if (got == 1) signal_number = byte;
    else if (got == 0 || errno != EINTR) return;
  }
  std::this_thread::sleep_for(Grace);
  if (overdue) overdue();
  Die_By(signal_number);
}

void Start_Watchdog(int read_end) {
  // The thread never takes the signals itself: the handler then always runs on another.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  std::thread(Watch, read_end).detach();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

[[noreturn]] void End_Now() {
  Termination& state = State();
  int signal_number = Signal_Waiting_In(state.loop_pipe[0]);
  if (state.last_steps) state.last_steps();
  std::fflush(nullptr);
  Die_By(signal_number);
}

}  // namespace

void Catch_Termination_Signals(void (*overdue_steps)()) {
  Termination& state = State();
  if (state.loop_pipe[0] >= 0) return;
  if (pipe2(state.loop_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  if (pipe2(state.watchdog_pipe, O_CLOEXEC) != 0) return;
  fcntl(state.watchdog_pipe[1], F_SETFL, O_NONBLOCK);  // the handler never waits on it
  overdue = overdue_steps;
  loop_write_end = state.loop_pipe[1];
  watchdog_write_end = state.watchdog_pipe[1];
  Start_Watchdog(state.watchdog_pipe[0]);
  struct sigaction action = {};
  action.sa_handler = On_Signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

void On_Termination(std::function<void()> last_steps) {
  Termination& state = State();
  state.last_steps = std::move(last_steps);
  if (state.loop_pipe[0] >= 0) loop_acts = 1;
}

int Termination_Wakeup() { return State().loop_pipe[0]; }

bool Termination_Asked() {
  pollfd pipe_read = {State().loop_pipe[0], POLLIN, 0};
  return pipe_read.fd >= 0 && poll(&pipe_read, 1, 0) == 1;
}

void End_For_Termination() { End_Now(); }

}  // namespace platform::linux_system
