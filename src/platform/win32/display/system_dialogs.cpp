// The system's dialogs and the caption zoom, as the system itself draws them.
#ifndef UNICODE
#define UNICODE
#endif
#include "system_dialogs.h"
#include "platform/win32/system/wide_text.h"
#include <windows.h>
#include <commdlg.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <cwchar>
#include <string>
#include <vector>

namespace platform::win32_display {
namespace {

using win32_system::Wide;
using win32_system::From_Wide;

}  // namespace

void Win32_System_Dialogs::Animate_Caption(const Rect& from, const Rect& to) {
  RECT a{from.left, from.top, from.right, from.bottom}, b{to.left, to.top, to.right, to.bottom};
  DrawAnimatedRects(nullptr, IDANI_CAPTION, &a, &b);
}

int Win32_System_Dialogs::Message_Box(Form* owner, Text_View prompt, Text_View title, int buttons) {
  // The runtime's button and icon values are the system's own.
  return MessageBoxW(static_cast<::HWND>(window_of_(owner)), Wide(prompt).c_str(), Wide(title).c_str(), UINT(buttons));
}

// True means the user picked something, not that `path` holds a folder: a pick without a
// file-system path gives true and an empty text. On cancel `path` stays as it was.
bool Win32_System_Dialogs::Browse_For_Folder(Form* owner, Text_View title, Text& path) {
  // S_FALSE, for a thread where COM already runs in this mode, is a success too and needs its own
  // CoUninitialize below; a thread in the other mode fails here and must not be balanced.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  std::wstring instruction = Wide(title);
  wchar_t display_name[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = static_cast<::HWND>(window_of_(owner));
  info.pszDisplayName = display_name;
  info.lpszTitle = instruction.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  // Null when the user cancels. The item list belongs to this method, which frees it once the path
  // is read.
  PIDLIST_ABSOLUTE picked = SHBrowseForFolderW(&info);
  if (picked) {
    wchar_t folder[MAX_PATH] = {};
    // A pick that is no file-system folder is a pick without a path.
    path = SHGetPathFromIDListW(picked, folder) ? From_Wide(folder, wcslen(folder)) : Text();
    CoTaskMemFree(picked);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return picked != nullptr;
}

bool Win32_System_Dialogs::Open_File_Name(Form* owner, Text_View title, const std::vector<File_Filter>& filters,
                                          Text& path) {
  // Pairs of name and patterns, each part ended by a NUL, with one more NUL closing the list:
  // Pictures with *.bmp and *.gif becomes `Pictures\0*.bmp;*.gif\0\0`.
  std::wstring filter;
  for (const auto& one : filters) {
    filter += Wide(one.name) + L'\0';
    for (size_t i = 0; i < one.patterns.size(); ++i) filter += (i ? L";" : L"") + Wide(one.patterns[i]);
    filter += L'\0';
  }
  filter += L'\0';
  std::wstring caption = Wide(title);
  // The leading NUL means no suggested name; the dialog writes the chosen path over it.
  std::vector<wchar_t> file(32768, L'\0');
  OPENFILENAMEW record{};
  record.lStructSize = sizeof record;
  record.hwndOwner = static_cast<::HWND>(window_of_(owner));
  record.lpstrFilter = filters.empty() ? nullptr : filter.c_str();
  record.nFilterIndex = 1;
  record.lpstrFile = file.data();
  record.nMaxFile = DWORD(file.size());
  record.lpstrTitle = caption.c_str();
  record.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  // Cancelling and failing look the same to the caller, and both leave `path` alone.
  if (!GetOpenFileNameW(&record)) return false;
  path = From_Wide(file.data(), wcslen(file.data()));
  return true;
}

bool Win32_System_Dialogs::Open_Address(Text_View address) {
  std::wstring target = Wide(address);
  auto started = reinterpret_cast<intptr_t>(
      ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // The returned handle is really a number: above 32 is success, so 2 (file not found) gives
  // false.
  return started > 32;
}

}  // namespace platform::win32_display
