// The program's entry on Linux: the front door reads its own switches and the role, the
// settings folder is found, the backends start in the way they ask for, Main runs with the
// rest, then the forms' message loop.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "backend_choice.h"
#include "front_door.h"
#include "idle_watcher.h"
#include "settings_folder.h"
#include "platform/x11/display/backend.h"
#include "platform/x11/display/display_check.h"
#include "platform/x11/display/monitor_copies.h"
#include "platform/x11/display/music_share.h"
#include "platform/linux/system/termination.h"
#include "platform/linux/multimedia/mci.h"
#include "platform/linux/system/descriptors.h"
#include "platform/linux/system/music_lock.h"
#include "platform/linux/system/profile_store.h"
#include "platform/port/backend.h"
#include "platform/port/multimedia.h"
#include "platform/pump.h"
#include "platform/runtime.h"
#include "platform/text.h"
#include "platform/wayland/display/backend.h"
#include "settings/settings.h"
#include "startup/vortan_b.h"

namespace {

using namespace platform;
using namespace vortan;

// The arguments a backend and Main see: the program's name and what the front door left.
struct Passed_On {
  std::vector<std::string> texts;
  std::vector<char*> pointers;

  Passed_On(const char* program, const std::vector<std::string>& rest) : texts{program} {
    texts.insert(texts.end(), rest.begin(), rest.end());
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
  }
  int Count() const { return int(texts.size()); }
};

// Help, the version or a refusal end the program before any display is needed.
int Answer_Without_Running(const front_door::Reading& reading) {
  if (reading.outcome == front_door::Reading::Show_Help) std::fputs(front_door::Help_Text().c_str(), stdout);
  if (reading.outcome == front_door::Reading::Show_Version)
    std::printf("vortan %s\n", front_door::Version_Text().c_str());
  if (reading.outcome == front_door::Reading::Show_Usage) {
    std::fprintf(stderr, "vortan: %s\n\n%s", reading.error.c_str(), front_door::Help_Text().c_str());
    return 1;
  }
  if (reading.outcome != front_door::Reading::Refuse) return 0;
  std::fprintf(stderr, "vortan: %s\nTry 'vortan --help' for more.\n", reading.error.c_str());
  return 1;
}

// The saver draws on Wayland where the session is Wayland's or the user asks for it; the
// other roles, and the saver when no compositor answers, go to Qt on X11. The toolkit's
// switches are Qt's: the Wayland saver sees the role alone, as Qt leaves it to the program.
std::unique_ptr<Backend> Start_Backend(Passed_On& passed_on, Passed_On& role, const front_door::Run_Choices& run) {
  const char* variable = std::getenv("VORTAN_BACKEND");
  const char* display = std::getenv("WAYLAND_DISPLAY");
  bool session = (display && *display) || std::getenv("WAYLAND_SOCKET");
  backend_choice::Backend_Choice choice = backend_choice::Choose_Backend(
      {run.backend, variable ? variable : "", run.start.hack_mode, session, run.start.saver,
       run.toolkit_switches});
  if (choice.kind == backend_choice::Display_Kind::Wayland) {
    if (auto backend = wayland_display::Start(role.Count(), role.pointers.data(), front_door::Copy_Arguments(run)))
      return backend;
    if (choice.asked) {
      std::fprintf(stderr, "vortan: no Wayland compositor to draw the saver on\n");
      std::exit(1);
    }
  }
  return x11_display::Start(passed_on.Count(), passed_on.pointers.data(), run.start);
}

// The settings file's folder, found once: the program's code reads the file there, the run's
// switches stand in for its keys, and the first save makes the folder.
void Hand_Down_Settings_Folder(const front_door::Run_Choices& run) {
  std::string folder = settings_folder::Settings_Folder();
  Set_Settings_Folder(From_Utf8(folder));
  linux_system::Make_Folder_On_First_Save(folder);
  front_door::Apply_Settings(run, Settings_File());
}

// What the watchdog does beside a program that a signal did not end in time.
void Overdue_Steps() {
  x11_display::monitor_covers::End_Copies();
  linux_system::music_lock::Let_Go();
}

}  // namespace

int main(int argc, char** argv) {
  linux_system::Open_Standard_Descriptors();
  linux_system::Catch_Termination_Signals(Overdue_Steps);
  front_door::Reading reading = front_door::Read_Arguments(std::vector<std::string>(argv + 1, argv + argc),
                                                           std::getenv("XSCREENSAVER_WINDOW"));
  if (reading.outcome != front_door::Reading::Run) return Answer_Without_Running(reading);
  for (const std::string& warning : reading.warnings) std::fprintf(stderr, "vortan: %s\n", warning.c_str());
  x11_display::Take_Toolkit_Switches(reading.run.passed_on);
  if (reading.run.idle_seconds) return idle_start::Run_Watcher(reading.run);
  if (!reading.run.no_music && !x11_display::music_share::This_Copy_Plays(reading.run.start))
    reading.run.no_music = true;
  const front_door::Run_Choices& run = reading.run;
  Hand_Down_Settings_Folder(run);

  x11_display::monitor_covers::Set_Copy_Arguments(front_door::Copy_Arguments(run));

  Passed_On passed_on(argv[0], run.passed_on), role(argv[0], run.role);
  std::unique_ptr<Backend> backend = Start_Backend(passed_on, role, run);
  Install_Backend(backend.get());
  auto multimedia = linux_multimedia::Start();
  Install_Multimedia(multimedia.get());
  // Closing the devices stops the music and the CD; the X server takes back the screen.
  linux_system::On_Termination([&multimedia] {
    x11_display::monitor_covers::End_Copies();
    Install_Multimedia(nullptr);
    multimedia.reset();
    linux_system::music_lock::Let_Go();  // the music is over: the next copy may start its own
  });
  vortan::Program_Forms forms;
  vortan::Main(forms);
  Run_Message_Loop();
}
