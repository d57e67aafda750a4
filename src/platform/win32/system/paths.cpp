// The device names, opening disk files, the program's own path and the path errors of the
// Windows file services.
#include "paths.h"
#include <windows.h>

namespace platform::win32_system {

namespace {

// Decides whether a path may be opened as a file on a disk, and sorts system errors for the
// callers. Open_Disk_File tests the name, queries the attributes, opens the file and then checks
// the handle's type, and a refusal at one stage keeps the later ones from running. The name test
// compares with upper-case literals, so its text first goes through Upper, which changes only a to
// z. No state is kept between calls.
std::wstring Upper(std::wstring_view text) {
  std::wstring upper;
  for (wchar_t c : text) upper.push_back(c >= L'a' && c <= L'z' ? wchar_t(c - 32) : c);
  return upper;
}

}  // namespace

bool Names_Device(std::wstring_view path) {
  // The device namespace, and the parts of the long-path one that reach pipes and devices,
  // with either separator and in any case.
  std::wstring head = Upper(path.substr(0, 15));
  for (wchar_t& c : head)
    if (c == L'/') c = L'\\';
  if (head.starts_with(L"\\\\.\\") || head.starts_with(L"\\\\?\\GLOBALROOT") || head.starts_with(L"\\\\?\\PIPE"))
    return true;
  size_t separator = path.find_last_of(L"\\/:");
  std::wstring_view name = separator == std::wstring_view::npos ? path : path.substr(separator + 1);
  // The cut at the first dot comes before the blanks are trimmed, so "nul .tar.gz" becomes "nul "
  // and then "nul".
  name = name.substr(0, name.find(L'.'));
  while (!name.empty() && name.back() == L' ') name.remove_suffix(1);
  std::wstring upper = Upper(name);
  if (upper == L"CON" || upper == L"PRN" || upper == L"AUX" || upper == L"NUL" || upper == L"CONIN$" ||
      upper == L"CONOUT$")
    return true;
  // COM10 has five characters and COM0 lies outside 1 to 9, so both pass as ordinary names.
  return upper.size() == 4 && (upper.starts_with(L"COM") || upper.starts_with(L"LPT")) && upper[3] >= L'1' &&
         upper[3] <= L'9';
}

void* Open_Disk_File(const std::wstring& path, unsigned long access, unsigned long share, unsigned long flags,
                     unsigned long& error) {
  // Set in advance for the refusals that have no system error behind them; a failed system call
  // overwrites it.
  error = Error_Not_A_Disk_File;
  if (Names_Device(path)) return INVALID_HANDLE_VALUE;
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    error = GetLastError();
    return INVALID_HANDLE_VALUE;
  }
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return INVALID_HANDLE_VALUE;
  HANDLE file = CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = GetLastError();
    return file;
  }
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  error = ERROR_SUCCESS;
  return file;
}

std::wstring Program_Path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD got = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (got == 0) return {};
    // A count equal to the buffer's size means the name was cut, so the buffer grows from 260 to
    // 520, 1040 and on until the name fits.
    if (got < path.size()) return path.substr(0, got);
    path.resize(path.size() * 2);
  }
}

bool Is_Name_Error(unsigned long error) {
  return error == ERROR_INVALID_NAME || error == ERROR_FILENAME_EXCED_RANGE || error == ERROR_BAD_PATHNAME;
}

// Read_File reports these errors as Missing instead of Failed, and Replace_File goes on to create
// the file after them, so a code added here changes both.
bool Is_Missing(unsigned long error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY ||
         error == ERROR_INVALID_DRIVE || error == ERROR_NOT_READY || error == ERROR_BAD_NETPATH;
}

}  // namespace platform::win32_system
