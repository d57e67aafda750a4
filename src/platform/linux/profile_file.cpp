// The profile services on Linux: the file is read whole, changed in memory and replaced
// through a temporary file in its folder and a rename, so that it is always either the old
// or the new file, whatever happens in between.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include "../codepage.h"
#include "../profile.h"
#include "profile_lines.h"

namespace platform {
namespace {

// The ANSI entry points take C strings: a name or value ends at its first NUL.
Text_View C_String(Text_View text) { return text.substr(0, text.find(u'\0')); }

Text_View Trim_Blanks(Text_View text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  return text;
}

bool Has_Line_Break(Text_View text) { return text.find_first_of(u"\r\n") != Text_View::npos; }

enum class Read_Result { Read, Missing, Failed };

// Reads the whole file. Only a regular file is read, so a pipe or a device put in its
// place never makes the program wait.
Read_Result Read_File(const std::string& path, std::string& bytes) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Read_Result::Missing : Read_Result::Failed;
  struct stat info;
  Read_Result result = Read_Result::Read;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) result = Read_Result::Failed;
  char buffer[8192];
  while (result == Read_Result::Read) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) bytes.append(buffer, size_t(got));
    else if (got == 0) break;
    else if (errno != EINTR) result = Read_Result::Failed;
  }
  close(fd);
  return result;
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

// A link is followed, so that the file it names is replaced and the link itself stays.
std::string Target_Of(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved)) return resolved;
  }
  return path;
}

bool Replace_File(const std::string& path, const std::string& bytes) {
  std::string target = Target_Of(path);
  size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temporary = folder + "/." + name + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;

  // The new file keeps the old one's permissions and owner; a first file gets the usual ones.
  struct stat old_info;
  if (stat(target.c_str(), &old_info) == 0) {
    fchmod(fd, old_info.st_mode & 07777);
    if (fchown(fd, old_info.st_uid, old_info.st_gid) != 0) {
      // Only a privileged writer can give the file away; the mode above still holds.
    }
  } else {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }

  bool written = Write_All(fd, bytes) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd >= 0) {
    fsync(folder_fd);  // the rename itself reaches the disk
    close(folder_fd);
  }
  return true;
}

// The value's first bytes that fit `room`, never ending in the first half of a character.
size_t Fitting_Length(const std::string& bytes, size_t room) {
  size_t length = 0;
  while (length < bytes.size()) {
    size_t step = Is_Ansi_Lead_Byte(static_cast<unsigned char>(bytes[length])) && length + 1 < bytes.size() ? 2 : 1;
    if (length + step > room) break;
    length += step;
  }
  return length;
}

}  // namespace

int32_t GetPrivateProfileStringA(Text_View app_name, Text_View key_name, Text_View default_value,
                                 Text& returned_string, int32_t size, Text_View file_name) {
  if (size <= 0) return 0;
  std::optional<std::string> value;
  std::string bytes;
  if (Read_File(To_Utf8(C_String(file_name)), bytes) == Read_Result::Read)
    value = profile::Profile_Text(std::move(bytes))
                .Value(Trim_Blanks(C_String(app_name)), Trim_Blanks(C_String(key_name)));
  if (!value) value = To_Ansi(Trim_Blanks(C_String(default_value))).value_or(std::string());
  size_t copied = Fitting_Length(*value, size_t(size) - 1);
  returned_string = From_Ansi(std::string_view(*value).substr(0, copied));
  returned_string.append(size_t(size) - copied, u'\0');
  return int32_t(copied);
}

int32_t WritePrivateProfileStringA(Text_View app_name, Text_View key_name, Text_View string,
                                   Text_View file_name) {
  Text_View section = Trim_Blanks(C_String(app_name)), key = Trim_Blanks(C_String(key_name));
  Text_View value = C_String(string);
  if (Has_Line_Break(section) || Has_Line_Break(key) || Has_Line_Break(value)) return 0;
  std::optional<std::string> section_bytes = To_Ansi(section), key_bytes = To_Ansi(key),
                             value_bytes = To_Ansi(value);
  if (!section_bytes || !key_bytes || !value_bytes) return 0;

  std::string path = To_Utf8(C_String(file_name));
  std::string bytes;
  // A file that is there but cannot be read is not overwritten with only this one key.
  if (Read_File(path, bytes) == Read_Result::Failed) return 0;
  profile::Profile_Text text(std::move(bytes));
  text.Set(section, *section_bytes, key, *key_bytes, *value_bytes);
  return Replace_File(path, text.Bytes()) ? 1 : 0;
}

}  // namespace platform
