// The platform test and the saver-state call of Vortan_B, and the reading of the role from
// the command line, which the saver form uses too.
#include "platform/numbers.h"
#include "platform/system_services.h"
#include "vortan_b.h"

namespace vortan {

using namespace platform;

Text Mode_Letter(const Text& command_line) {
  return Upper_Case(Mid_Chars(command_line, 2).substr(0, 1));
}

double Handle_Number(const Text& command_line) { return Val(Mid_Chars(command_line, 4)); }

int16_t Is_WinNT() {
  Os_Version_Info info;
  info.size = 148;
  return GetVersionExA(info) == 1 && info.platform_id == VER_PLATFORM_WIN32_NT ? True : False;
}

void Saver_Stopped(int16_t stopped) {
  SystemParametersInfoA(SPI_SCREENSAVERRUNNING, stopped ? 0u : unsigned(-1), nullptr, 0);
}

}  // namespace vortan
