// Paths on Windows: the names that open a device wherever they stand, the program's own path,
// and the errors that say a name is malformed or missing.
#pragma once
#include <string>
#include <string_view>

namespace platform::win32_paths {

// CON, PRN, AUX, NUL, COM1-9, LPT1-9 (with any extension), the \\.\ device space, and the
// long-path space's GLOBALROOT and pipes.
bool Names_Device(std::wstring_view path);
// The program file's full name, however long; empty when the system does not say.
std::wstring Program_Path();
bool Is_Name_Error(unsigned long error);
bool Is_Missing(unsigned long error);

}  // namespace platform::win32_paths
