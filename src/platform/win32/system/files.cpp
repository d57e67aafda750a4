// The file services over the system's wide-character API: names are UTF-16 on both sides,
// and the attributes are the file system's own.
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/case_fold.h"
#include "paths.h"
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <optional>
#include <string>
#include <unordered_map>

namespace platform {
namespace {

using win32_system::Is_Missing;
using win32_system::Is_Name_Error;

constexpr DWORD Kept_Bits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE;

// A NUL would cut the name short in the system call: such a text names no file.
std::wstring Native_Path(Text_View path) {
  if (path.find(u'\0') != Text_View::npos) Raise(Err_Bad_File_Name);
  return std::wstring(path.begin(), path.end());
}

// The folder a search pattern looks in, and the names part after it.
Text Search_Folder(Text_View pattern, Text& names) {
  size_t separator = pattern.find_last_of(u"\\/:");
  names = separator == Text_View::npos ? Text(pattern) : Text(pattern.substr(separator + 1));
  return separator == Text_View::npos ? Text() : Text(pattern.substr(0, separator + 1));
}

constexpr DWORD Shown_Bits = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;

// Every entry of the folder, the first in `found`; INVALID_HANDLE_VALUE for a folder that
// is not there. The system's own matching is not asked for: it also takes the short 8.3
// names, which the program never sees.
HANDLE Find_First(Text_View folder, WIN32_FIND_DATAW& found, DWORD flags) {
  std::wstring search = Native_Path(folder) + L"*";
  HANDLE handle = FindFirstFileExW(search.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, flags);
  if (handle != INVALID_HANDLE_VALUE) return handle;
  DWORD error = GetLastError();
  if (Is_Missing(error)) return handle;
  if (Is_Name_Error(error)) Raise(Err_Bad_File_Name);
  Raise(Err_Path_Access);
}

Text Name_Of(const WIN32_FIND_DATAW& entry) {
  return Text(entry.cFileName, entry.cFileName + wcslen(entry.cFileName));
}

// The found entry as the listing takes it, with what GetAttr would read; nothing when it
// is not listed.
std::optional<Listed_Entry> Listed(const WIN32_FIND_DATAW& entry, const std::vector<Text>& patterns, DWORD filter) {
  if (entry.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) return std::nullopt;
  if (entry.dwFileAttributes & Shown_Bits & ~filter) return std::nullopt;
  Text name = Name_Of(entry);
  int pattern = First_Match(patterns, name);
  if (pattern < 0) return std::nullopt;
  return Listed_Entry{std::move(name), pattern, int16_t(entry.dwFileAttributes & Kept_Bits)};
}

}  // namespace

struct Dir_Search::State {
  HANDLE search = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW found{};
  bool pending = true;  // `found` holds an entry not yet looked at
  Text pattern;
  int filter = 0;

  ~State() {
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
  }
};

Dir_Search::Dir_Search() = default;
Dir_Search::~Dir_Search() = default;

Text Dir_Search::First(Text_View pattern, int attributes) {
  state_.reset();
  Text names;
  Text folder = Search_Folder(pattern, names);
  auto state = std::make_unique<State>();
  state->pattern = Matched_Names(names);
  state->filter = attributes;
  state->search = Find_First(folder, state->found, 0);
  if (state->search == INVALID_HANDLE_VALUE) return Text();
  state_ = std::move(state);
  return Next();
}

std::vector<Listed_Entry> List_Folder(const std::vector<Text>& patterns, int attributes) {
  std::vector<Listed_Entry> entries;
  if (patterns.empty()) return entries;
  Text names;
  Text folder = Search_Folder(patterns[0], names);
  std::vector<Text> matched;
  for (const Text& pattern : patterns) {
    Search_Folder(pattern, names);
    matched.push_back(Matched_Names(names));
  }
  WIN32_FIND_DATAW found{};
  HANDLE search = Find_First(folder, found, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {  // a failing read ends the listing as its end does
    if (auto listed = Listed(found, matched, DWORD(attributes))) entries.push_back(std::move(*listed));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return entries;
}

Text Dir_Search::Next() {
  if (!state_) return Text();
  State& state = *state_;
  for (;;) {
    if (!state.pending && !FindNextFileW(state.search, &state.found)) {
      DWORD error = GetLastError();
      state_.reset();
      if (error != ERROR_NO_MORE_FILES) Raise(Err_Path_Access);
      return Text();
    }
    state.pending = false;
    const WIN32_FIND_DATAW& entry = state.found;
    Text name = Name_Of(entry);
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) continue;
    if (!Matches_Pattern(state.pattern, name)) continue;
    if (entry.dwFileAttributes & Shown_Bits & ~DWORD(state.filter)) continue;
    return name;
  }
}

std::vector<Text> First_Names(const std::vector<Text>& paths, int attributes) {
  std::vector<Text> names;
  if (paths.empty()) return names;
  Text first_name;
  Text folder = Search_Folder(paths[0], first_name);
  // The search takes the first entry, in the folder's order, whose name is the same
  // without regard to case.
  auto folded = [](Text_View name) {
    Text key(name);
    for (char16_t& c : key) c = Fold_Case(c);
    return key;
  };
  std::unordered_map<Text, Text> first_by_folded;
  for (Listed_Entry& entry : List_Folder({folder + u"*"}, attributes))
    first_by_folded.emplace(folded(entry.name), std::move(entry.name));
  for (const Text& path : paths) {
    Text name;
    bool plain = Search_Folder(path, name) == folder && name.find_first_of(u"*?") == Text::npos && !name.empty();
    if (!plain) {
      names.push_back(Dir_Search().First(path, attributes));
      continue;
    }
    auto found = first_by_folded.find(folded(name));
    names.push_back(found == first_by_folded.end() ? Text() : found->second);
  }
  return names;
}

int16_t GetAttr(Text_View path) {
  std::wstring native = Native_Path(path);
  if (native.empty()) Raise(Err_File_Not_Found);
  DWORD attributes = GetFileAttributesW(native.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    Raise(Is_Name_Error(GetLastError()) ? Err_Bad_File_Name : Err_File_Not_Found);
  if (attributes & FILE_ATTRIBUTE_DEVICE) return Attr_System;
  return int16_t(attributes & Kept_Bits);
}

Input_File::~Input_File() { Close(); }

void Input_File::Open(Text_View path) {
  if (Is_Open()) Raise(Err_File_Already_Open);
  std::wstring native = Native_Path(path);
  if (native.empty()) Raise(Err_Bad_File_Name);
  unsigned long error;
  HANDLE file = win32_system::Open_Disk_File(native, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            FILE_ATTRIBUTE_NORMAL, error);
  if (file == INVALID_HANDLE_VALUE) {
    if (Is_Name_Error(error)) Raise(Err_Bad_File_Name);
    Raise(Is_Missing(error) ? Err_File_Not_Found : Err_Path_Access);
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    Raise(Err_Path_Access);
  }
  handle_ = fd;
}

void Input_File::Close() {
  if (handle_ >= 0) _close(handle_);
  handle_ = -1;
}

}  // namespace platform
