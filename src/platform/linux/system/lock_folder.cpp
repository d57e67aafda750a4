// The lock folder: the runtime folder when it is the user's alone, else one of the user's own
// in the shared temporary folder, each checked for its owner before it is used.
#include "lock_folder.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform::linux_system {
namespace {

// A folder only this user can change: its own, not a link, writable for no one else.
bool Private_Folder(const std::string& folder, std::string& problem) {
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0) problem = folder + ": " + std::strerror(errno);
  else if (!S_ISDIR(info.st_mode)) problem = folder + " is not a folder";
  else if (info.st_uid != geteuid()) problem = folder + " belongs to another user";
  else if (info.st_mode & (S_IWGRP | S_IWOTH)) problem = folder + " is writable for other users";
  else return true;
  return false;
}

std::string Shared_Temporary_Folder() {
  const char* variable = std::getenv("TMPDIR");
  return variable && variable[0] == '/' ? variable : "/tmp";
}

}  // namespace

std::string Lock_Folder(const char* runtime, const std::string& shared, std::string& problem) {
  if (runtime && *runtime && Private_Folder(runtime, problem)) return runtime;
  std::string own = shared + "/vortan-" + std::to_string(geteuid());
  if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) {
    problem = own + ": " + std::strerror(errno);
    return "";
  }
  return Private_Folder(own, problem) ? own : "";
}

std::string Users_Lock_Folder(std::string& problem) {
  return Lock_Folder(std::getenv("XDG_RUNTIME_DIR"), Shared_Temporary_Folder(), problem);
}

}  // namespace platform::linux_system
