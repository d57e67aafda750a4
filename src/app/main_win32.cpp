// The Windows program's entry: starts the Windows backends, runs Main, then the forms'
// message loop. The backend reads the command line from the system itself. The picture
// loader's decoder process is this same program, told apart before anything else starts;
// a saver's copy over another monitor is too, and stays silent.
#include "platform/port/backend.h"
#include "platform/port/multimedia.h"
#include "platform/pump.h"
#include "platform/win32/display/backend.h"
#include "platform/win32/multimedia/mci.h"
#include "platform/win32/pictures/sandbox.h"
#include "platform/common/settings_overrides.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "startup/vortan_b.h"

int main() {
  if (platform::win32_pictures::Started_As_Decoder()) return platform::win32_pictures::Run_As_Decoder();
  auto backend = platform::win32_display::Start();
  platform::Install_Backend(backend.get());
  auto multimedia = platform::win32_multimedia::Start();
  platform::Install_Multimedia(multimedia.get());
  if (platform::win32_display::Runs_As_Monitor_Copy())
    platform::settings_overrides::Set(vortan::Settings_File(), vortan::settings_file::Section,
                                      vortan::settings_file::Key_BGM_Kind, u"0");
  vortan::Program_Forms forms;
  vortan::Main(forms);
  platform::Run_Message_Loop();
}
