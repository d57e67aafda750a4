// Test support: a fresh folder of real files, removed with everything in it, and a way to
// run a piece of code without the superuser's right to write anywhere. What depends on the
// system is in linux/temp_folder.cpp and win32/temp_folder.cpp.
#pragma once
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include "platform/files.h"
#include "platform/text.h"

namespace vortan::testing {

// A new folder of its own under the system's temporary folder.
std::string Make_Temp_Folder();
// The DOS attributes `blob` (Samba's text of them, such as "0x21") on a file, kept as the
// system keeps them: Samba's extended attribute on POSIX, the file's own attributes on
// Windows. False where the file system cannot hold exactly these: one without user extended
// attributes, or Wine's, whose files always have the archive attribute.
bool Set_Dos_Attributes(const std::string& path, const std::string& blob);
// Whether those attributes are kept apart from the file's mode (Samba's), so that a test can
// make the two disagree; on Windows a read-only mode is the read-only attribute.
extern const bool Dos_Attributes_Apart_From_Mode;
// A named pipe; false where the system has none.
bool Make_Fifo(const std::string& path);

class Temp_Folder {
 public:
  Temp_Folder() {
    path_ = Make_Temp_Folder();
    chmod(path_.c_str(), 0755);  // an unprivileged helper process must reach it
  }
  ~Temp_Folder() {
    std::error_code ignored;
    chmod(path_.c_str(), 0755);
    namespace fs = std::filesystem;
    for (auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
      if (entry.is_symlink(ignored)) continue;
      // Folders must open again; a read-only file would stay behind on Windows.
      if (entry.is_directory(ignored)) fs::permissions(entry.path(), fs::perms(0755), ignored);
      else fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
  }
  Temp_Folder(const Temp_Folder&) = delete;
  Temp_Folder& operator=(const Temp_Folder&) = delete;

  const std::string& Path() const { return path_; }
  platform::Text Text() const { return platform::From_Utf8(path_); }
  std::string Path_Of(const std::string& name) const { return path_ + char(platform::Path_Separator) + name; }
  platform::Text Text_Of(const std::string& name) const { return platform::From_Utf8(Path_Of(name)); }

  // A path of UTF-8 text, as the file system spells it.
  static std::filesystem::path Native(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
  }

  std::string Write(const std::string& name, const std::string& bytes = "x", mode_t mode = 0644) const {
    std::string path = Path_Of(name);
    std::ofstream(Native(path), std::ios::binary) << bytes;
    chmod(path.c_str(), mode);
    return path;
  }
  std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    return Write(name, std::string(bytes.begin(), bytes.end()));
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Native(Path_Of(name)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Folder(const std::string& name) const {
    std::string path = Path_Of(name);
    std::error_code ignored;
    std::filesystem::create_directory(Native(path), ignored);
    return path;
  }
  // DOS attributes on an entry (see Set_Dos_Attributes); false where they cannot be held.
  bool Set_Dos_Attrib(const std::string& name, const std::string& blob) const {
    return Set_Dos_Attributes(Path_Of(name), blob);
  }
  // A file with the DOS attributes `blob`, or none at all where the file system cannot hold
  // them; answers whether the file is there.
  bool Write_With_Dos_Attrib(const std::string& name, const std::string& blob) const {
    Write(name);
    if (Set_Dos_Attrib(name, blob)) return true;
    std::error_code ignored;
    // A read-only file would stay behind on Windows.
    std::filesystem::permissions(Native(Path_Of(name)), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove(Native(Path_Of(name)), ignored);
    return false;
  }

 private:
  std::string path_;
};

// Runs `body` as a user without special rights (in a child process when the tests run as
// the superuser, who may write into any folder); answers what `body` answered.
int Run_Unprivileged(const std::function<int()>& body);

}  // namespace vortan::testing
