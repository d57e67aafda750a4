// The Windows system services behind the backend: the program's command line and folder,
// the platform test, the screen-saver states and the 9x password services.
#pragma once
#include "platform/text.h"

namespace platform::win32_system {

// The command line without the program's name (quoted or not) and the blanks after it.
Text Arguments_Of(const wchar_t* command_line);
Text Program_Folder();  // without a trailing separator

int System_Platform_Id();  // 0 when the system does not say
void Set_Screen_Saver_State(unsigned action, unsigned param);
// The password services of password.cpl and mpr.dll: false when the system has none, as
// on the NT platform, which runs its own password test.
bool Verify_Screen_Saver_Password(void* window, int& accepted);
bool Change_Screen_Saver_Password(const char* registry_key, void* window, int& result);

}  // namespace platform::win32_system
