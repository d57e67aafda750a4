// Paths on Windows: the names that open a device wherever they stand, opening a file that is
// surely on a disk, the program's own path, and the errors that say a name is malformed or missing.
#pragma once
#include <string>
#include <string_view>

namespace platform::win32_system {

// CON, PRN, AUX, NUL, COM1-9, LPT1-9 (with any extension), the \\.\ device space, and the
// long-path space's GLOBALROOT and pipes.
bool Names_Device(std::wstring_view path);
// The error of a name that is not a file on a disk (a device, a folder, a pipe). Bit 29 marks
// an application's own error codes: no system call returns it.
constexpr unsigned long Error_Not_A_Disk_File = 0x20000001;
// An existing file on a disk, opened with CreateFileW's access, sharing and flags; otherwise
// INVALID_HANDLE_VALUE and the reason in `error`. A device is refused by its name before
// anything opens it (opening one may act on it), then by its attributes and its handle's kind.
void* Open_Disk_File(const std::wstring& path, unsigned long access, unsigned long share, unsigned long flags,
                     unsigned long& error);
// The program file's full name, however long; empty when the system does not say.
std::wstring Program_Path();
bool Is_Name_Error(unsigned long error);
bool Is_Missing(unsigned long error);

}  // namespace platform::win32_system
