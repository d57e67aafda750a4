// System calls: the platform test, the screen-saver states and the password services of
// the 9x platform, which raise Err_Dll_Entry_Point where the system has none.
#pragma once
#include <cstdint>
#include "forms.h"

namespace platform {

constexpr uint32_t VER_PLATFORM_WIN32_NT = 2;
struct Os_Version_Info {
  uint32_t size = 0, major = 0, minor = 0, build = 0, platform_id = 0;
  char service_pack[128] = {};
};
int GetVersionExA(Os_Version_Info& info);

constexpr unsigned SPI_SETSCREENSAVEACTIVE = 17;
constexpr unsigned SPI_SCREENSAVERRUNNING = 97;
int SystemParametersInfoA(unsigned action, unsigned param, void* pv, unsigned win_ini);

int VerifyScreenSavePwd(HWND window);
int PwdChangePasswordA(const char* registry_key, HWND window, int reserved1, int reserved2);

}  // namespace platform
