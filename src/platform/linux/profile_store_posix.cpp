// Profile files on POSIX file systems: read whole without blocking, versioned by inode,
// size and change time, replaced through a temporary file in the same folder and a rename.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include "../common/profile_store.h"
#include "settings_folder.h"

namespace platform::profile_store {
namespace {

File_Version Version_From(const struct stat& info) {
  return {uint64_t(info.st_dev), uint64_t(info.st_ino), uint64_t(info.st_size),
          int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}

bool Read_All(int fd, size_t expected, std::string& bytes) {
  bytes.resize(expected + 1);  // one byte more shows whether the file grew meanwhile
  size_t done = 0;
  for (;;) {
    if (done == bytes.size()) bytes.resize(bytes.size() * 2);
    ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
    if (got > 0) done += size_t(got);
    else if (got == 0) break;
    else if (errno != EINTR) return false;
  }
  bytes.resize(done);
  return true;
}

bool Write_All(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += size_t(wrote);
  }
  return true;
}

struct Place {
  std::string folder, name;
};

// The file a link names, split into its folder and its name.
Place Place_Of(const Text& path) {
  std::string target = To_Utf8(path);
  struct stat info;
  if (lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(target.c_str(), resolved)) target = resolved;
  }
  size_t slash = target.rfind('/');
  if (slash == std::string::npos) return {".", target};
  return {slash == 0 ? "/" : target.substr(0, slash), target.substr(slash + 1)};
}

std::string Join(const Place& place) { return place.folder + "/" + place.name; }

// mkostemp's six characters after the file's hidden name.
bool Is_Leftover_Of(const char* entry, const std::string& name) {
  size_t length = strlen(entry);
  if (length != name.size() + 8 || entry[0] != '.' || entry[name.size() + 1] != '.') return false;
  if (name.compare(0, name.size(), entry + 1, name.size()) != 0) return false;
  for (size_t i = name.size() + 2; i < length; ++i)
    if (!isalnum(static_cast<unsigned char>(entry[i]))) return false;
  return true;
}

// Windows refuses to write a file with the read-only attribute, whatever the writer's rights;
// here that attribute is the owner's missing write permission.
bool May_Replace(const std::string& target, bool& exists, struct stat& old_info) {
  exists = stat(target.c_str(), &old_info) == 0;
  if (!exists) return errno == ENOENT;
  return S_ISREG(old_info.st_mode) && (old_info.st_mode & S_IWUSR) &&
         faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

void Take_Permissions(int fd, bool exists, const struct stat& old_info) {
  if (!exists) {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    return;
  }
  fchmod(fd, old_info.st_mode & 07777);
  if (fchown(fd, old_info.st_uid, old_info.st_gid) != 0) {
    // Only a privileged writer can give the file away; the mode above still holds.
  }
}

}  // namespace

Read_Status Read_File(const Text& path, std::string& bytes, File_Version& version) {
  int fd = open(To_Utf8(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Read_Status::Missing : Read_Status::Failed;
  struct stat info;
  bool read = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && Read_All(fd, size_t(info.st_size), bytes);
  if (read) version = Version_From(info);
  close(fd);
  return read ? Read_Status::Read : Read_Status::Failed;
}

std::optional<File_Version> Version_Of(const Text& path) {
  struct stat info;
  if (stat(To_Utf8(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return Version_From(info);
}

bool Replace_File(const Text& path, const std::string& bytes) {
  if (!settings_folder::Prepare_For_Writing(To_Utf8(path))) return false;  // a first save
  Place place = Place_Of(path);
  std::string target = Join(place);
  bool exists = false;
  struct stat old_info;
  if (!May_Replace(target, exists, old_info)) return false;

  std::string temporary = place.folder + "/." + place.name + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  Take_Permissions(fd, exists, old_info);
  bool written = Write_All(fd, bytes) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  int folder_fd = open(place.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd >= 0) {
    fsync(folder_fd);  // the rename itself reaches the disk
    close(folder_fd);
  }
  return true;
}

void Clear_Leftovers(const Text& path) {
  Place place = Place_Of(path);
  DIR* folder = opendir(place.folder.c_str());
  if (!folder) return;
  while (dirent* entry = readdir(folder)) {
    struct stat info;
    if (Is_Leftover_Of(entry->d_name, place.name) &&
        fstatat(dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      unlinkat(dirfd(folder), entry->d_name, 0);
  }
  closedir(folder);
}

}  // namespace platform::profile_store
