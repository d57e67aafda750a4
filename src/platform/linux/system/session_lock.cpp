// The session lock: flock on a file of the user's own, which the system releases when the
// process ends however it ends; the file keeps the holder's pid for the message of the next.
#include "session_lock.h"
#include "lock_folder.h"
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform::linux_system {
namespace {

std::string Safe_Name(std::string name) {
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') c = '_';
  return name;
}

pid_t Holder(int fd) {
  char text[16] = {};
  if (pread(fd, text, sizeof text - 1, 0) <= 0) return 0;
  return static_cast<pid_t>(std::atoi(text));
}

}  // namespace

Session_Lock Take_Session_Lock(const std::string& name) {
  Session_Lock lock;
  std::string folder = Users_Lock_Folder(lock.error);
  if (folder.empty()) return lock;
  std::string path = folder + "/" + Safe_Name(name) + ".lock";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
    lock.error = "cannot use the lock " + path + (fd < 0 ? std::string(": ") + std::strerror(errno) : "");
    if (fd >= 0) close(fd);
    return lock;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    lock.outcome = Session_Lock::Held_Elsewhere;
    lock.holder = Holder(fd);
    close(fd);
    return lock;
  }
  std::string pid = std::to_string(getpid()) + "\n";
  // The pid only names the holder in the next one's message: a failed write costs nothing else.
  [[maybe_unused]] bool named = ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) > 0;
  lock.outcome = Session_Lock::Taken;  // the descriptor stays open: the lock lives with the process
  return lock;
}

}  // namespace platform::linux_system
