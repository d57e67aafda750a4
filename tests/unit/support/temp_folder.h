// Test support: a fresh folder of real files, removed with everything in it, and a way to
// run a piece of code without the superuser's right to write anywhere.
#pragma once
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include "platform/text.h"

namespace vortan::testing {

class Temp_Folder {
 public:
  Temp_Folder() {
    std::string pattern = std::filesystem::temp_directory_path() / "vortan_test_XXXXXX";
    path_ = mkdtemp(pattern.data());
    chmod(path_.c_str(), 0755);  // an unprivileged helper process must reach it
  }
  ~Temp_Folder() {
    std::error_code ignored;
    chmod(path_.c_str(), 0755);
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
      if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) chmod(entry.path().c_str(), 0755);
    std::filesystem::remove_all(path_, ignored);
  }
  Temp_Folder(const Temp_Folder&) = delete;
  Temp_Folder& operator=(const Temp_Folder&) = delete;

  const std::string& Path() const { return path_; }
  platform::Text Text() const { return platform::From_Utf8(path_); }
  std::string Path_Of(const std::string& name) const { return path_ + "/" + name; }
  platform::Text Text_Of(const std::string& name) const { return platform::From_Utf8(Path_Of(name)); }

  std::string Write(const std::string& name, const std::string& bytes = "x", mode_t mode = 0644) const {
    std::string path = Path_Of(name);
    std::ofstream(path, std::ios::binary) << bytes;
    chmod(path.c_str(), mode);
    return path;
  }
  std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    return Write(name, std::string(bytes.begin(), bytes.end()));
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path_Of(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Folder(const std::string& name) const {
    std::string path = Path_Of(name);
    mkdir(path.c_str(), 0755);
    return path;
  }
  // Samba's DOS attributes on an entry; false where the file system keeps no user attributes.
  bool Set_Dos_Attrib(const std::string& name, const std::string& blob) const {
    return setxattr(Path_Of(name).c_str(), "user.DOSATTRIB", blob.data(), blob.size(), 0) == 0;
  }

 private:
  std::string path_;
};

// Runs `body` as a user without special rights (in a child process when the tests run as
// the superuser, who may write into any folder); answers what `body` answered.
inline int Run_Unprivileged(const std::function<int()>& body) {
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
