// The folder is resolved (links in it are the user's own layout) and must lie inside the
// resolved home folder; the last part is opened without following a link, checked to be
// the same file the folder still names, then unlinked through the folder's descriptor.
#include "portal_file.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>

namespace platform::linux_system {
namespace {

std::string Real_Path(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : "";
}

}  // namespace

int Take_Picture_File(const std::string& path, const std::string& home, std::string& refusal) {
  std::string real_home = home.empty() ? "" : Real_Path(home);
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : Real_Path(path.substr(0, slash + 1));
  std::string name = slash == std::string::npos ? "" : path.substr(slash + 1);
  bool inside = !real_home.empty() && real_home != "/" && !folder.empty() &&
                (folder == real_home || folder.starts_with(real_home + "/"));
  if (!inside || name.empty() || name == "." || name == "..") {
    refusal = "the portal named a file outside the home folder";
    return -1;
  }
  int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) {
    refusal = "the portal's picture is gone";
    return -1;
  }
  int fd = openat(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat opened, named_now;
  bool ours = fd >= 0 && fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
              fstatat(directory, name.c_str(), &named_now, AT_SYMLINK_NOFOLLOW) == 0 &&
              named_now.st_dev == opened.st_dev && named_now.st_ino == opened.st_ino;
  if (!ours || unlinkat(directory, name.c_str(), 0) != 0) {
    refusal = fd >= 0 ? "the portal's picture is no file of the user's" : "the portal's picture is gone, or a link";
    if (fd >= 0) close(fd);
    fd = -1;
  }
  close(directory);
  return fd;
}

}  // namespace platform::linux_system
