// The program's entry: starts the Linux backends, runs Main, then the forms' message loop.
#include "../platform/backend.h"
#include "../platform/linux/linux_backend.h"
#include "../platform/linux/mci_linux.h"
#include "../platform/multimedia.h"
#include "../platform/pump.h"
#include "../startup/vortan_b.h"

int main(int argc, char** argv) {
  auto backend = platform::linux_backend::Start(argc, argv);
  platform::Install_Backend(backend.get());
  auto multimedia = platform::linux_multimedia::Start();
  platform::Install_Multimedia(multimedia.get());
  vortan::Program_Forms forms;
  vortan::Main(forms);
  platform::Run_Message_Loop();
}
