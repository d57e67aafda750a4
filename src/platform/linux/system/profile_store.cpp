// Profile files on POSIX file systems: read whole without blocking, versioned by inode, size
// and change time, replaced through a temporary file beside it and a rename, through links only
// where no other user could have planted them; the first save makes the settings folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include "platform/port/profile_store.h"
#include "profile_store.h"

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

Place Split(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string Join(const Place& place) { return place.folder + "/" + place.name; }

constexpr int Most_Links = 40;  // as the kernel's own limit on a chain of links

// No one but the writer (and the superuser) can put a link into the folder or swap it.
bool Only_Writer_Changes(const std::string& folder) {
  struct stat info;
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         (info.st_uid == geteuid() || info.st_uid == 0) && !(info.st_mode & (S_IWGRP | S_IWOTH));
}

std::optional<std::string> Link_Text(const std::string& link) {
  char text[PATH_MAX];
  ssize_t length = readlink(link.c_str(), text, sizeof text);
  if (length <= 0 || size_t(length) >= sizeof text) return std::nullopt;
  return std::string(text, size_t(length));
}

// The file a save goes to, through the links that name it. A link is followed only when it
// is the writer's own, in a folder no one else may change: another user's link, or one in a
// folder others may write, could send the writer's rights to a file of someone else's
// choosing. Nothing then, nor for a chain of links that does not end.
std::optional<Place> Place_Of(const Text& path) {
  std::string target = To_Utf8(path);
  for (int links = 0; links <= Most_Links; ++links) {
    Place place = Split(target);
    struct stat info;
    if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return place;
    if (info.st_uid != geteuid() || !Only_Writer_Changes(place.folder)) return std::nullopt;
    std::optional<std::string> named = Link_Text(target);
    if (!named) return std::nullopt;
    target = named->front() == '/' ? *named : Join({place.folder, *named});
  }
  return std::nullopt;
}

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

bool Is_Folder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes `folder` and any missing folder above it.
bool Make_Folders(const std::string& folder) {
  if (Is_Folder(folder)) return true;
  std::string parent = Split(folder).folder;
  if (parent != folder && !Make_Folders(parent)) return false;
  return mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && Is_Folder(folder));
}

// The program's settings folder, as the program's entry named it.
std::string& Settings_Folder() {
  static std::string folder;
  return folder;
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
  if (!linux_system::Prepare_For_Writing(To_Utf8(path))) return false;  // a first save
  std::optional<Place> place = Place_Of(path);
  if (!place) return false;
  std::string target = Join(*place);
  bool exists = false;
  struct stat old_info;
  if (!May_Replace(target, exists, old_info)) return false;

  std::string temporary = place->folder + "/." + place->name + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  Take_Permissions(fd, exists, old_info);
  bool written = Write_All(fd, bytes) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  int folder_fd = open(place->folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd >= 0) {
    fsync(folder_fd);  // the rename itself reaches the disk
    close(folder_fd);
  }
  return true;
}

void Clear_Leftovers(const Text& path) {
  std::optional<Place> place = Place_Of(path);
  if (!place) return;
  DIR* folder = opendir(place->folder.c_str());
  if (!folder) return;
  while (dirent* entry = readdir(folder)) {
    struct stat info;
    if (Is_Leftover_Of(entry->d_name, place->name) &&
        fstatat(dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      unlinkat(dirfd(folder), entry->d_name, 0);
  }
  closedir(folder);
}

}  // namespace platform::profile_store

namespace platform::linux_system {

void Make_Folder_On_First_Save(std::string folder) { profile_store::Settings_Folder() = std::move(folder); }

bool Prepare_For_Writing(const std::string& file) {
  const std::string& own = profile_store::Settings_Folder();
  if (own.empty() || profile_store::Split(file).folder != own) return true;
  return profile_store::Make_Folders(own);
}

}  // namespace platform::linux_system
