// The standard descriptors made sure of, and the others kept from programs we exec.
#include "descriptors.h"
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

namespace platform::linux_system {

void Open_Standard_Descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lower ones are open by now: open() takes the lowest free number, this one.
    if (open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) < 0) std::_Exit(1);
  }
}

void Close_Others_On_Exec() {
  if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  // A kernel older than 5.11: one by one.
  DIR* folder = opendir("/proc/self/fd");
  if (!folder) return;
  int own = dirfd(folder);
  while (dirent* entry = readdir(folder)) {
    int fd = std::atoi(entry->d_name);
    if (fd > 2 && fd != own) fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
  }
  closedir(folder);
}

}  // namespace platform::linux_system
