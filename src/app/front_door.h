// The Linux front door around the program's roles: the switches of XScreenSaver's display
// modes (hack mode), the settings given for one run, --help and --version, in the hacks'
// one-dash style too. The roles and the toolkit's own switches go on unchanged; any other
// switch is answered with the usage text.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "platform/x11/display/backend.h"
#include "platform/text.h"

namespace vortan::front_door {

// What the command line asks of this run.
struct Run_Choices {
  platform::x11_display::Start_Options start;  // with the role read: the saver's or another
  std::optional<int> speed;           // the storm's climbing speed, 10 to 100
  std::optional<std::string> folder;  // the picture folder (UTF-8)
  std::optional<bool> random;         // random order, or (false) the folder's order
  std::optional<bool> fit;            // fitted to the screen, or (false) at its own size
  bool no_music = false;
  std::optional<std::string> backend;  // --backend: "x11" or "wayland" for the saver
  std::optional<unsigned> idle_seconds;  // --idle: watch for idleness and start the saver
  std::vector<std::string> passed_on;  // the other arguments, in their order
  std::vector<std::string> role;       // of those, the ones the roles read: no toolkit switch
  bool toolkit_switches = false;       // passed_on holds some of the toolkit's own (-display ...)
};

struct Reading {
  // Show_Usage: an unknown switch, answered with the usage text.
  enum Outcome { Run, Show_Help, Show_Version, Show_Usage, Refuse } outcome = Run;
  Run_Choices run;
  std::string error;  // with Refuse or Show_Usage: what was wrong and what the value should be
  std::vector<std::string> warnings;  // values that cannot be used: the stored ones count
};

// `arguments` without the program's name; `xscreensaver_window` is the environment
// variable's value (null when unset), which names the window for -root.
Reading Read_Arguments(const std::vector<std::string>& arguments, const char* xscreensaver_window);

std::string Help_Text();
std::string Version_Text();

// The switches that give a copy of the program in another monitor's window the same
// settings, without the music (which the first copy plays alone).
std::vector<std::string> Copy_Arguments(const Run_Choices& run);

// Makes the run's settings stand in for those of `settings_file` when the program reads it.
void Apply_Settings(const Run_Choices& run, platform::Text_View settings_file);

}  // namespace vortan::front_door
