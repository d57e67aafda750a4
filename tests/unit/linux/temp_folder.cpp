// The POSIX side of the test folders: mkdtemp, Samba's extended attribute, named pipes and
// a child process that gives up the superuser's rights.
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include "support/temp_folder.h"

namespace vortan::testing {

std::string Make_Temp_Folder() {
  std::string pattern = std::filesystem::temp_directory_path() / "vortan_test_XXXXXX";
  return mkdtemp(pattern.data());
}

bool Set_Dos_Attributes(const std::string& path, const std::string& blob) {
  return setxattr(path.c_str(), "user.DOSATTRIB", blob.data(), blob.size(), 0) == 0;
}
const bool Dos_Attributes_Apart_From_Mode = true;

bool Make_Fifo(const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }

int Run_Unprivileged(const std::function<int()>& body) {
  if (geteuid() != 0) return body();
  pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

}  // namespace vortan::testing
