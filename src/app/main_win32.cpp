// The Windows program's entry: starts the Windows backends, runs Main, then the forms'
// message loop. The backend reads the command line from the system itself.
#include "../platform/backend.h"
#include "../platform/multimedia.h"
#include "../platform/pump.h"
#include "../platform/win32/win32_backend.h"
#include "../platform/win32/win32_multimedia.h"
#include "../startup/vortan_b.h"

int main() {
  auto backend = platform::win32_backend::Start();
  platform::Install_Backend(backend.get());
  auto multimedia = platform::win32_multimedia::Start();
  platform::Install_Multimedia(multimedia.get());
  vortan::Program_Forms forms;
  vortan::Main(forms);
  platform::Run_Message_Loop();
}
