// The system services of the Windows backend. The 9x password libraries are loaded only
// when called, so the program starts on systems that have none.
#include "platform/system_services.h"
#include "paths.h"
#include "services.h"
#include <windows.h>
#include <string>

namespace platform::win32_system {
namespace {

bool Is_Blank(wchar_t c) { return c == L' ' || c == L'\t'; }

template <class Function>
Function Library_Entry(const wchar_t* library, const char* entry) {
  HMODULE module = LoadLibraryW(library);
  if (!module) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, entry)));
}

}  // namespace

Text Arguments_Of(const wchar_t* command_line) {
  std::wstring_view line = command_line ? command_line : L"";
  size_t at = 0;
  // As the C runtime reads it: a quoted name ends at its closing quote, another at a blank.
  if (!line.empty() && line[0] == L'"') {
    size_t quote = line.find(L'"', 1);
    at = quote == std::wstring_view::npos ? line.size() : quote + 1;
  } else {
    while (at < line.size() && !Is_Blank(line[at])) ++at;
  }
  while (at < line.size() && Is_Blank(line[at])) ++at;
  return Text(line.begin() + std::ptrdiff_t(at), line.end());
}

Text Program_Folder() {
  std::wstring path = win32_system::Program_Path();
  if (path.empty()) return u".";
  size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return u".";
  // A drive's root keeps its separator: "C:\".
  path.resize(separator == 2 && path[1] == L':' ? 3 : separator);
  return Text(path.begin(), path.end());
}

int System_Platform_Id() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (GetVersionExA(&info) != 1) return 0;
  return int(info.dwPlatformId);
}

void Set_Screen_Saver_State(unsigned action, unsigned param) {
  // Only the two states the program changes; no other setting is touched through here.
  if (action == SPI_SETSCREENSAVEACTIVE || action == SPI_SCREENSAVERRUNNING)
    SystemParametersInfoW(action, param, nullptr, 0);
}

bool Verify_Screen_Saver_Password(void* window, int& accepted) {
  if (System_Platform_Id() == VER_PLATFORM_WIN32_NT) return false;
  using Verify = BOOL(WINAPI*)(::HWND);
  auto verify = Library_Entry<Verify>(L"password.cpl", "VerifyScreenSavePwd");
  if (!verify) return false;
  accepted = verify(static_cast<::HWND>(window)) ? 1 : 0;
  return true;
}

bool Change_Screen_Saver_Password(const char* registry_key, void* window, int& result) {
  if (System_Platform_Id() == VER_PLATFORM_WIN32_NT) return false;
  using Change = DWORD(WINAPI*)(LPCSTR, ::HWND, DWORD, LPVOID);
  auto change = Library_Entry<Change>(L"mpr.dll", "PwdChangePasswordA");
  if (!change) return false;
  result = int(change(registry_key, static_cast<::HWND>(window), 0, nullptr));
  return true;
}

}  // namespace platform::win32_system
