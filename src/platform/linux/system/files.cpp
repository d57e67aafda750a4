// The file services on POSIX file systems. Names are UTF-8 bytes here and UTF-16 texts in
// the program; Windows attributes are read from where Samba or FAT keep them, else made up
// from the file's mode and name.
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/case_fold.h"

namespace platform {
namespace {

constexpr int Kept_Dos_Bits = Attr_Read_Only | Attr_Hidden | Attr_System | Attr_Archive;

// A NUL would cut the name short in the system call: such a text names no file.
std::string Native_Path(Text_View path) {
  if (path.find(u'\0') != Text_View::npos) Raise(Err_Bad_File_Name);
  return To_Utf8(path);
}

uint32_t Little_Endian(std::string_view blob, size_t at, size_t width) {
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) value |= uint32_t(static_cast<unsigned char>(blob[at + i])) << (8 * i);
  return value;
}

// Samba's user.DOSATTRIB: a text "0x20" (older versions store only that), its NUL, then
// in NDR the version twice (the struct's and the union's tag, 2-aligned) and the version's
// fields (4-aligned). Versions 3 to 5 say by a flag whether the attribute field is valid.
std::optional<uint32_t> Parse_Dos_Attrib(std::string_view blob) {
  size_t nul = blob.find('\0');
  std::string_view hex = blob.substr(0, nul);
  if (nul != std::string_view::npos) {
    size_t at = (nul + 2) & ~size_t(1);
    if (at + 4 <= blob.size() && Little_Endian(blob, at, 2) == Little_Endian(blob, at + 2, 2)) {
      uint32_t version = Little_Endian(blob, at, 2);
      size_t fields = (at + 4 + 3) & ~size_t(3);
      auto field = [&](size_t index) -> std::optional<uint32_t> {
        if (fields + 4 * (index + 1) > blob.size()) return std::nullopt;
        return Little_Endian(blob, fields + 4 * index, 4);
      };
      if (version == 1 || version == 0xFFFF) {
        if (auto attrib = field(0)) return attrib;
      } else if (version == 2) {
        if (auto attrib = field(1)) return attrib;
      } else if (version >= 3 && version <= 5) {
        auto valid = field(0);
        auto attrib = field(1);
        if (valid && attrib && (*valid & 1)) return attrib;
      }
    }
  }
  if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) {
    std::string digits(hex.substr(2));
    char* end = nullptr;
    unsigned long value = std::strtoul(digits.c_str(), &end, 16);
    if (end != digits.c_str()) return uint32_t(value);
  }
  return std::nullopt;
}

std::optional<uint32_t> Stored_Dos_Attributes(const std::string& path, bool directory) {
  char blob[256];
  ssize_t size = getxattr(path.c_str(), "user.DOSATTRIB", blob, sizeof blob);
  if (size >= 0) return Parse_Dos_Attrib(std::string_view(blob, size_t(size)));
  if (errno != ENOTSUP) return std::nullopt;
  // FAT keeps no extended attributes but has its own, read through the file.
  struct statfs volume;
  if (statfs(path.c_str(), &volume) != 0 || volume.f_type != MSDOS_SUPER_MAGIC) return std::nullopt;
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
  if (fd < 0) return std::nullopt;
  uint32_t attributes = 0;
  bool read = ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0;
  close(fd);
  if (!read) return std::nullopt;
  return attributes;
}

enum class Kind { Regular, Directory, Special };

Kind Kind_Of(mode_t mode) {
  return S_ISREG(mode) ? Kind::Regular : S_ISDIR(mode) ? Kind::Directory : Kind::Special;
}

// `name` is the entry's own name, which says whether a dot hides it.
int16_t Attributes_Of(const std::string& path, std::string_view name, Kind kind, bool owner_writes) {
  if (kind == Kind::Special) return Attr_System;
  bool directory = kind == Kind::Directory;
  int attributes = directory ? Attr_Directory : Attr_Archive;
  if (!owner_writes) attributes |= Attr_Read_Only;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= Attr_Hidden;
  if (std::optional<uint32_t> dos = Stored_Dos_Attributes(path, directory))
    attributes = int(*dos & Kept_Dos_Bits) | (directory ? Attr_Directory : 0);
  return int16_t(attributes);
}

int16_t Attributes_Of(const std::string& path, std::string_view name, const struct stat& info) {
  return Attributes_Of(path, name, Kind_Of(info.st_mode), info.st_mode & S_IWUSR);
}


constexpr int Shown_Bits = Attr_Hidden | Attr_System | Attr_Directory;

// The entry of exactly this spelling, when the search's filter lets it through; else "".
Text Exact_Entry(DIR* folder, const std::string& folder_path, const Text& name, int filter) {
  std::string native = To_Utf8(name);
  struct stat info;
  if (fstatat(dirfd(folder), native.c_str(), &info, 0) != 0) return Text();
  Kind kind = Kind_Of(info.st_mode);
  if (kind == Kind::Special) return Text();
  if (Attributes_Of(folder_path + "/" + native, native, kind, true) & Shown_Bits & ~filter) return Text();
  return name;
}

// The folder a search pattern looks in, and the names part after it.
Text Search_Folder(Text_View pattern, Text& names) {
  size_t separator = pattern.rfind(Path_Separator);
  names = separator == Text_View::npos ? Text(pattern) : Text(pattern.substr(separator + 1));
  if (separator == Text_View::npos) return Text(u".");
  return separator == 0 ? Text(1, Path_Separator) : Text(pattern.substr(0, separator));
}

// Null for a folder that is not there.
DIR* Open_Folder(const std::string& path) {
  DIR* folder = opendir(path.c_str());
  if (folder || errno == ENOENT || errno == ENOTDIR) return folder;
  if (errno == ENAMETOOLONG) Raise(Err_Bad_File_Name);
  Raise(Err_Path_Access);
}

// The entry's kind as the folder records it; links and file systems that keep no types
// leave it to a look at the entry itself.
std::optional<Kind> Recorded_Kind(const dirent& entry) {
  if (entry.d_type == DT_REG) return Kind::Regular;
  if (entry.d_type == DT_DIR) return Kind::Directory;
  if (entry.d_type == DT_LNK || entry.d_type == DT_UNKNOWN) return std::nullopt;
  return Kind::Special;
}

// A name the listing may take, before its attributes are read.
struct Candidate {
  std::string native;
  Text name;
  int pattern;
  std::optional<Kind> recorded;
};

// How the entries of one folder are looked at: under which filter, and whether for their
// whole attributes or only for the filter's bits.
struct Look {
  int folder_fd;
  const std::string& folder_path;
  int filter;
  bool whole;
};

// A directory search's name and the attribute query of the same entry at once: one look
// at the entry where the two would each take their own. Nothing when it is not listed.
std::optional<Listed_Entry> Listed(const Look& look, const Candidate& candidate) {
  std::string path = look.folder_path + "/" + candidate.native;
  Listed_Entry listed{candidate.name, candidate.pattern};
  struct stat info;
  if (!look.whole && candidate.recorded == Kind::Regular) {
    // The filter's bits of a regular file need no look at its mode.
    listed.attributes = Attributes_Of(path, candidate.native, Kind::Regular, true);
  } else if (fstatat(look.folder_fd, candidate.native.c_str(), &info, 0) == 0) {
    if (Kind_Of(info.st_mode) == Kind::Special) return std::nullopt;
    listed.attributes = Attributes_Of(path, candidate.native, info);
  } else {
    if (!candidate.recorded) return std::nullopt;  // a link to nothing
    listed.gone = true;
    listed.attributes = Attributes_Of(path, candidate.native, *candidate.recorded, true);
  }
  if (listed.attributes & Shown_Bits & ~look.filter) return std::nullopt;
  return listed;
}

// The next of the folder's names that matches a pattern; special files and folders the
// filter leaves out are passed over before anything is read about them. Nothing at the
// end (a failing read ends the listing as its end does).
std::optional<Candidate> Next_Candidate(DIR* folder, const std::vector<Text>& patterns, int filter) {
  while (dirent* entry = readdir(folder)) {
    std::string_view native(entry->d_name);
    Text name = From_Utf8(native);
    if (To_Utf8(name) != native) continue;  // bytes that are no UTF-8: the program could not open it
    int pattern = First_Match(patterns, name);
    if (pattern < 0) continue;
    std::optional<Kind> recorded = Recorded_Kind(*entry);
    if (recorded == Kind::Special) continue;
    if (recorded == Kind::Directory && !(filter & Attr_Directory)) continue;
    return Candidate{std::string(native), std::move(name), pattern, recorded};
  }
  return std::nullopt;
}

// A run of the folder's names and, once read, their entries.
struct Run {
  std::vector<Candidate> candidates;
  std::vector<std::optional<Listed_Entry>> listed;
  std::thread reader;

  void Read(const Look& look) {
    listed.reserve(candidates.size());
    for (const Candidate& candidate : candidates) listed.push_back(Listed(look, candidate));
  }
};

// Each look at an entry is a system call or two that mostly waits on the kernel: a big
// folder's names are read in runs, each run looked at by a thread of its own while the
// next is read; a few threads at a time. A thread the system refuses leaves its run to
// this one.
class Run_Readers {
 public:
  explicit Run_Readers(const Look& look) : look_(look) {}
  ~Run_Readers() {
    for (auto& run : runs_)
      if (run->reader.joinable()) run->reader.join();
  }

  static constexpr size_t Run_Length = 1024, Most_Threads = 8;

  void Start(std::unique_ptr<Run> run) {
    if (runs_.size() >= Most_Threads && runs_[runs_.size() - Most_Threads]->reader.joinable())
      runs_[runs_.size() - Most_Threads]->reader.join();
    Run& started = *run;
    runs_.push_back(std::move(run));
    try {
      started.reader = std::thread([this, &started] { started.Read(look_); });
    } catch (const std::system_error&) {
      started.Read(look_);
    }
  }
  void Read_Here(std::unique_ptr<Run> run) {
    run->Read(look_);
    runs_.push_back(std::move(run));
  }
  std::vector<Listed_Entry> Entries() {
    std::vector<Listed_Entry> entries;
    for (auto& run : runs_) {
      if (run->reader.joinable()) run->reader.join();
      for (auto& listed : run->listed)
        if (listed) entries.push_back(std::move(*listed));
    }
    return entries;
  }

 private:
  const Look& look_;
  std::vector<std::unique_ptr<Run>> runs_;
};

// The listing of List_Folder; without `whole`, the entries carry only the filter's bits.
std::vector<Listed_Entry> Listing(const std::vector<Text>& patterns, int attributes, bool whole) {
  if (patterns.empty()) return {};
  Text names;
  std::string folder_path = Native_Path(Search_Folder(patterns[0], names));
  std::vector<Text> matched;
  for (const Text& pattern : patterns) {
    Search_Folder(pattern, names);
    matched.push_back(Matched_Names(names));
  }
  std::unique_ptr<DIR, int (*)(DIR*)> folder(Open_Folder(folder_path), closedir);
  if (!folder) return {};
  Look look{dirfd(folder.get()), folder_path, attributes, whole};
  Run_Readers readers(look);
  auto run = std::make_unique<Run>();
  while (std::optional<Candidate> candidate = Next_Candidate(folder.get(), matched, attributes)) {
    run->candidates.push_back(std::move(*candidate));
    if (run->candidates.size() < Run_Readers::Run_Length) continue;
    readers.Start(std::move(run));
    run = std::make_unique<Run>();
  }
  readers.Read_Here(std::move(run));
  return readers.Entries();
}

}  // namespace

std::vector<Listed_Entry> List_Folder(const std::vector<Text>& patterns, int attributes) {
  return Listing(patterns, attributes, true);
}

std::vector<Text> First_Names(const std::vector<Text>& paths, int attributes) {
  std::vector<Text> names;
  if (paths.empty()) return names;
  Text_View folder = Text_View(paths[0]).substr(0, paths[0].rfind(Path_Separator) + 1);
  std::unordered_set<Text> listed;
  for (Listed_Entry& entry : Listing({Text(folder) + u'*'}, attributes, false)) listed.insert(std::move(entry.name));
  // A name spelt as the folder spells it is that entry, as the search finds it; any other
  // is left to the search itself.
  for (const Text& path : paths) {
    size_t start = path.rfind(Path_Separator) + 1;
    Text_View name = Text_View(path).substr(start);
    bool known = Text_View(path).substr(0, start) == folder && name.find_first_of(u"*?") == Text_View::npos &&
                 listed.count(Text(name));
    names.push_back(known ? Text(name) : Dir_Search().First(path, attributes));
  }
  return names;
}

struct Dir_Search::State {
  DIR* folder = nullptr;
  std::string folder_path;  // for the names' attributes
  Text pattern;
  int filter = 0;

  ~State() {
    if (folder) closedir(folder);
  }
};

Dir_Search::Dir_Search() = default;
Dir_Search::~Dir_Search() = default;

Text Dir_Search::First(Text_View pattern, int attributes) {
  state_.reset();
  Text names;
  Text folder = Search_Folder(pattern, names);
  auto state = std::make_unique<State>();
  state->folder_path = Native_Path(folder);
  state->pattern = Matched_Names(names);
  state->filter = attributes;
  state->folder = Open_Folder(state->folder_path);
  if (!state->folder) return Text();
  state_ = std::move(state);
  // A name without wildcards that names an entry as it is spelt is that entry alone, as on
  // a volume that tells case; only a name the folder spells otherwise needs the scan.
  if (names.find_first_of(u"*?") == Text::npos) {
    if (Text exact = Exact_Entry(state_->folder, state_->folder_path, names, attributes); !exact.empty()) {
      state_.reset();
      return exact;
    }
  }
  return Next();
}

Text Dir_Search::Next() {
  if (!state_) return Text();
  State& state = *state_;
  for (;;) {
    errno = 0;
    dirent* entry = readdir(state.folder);
    if (!entry) {
      int failure = errno;
      state_.reset();
      if (failure != 0) Raise(Err_Path_Access);
      return Text();
    }
    std::string_view native(entry->d_name);
    Text name = From_Utf8(native);
    if (To_Utf8(name) != native) continue;  // bytes that are no UTF-8: the program could not open it
    if (!Matches_Pattern(state.pattern, name)) continue;
    // The folder's own record of the entry's type spares a look at the entry itself; links
    // and file systems that keep no types need one. The filter never asks about read-only.
    Kind kind = entry->d_type == DT_REG ? Kind::Regular : entry->d_type == DT_DIR ? Kind::Directory : Kind::Special;
    struct stat info;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      if (fstatat(dirfd(state.folder), entry->d_name, &info, 0) != 0) continue;
      kind = Kind_Of(info.st_mode);
    }
    if (kind == Kind::Special) continue;
    std::string path = state.folder_path + "/" + entry->d_name;
    if (Attributes_Of(path, native, kind, true) & Shown_Bits & ~state.filter) continue;
    return name;
  }
}

int16_t GetAttr(Text_View path) {
  std::string native = Native_Path(path);
  if (native.empty()) Raise(Err_File_Not_Found);
  struct stat info;
  if (stat(native.c_str(), &info) != 0) Raise(errno == ENAMETOOLONG ? Err_Bad_File_Name : Err_File_Not_Found);
  std::string_view name(native);
  while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
  size_t slash = name.rfind('/');
  if (slash != std::string_view::npos && name.size() > 1) name.remove_prefix(slash + 1);
  return Attributes_Of(native, name, info);
}

Input_File::~Input_File() { Close(); }

void Input_File::Open(Text_View path) {
  if (Is_Open()) Raise(Err_File_Already_Open);
  std::string native = Native_Path(path);
  if (native.empty()) Raise(Err_Bad_File_Name);
  // Looked at before opening: opening a device may act on it, opening a pipe may wait.
  struct stat info;
  if (stat(native.c_str(), &info) != 0) {
    if (errno == ENAMETOOLONG) Raise(Err_Bad_File_Name);
    Raise(errno == ENOENT || errno == ENOTDIR ? Err_File_Not_Found : Err_Path_Access);
  }
  if (!S_ISREG(info.st_mode)) Raise(Err_Path_Access);
  int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) Raise(errno == ENOENT ? Err_File_Not_Found : Err_Path_Access);
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    Raise(Err_Path_Access);
  }
  handle_ = fd;
}

void Input_File::Close() {
  if (handle_ >= 0) close(handle_);
  handle_ = -1;
}

}  // namespace platform
