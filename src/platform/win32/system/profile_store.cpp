// Profile files on Windows, over the wide-character API: read whole from a file on a disk,
// versioned by volume, file index, size and last write, replaced through a hidden temporary
// file in the same folder and one MoveFileExW.
#include "platform/port/profile_store.h"
#include "wide_text.h"
#include "paths.h"
#include <windows.h>
#include <random>

namespace platform::profile_store {
namespace {

// Reads, versions and replaces profile files, each call opening and closing its own handles.
// Read_File and Version_Of open the file through Open_Regular and build the version from the
// handle. Replace_File writes a temporary file in the target's folder, flushes and closes it, and
// then moves it over the target, so a failed write leaves the old file as it was. Create_Temporary
// and Is_Leftover_Of must agree on one name pattern, by which Clear_Leftovers finds the
// temporaries that stayed behind.
constexpr DWORD Share_All = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Create_Temporary draws with % 36, the count of these characters, so a change here needs the same
// change there.
constexpr wchar_t Leftover_Letters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t Leftover_Suffix = 6;

using win32_system::Wide;

struct Place {
  std::wstring folder, name;
};

// "C:\a.ini" has its separator at 2 and keeps three characters, "C:\", because "C:" alone would
// mean the drive's current folder. "C:\data\a.ini" gives "C:\data", and "\a.ini" gives an empty
// folder, to which In_Folder adds the backslash again.
Place Place_Of(const std::wstring& path) {
  size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return {L".", path};
  return {path.substr(0, separator + 1 == 3 && path[1] == L':' ? 3 : separator), path.substr(separator + 1)};
}

std::wstring In_Folder(const Place& place, const std::wstring& name) {
  bool ends_in_separator = place.folder.ends_with(L"\\") || place.folder.ends_with(L"/");
  return place.folder + (ends_in_separator ? L"" : L"\\") + name;
}

// A file on a disk, opened for reading or only for its attributes; none for anything else.
HANDLE Open_Regular(const std::wstring& path, DWORD access, DWORD& error) {
  return win32_system::Open_Disk_File(path, access, Share_All, FILE_ATTRIBUTE_NORMAL, error);
}

// Asks the handle and not the path, so the version belongs to the file that was opened even if the
// name has since passed to another one.
std::optional<File_Version> Version_From(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  return File_Version{info.dwVolumeSerialNumber,
                      uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow,
                      uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow,
                      int64_t(uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32 | info.ftLastWriteTime.dwLowDateTime)};
}

bool Write_All(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD wrote = 0;
    // At most 1 MiB goes into one call, which keeps the count within a DWORD; 2.5 MiB takes three
    // calls if each writes its whole chunk. A write that succeeds with zero bytes counts as a
    // failure, since the loop would make no progress.
    DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, 1u << 20));
    if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) return false;
    done += wrote;
  }
  return true;
}

// ".<name>.<six letters or digits>": what Clear_Leftovers looks for.
bool Is_Leftover_Of(std::wstring_view entry, const std::wstring& name) {
  // For "a.ini" the entry must have 5 + 2 + 6 = 13 characters, with dots at 0 and 6. The length is
  // compared first, which keeps both index reads in range.
  if (entry.size() != name.size() + 2 + Leftover_Suffix || entry[0] != L'.' || entry[name.size() + 1] != L'.')
    return false;
  if (entry.substr(1, name.size()) != name) return false;
  return entry.substr(name.size() + 2).find_first_not_of(Leftover_Letters) == std::wstring_view::npos;
}

// A new, hidden temporary file beside the target; its name goes to `temporary`.
HANDLE Create_Temporary(const Place& place, std::wstring& temporary) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring suffix;
    for (size_t i = 0; i < Leftover_Suffix; ++i) suffix.push_back(Leftover_Letters[random() % 36]);
    temporary = In_Folder(place, L"." + place.name + L"." + suffix);
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_HIDDEN, nullptr);
    // CREATE_NEW refuses a name that is taken, so no existing file is overwritten. Only that
    // refusal draws another suffix, up to 100 times; other errors end the search at once.
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

Read_Status Read_File(const Text& path, std::string& bytes, File_Version& version) {
  DWORD error;
  HANDLE file = Open_Regular(Wide(path), GENERIC_READ, error);
  if (file == INVALID_HANDLE_VALUE)
    return win32_system::Is_Missing(error) ? Read_Status::Missing : Read_Status::Failed;
  // Taken before the bytes are read: if the file is written to meanwhile, the caller holds the
  // earlier version, and a later Version_Of can show the change.
  std::optional<File_Version> found = Version_From(file);
  bool read = found.has_value();
  bytes.clear();
  char buffer[65536];
  while (read) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) read = false;
    else if (got == 0) break;
    else bytes.append(buffer, got);
  }
  CloseHandle(file);
  // A failed read leaves the caller's version untouched, though bytes may already hold part of the
  // file.
  if (read) version = *found;
  return read ? Read_Status::Read : Read_Status::Failed;
}

std::optional<File_Version> Version_Of(const Text& path) {
  DWORD error;
  HANDLE file = Open_Regular(Wide(path), FILE_READ_ATTRIBUTES, error);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<File_Version> version = Version_From(file);
  CloseHandle(file);
  return version;
}

bool Replace_File(const Text& path, const std::string& bytes) {
  std::wstring target = Wide(path);
  if (target.empty() || win32_system::Names_Device(target)) return false;
  DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // A target that is not there yet is accepted and will be created. Other errors stop here,
    // before a temporary file exists.
    if (!win32_system::Is_Missing(GetLastError())) return false;
  } else if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
    return false;  // the system's own profile writer leaves a read-only file alone too
  }
  Place place = Place_Of(target);
  std::wstring temporary;
  HANDLE file = Create_Temporary(place, temporary);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written = Write_All(file, bytes) && FlushFileBuffers(file);
  // CloseHandle stands first so that it runs after a failed write too. The temporary was opened
  // without sharing, so it could be neither moved nor deleted while this handle is open.
  written = CloseHandle(file) && written;
  if (!written || !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  // The new file shows as the old one did, not as a hidden temporary.
  SetFileAttributesW(target.c_str(), attributes == INVALID_FILE_ATTRIBUTES
                                          ? FILE_ATTRIBUTE_ARCHIVE
                                          : (attributes & ~DWORD(FILE_ATTRIBUTE_TEMPORARY)) | FILE_ATTRIBUTE_ARCHIVE);
  return true;
}

void Clear_Leftovers(const Text& path) {
  Place place = Place_Of(Wide(path));
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(In_Folder(place, L".*").c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // The search matches names that begin with a dot, so the exact pattern is tested here before
    // anything is deleted. A temporary that is still being written is open without sharing, and
    // its deletion fails.
    if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
        Is_Leftover_Of(found.cFileName, place.name))
      DeleteFileW(In_Folder(place, found.cFileName).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace platform::profile_store
