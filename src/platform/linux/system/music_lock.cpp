// The music lock's file: flock on a file in a private folder. Its player removes it at the
// end, so a copy that took the lock on the removed file gives it up and takes the new one.
#include "music_lock.h"
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace platform::linux_system::music_lock {
namespace {

// The module's state: the lock this process holds.
struct Held {
  int file = -1;
  std::string path;
  bool let_go_at_exit = false;  // registered with atexit: an ending by std::exit lets it go too
};

Held& State() {
  static Held held;
  return held;
}

bool Same_File(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// One attempt: opened, the lock tried, and the path checked to be still this file (a player
// that ended may have removed it in between).
enum class Step { Held, Busy, Gone, Unusable };

Step Try_Once(const std::string& path, int& file, std::string& problem) {
  file = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (file < 0) {
    problem = path + ": " + std::strerror(errno);
    return Step::Unusable;
  }
  struct stat opened, named;
  Step step = Step::Held;
  if (fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != geteuid()) {
    problem = path + " is not a file of this user's own";
    step = Step::Unusable;
  } else if (flock(file, LOCK_EX | LOCK_NB) != 0) {
    problem = path + ": " + std::strerror(errno);
    step = errno == EWOULDBLOCK ? Step::Busy : Step::Unusable;
  } else if (lstat(path.c_str(), &named) != 0 || !Same_File(opened, named)) {
    step = Step::Gone;
  }
  if (step != Step::Held) close(file);
  return step;
}

}  // namespace

// A copy that a daemon's cycle ends is still letting its music go when the next one starts:
// the newcomer waits half a second for it.
Answer Take(const std::string& path, std::string& problem) {
  Held& held = State();
  for (int attempt = 0; attempt < 10; ++attempt) {
    int file = -1;
    Step step = Try_Once(path, file, problem);
    if (step == Step::Held) {
      held.file = file, held.path = path;
      if (!held.let_go_at_exit) held.let_go_at_exit = std::atexit(Let_Go) == 0;
      return Answer::Held;
    }
    if (step == Step::Unusable) return Answer::Unusable;
    // Busy: the player may be ending. Gone: the new file is there to take at once.
    if (step == Step::Busy) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return Answer::Busy;
}

void Let_Go() {
  Held& held = State();
  if (held.file < 0) return;
  // Removed while still held: no one can hold this file after it is gone from its folder.
  unlink(held.path.c_str());
  close(held.file);
  held.file = -1;
}

}  // namespace platform::linux_system::music_lock
