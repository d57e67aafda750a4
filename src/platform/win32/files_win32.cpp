// The file services over the system's wide-character API: names are UTF-16 on both sides,
// and the attributes are the file system's own.
#include "../errors.h"
#include "../files.h"
#include "../common/case_fold.h"
#include "win32_paths.h"
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <string>

namespace platform {
namespace {

using win32_paths::Is_Missing;
using win32_paths::Is_Name_Error;

// Other bits are dropped: an archived, compressed file (0x820) reports 0x20. What remains fits an
// int16_t.
constexpr DWORD Kept_Bits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE;

// A NUL would cut the name short in the system call: such a text names no file.
std::wstring Native_Path(Text_View path) {
  if (path.find(u'\0') != Text_View::npos) Raise(Err_Bad_File_Name);
  return std::wstring(path.begin(), path.end());
}


}  // namespace

// One running search. Destroying it closes the search handle, so resetting `state_` is enough to
// end a search.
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

// Starts a new search and drops the former one, even if this one fails. The separator stays with
// the folder: `C:\data\*.txt` splits into `C:\data\` and `*.txt`, and `C:*.txt` keeps `C:`, the
// drive's current folder.
Text Dir_Search::First(Text_View pattern, int attributes) {
  state_.reset();
  size_t separator = pattern.find_last_of(u"\\/:");
  Text folder = separator == Text_View::npos ? Text() : Text(pattern.substr(0, separator + 1));
  Text names = separator == Text_View::npos ? Text(pattern) : Text(pattern.substr(separator + 1));
  if (names.empty() || names == u"*.*") names.assign(1, u'*');

  auto state = std::make_unique<State>();
  state->pattern = names;
  state->filter = attributes;
  // The system lists the whole folder; Next does the matching against `names`.
  std::wstring search = Native_Path(folder) + L"*";
  state->search = FindFirstFileExW(search.c_str(), FindExInfoBasic, &state->found, FindExSearchNameMatch,
                                   nullptr, 0);
  if (state->search == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    // A missing folder is an empty result, not an error. `state_` is still unset, so a following
    // Next gives an empty text too.
    if (Is_Missing(error)) return Text();
    if (Is_Name_Error(error)) Raise(Err_Bad_File_Name);
    Raise(Err_Path_Access);
  }
  state_ = std::move(state);
  return Next();
}

// Gives the next entry that passes the pattern and the filter, or an empty text at the end and on
// later calls.
Text Dir_Search::Next() {
  if (!state_) return Text();
  State& state = *state_;
  DWORD shown_bits = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;
  for (;;) {
    // The first entry came with FindFirstFileExW; `pending` keeps it from being skipped.
    if (!state.pending && !FindNextFileW(state.search, &state.found)) {
      // Read before the reset, since closing the search may change the last error.
      DWORD error = GetLastError();
      state_.reset();
      if (error != ERROR_NO_MORE_FILES) Raise(Err_Path_Access);
      return Text();
    }
    state.pending = false;
    const WIN32_FIND_DATAW& entry = state.found;
    Text name(entry.cFileName, entry.cFileName + wcslen(entry.cFileName));
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) continue;
    // Matched here: the system's own matching also takes the short 8.3 names, which the
    // program never sees.
    if (!Matches_Pattern(state.pattern, name)) continue;
    // An entry is skipped if it has a shown bit that was not asked for. With filter 0x10, a plain
    // folder (0x10) passes but a hidden one (0x12) does not; ordinary files pass under any filter.
    if (entry.dwFileAttributes & shown_bits & ~DWORD(state.filter)) continue;
    return name;
  }
}

int16_t GetAttr(Text_View path) {
  std::wstring native = Native_Path(path);
  if (native.empty()) Raise(Err_File_Not_Found);
  DWORD attributes = GetFileAttributesW(native.c_str());
  // Failures other than a bad name, denied access included, count as file not found.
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
  // Others may go on writing, renaming or deleting the file while it is open here.
  HANDLE file = win32_paths::Open_Disk_File(native, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            FILE_ATTRIBUTE_NORMAL, error);
  if (file == INVALID_HANDLE_VALUE) {
    if (Is_Name_Error(error)) Raise(Err_Bad_File_Name);
    Raise(Is_Missing(error) ? Err_File_Not_Found : Err_Path_Access);
  }
  // From here the descriptor owns the system handle, and _close releases both. If no descriptor is
  // made, the handle must be closed by hand before raising.
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    Raise(Err_Path_Access);
  }
  handle_ = fd;
}

// May be called repeatedly: -1 marks a closed file, while 0 is a valid descriptor.
void Input_File::Close() {
  if (handle_ >= 0) _close(handle_);
  handle_ = -1;
}

}  // namespace platform
