// The Windows program's entry: starts the Windows backends, runs Main, then the forms'
// message loop. The backend reads the command line from the system itself. The picture
// loader's decoder process is this same program, told apart before anything else starts.
#include "platform/port/backend.h"
#include "platform/port/multimedia.h"
#include "../platform/pump.h"
#include "platform/win32/display/backend.h"
#include "platform/win32/multimedia/mci.h"
#include "platform/win32/pictures/sandbox.h"
#include "../startup/vortan_b.h"

int main() {
  if (platform::win32_pictures::Started_As_Decoder()) return platform::win32_pictures::Run_As_Decoder();
  auto backend = platform::win32_display::Start();
  platform::Install_Backend(backend.get());
  auto multimedia = platform::win32_multimedia::Start();
  platform::Install_Multimedia(multimedia.get());
  vortan::Program_Forms forms;
  vortan::Main(forms);
  platform::Run_Message_Loop();
}
