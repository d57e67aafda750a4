// The system calls: what the platform is, the screen-saver states, the password services.
#include "platform/system_services.h"
#include <cstring>
#include "platform/port/backend.h"
#include "platform/errors.h"

namespace platform {

// Each call notes itself through Record_Call, then passes the question to the current backend and
// turns the outcome into the number the caller expects. Where the backend has no password service,
// a runtime error is raised instead of a result.
int GetVersionExA(Os_Version_Info& info) {
  Record_Call([&] { return "GetVersionExA size " + std::to_string(info.size); });
  // The size must be 148: five 4-byte fields and 128 bytes of text. Only platform_id is filled in.
  if (info.size != sizeof(uint32_t) * 5 + 128) return 0;
  int id = Current_Backend().Platform_Id();
  if (id == 0) return 0;
  info.platform_id = uint32_t(id);
  return 1;
}

int SystemParametersInfoA(unsigned action, unsigned param, void* pv, unsigned win_ini) {
  Record_Call([&] {
    return "SystemParametersInfoA " + std::to_string(action) + " " + std::to_string(int(param)) +
           (pv ? " pv" : " null") + " " + std::to_string(win_ini);
  });
  // Only action and param reach the backend; pv and win_ini are just recorded.
  Current_Backend().Screen_Saver_State(action, param);
  return 1;
}

int VerifyScreenSavePwd(HWND window) {
  Record_Call([&] { return "VerifyScreenSavePwd " + std::to_string((long long)window); });
  int accepted = 0;
  // False means the service is missing; a refused password is a true answer with accepted left at
  // 0.
  if (!Current_Backend().Verify_Password(window, accepted)) Raise(Err_Dll_Entry_Point);
  return accepted;
}

int PwdChangePasswordA(const char* registry_key, HWND window, int reserved1, int reserved2) {
  Record_Call([&] {
    return "PwdChangePasswordA " + std::string(registry_key) + " " +
           std::to_string((long long)window) + " " + std::to_string(reserved1) + " " +
           std::to_string(reserved2);
  });
  int result = 0;
  if (!Current_Backend().Change_Password(registry_key, window, result)) Raise(Err_Dll_Entry_Point);
  return result;
}

}  // namespace platform
