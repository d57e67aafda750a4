// The profile services on Windows, on the project's own code-page-932 text of the file (the
// system's ANSI profile API would make the bytes depend on the system's code page): the
// file is read whole, changed in memory and replaced through a temporary file in its
// folder and one MoveFileExW, so that it is always either the old or the new file.
#include "../codepage.h"
#include "../profile.h"
#include "../linux/profile_lines.h"
#include <windows.h>
#include <optional>
#include <string>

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

std::wstring Wide(Text_View text) { return std::wstring(text.begin(), text.end()); }

enum class Read_Result { Read, Missing, Failed };

// Reads the whole file. Only a file on a disk is read, so a pipe or a device never makes
// the program wait.
Read_Result Read_File(const std::wstring& path, std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Read_Result::Missing
                                                                          : Read_Result::Failed;
  }
  Read_Result result = GetFileType(file) == FILE_TYPE_DISK ? Read_Result::Read : Read_Result::Failed;
  char buffer[8192];
  while (result == Read_Result::Read) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) result = Read_Result::Failed;
    else if (got == 0) break;
    else bytes.append(buffer, got);
  }
  CloseHandle(file);
  return result;
}

bool Write_All(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD wrote = 0;
    DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, 1u << 20));
    if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) return false;
    done += wrote;
  }
  return true;
}

// A read-only file stays as it is, as the system's own profile writer leaves it.
bool Replace_File(const std::wstring& path, const std::string& bytes) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    return false;
  size_t separator = path.find_last_of(L"\\/");
  std::wstring folder = separator == std::wstring::npos ? L"." : path.substr(0, separator);
  std::wstring temporary(MAX_PATH + 1, L'\0');
  if (!GetTempFileNameW(folder.c_str(), L"vtn", 0, temporary.data())) return false;
  temporary.resize(wcslen(temporary.c_str()));
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  bool written = file != INVALID_HANDLE_VALUE && Write_All(file, bytes) && FlushFileBuffers(file);
  if (file != INVALID_HANDLE_VALUE) written = CloseHandle(file) && written;
  if (!written || !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    return false;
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
  if (Read_File(Wide(C_String(file_name)), bytes) == Read_Result::Read)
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

  std::wstring path = Wide(C_String(file_name));
  std::string bytes;
  // A file that is there but cannot be read is not overwritten with only this one key.
  if (Read_File(path, bytes) == Read_Result::Failed) return 0;
  profile::Profile_Text text(std::move(bytes));
  text.Set(section, *section_bytes, key, *key_bytes, *value_bytes);
  return Replace_File(path, text.Bytes()) ? 1 : 0;
}

}  // namespace platform
