// Reading the Linux front door's switches; the run's settings become overrides of the
// settings file's keys, so the program reads them exactly as it reads the file.
#include "front_door.h"
#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include "idle_start.h"
#include "platform/codepage.h"
#include "platform/common/settings_overrides.h"
#include "platform/numbers.h"
#include "settings/settings_file.h"
#include "startup/vortan_b.h"

#ifndef VORTAN_VERSION
#define VORTAN_VERSION "1.1.0"
#endif

namespace vortan::front_door {

using namespace platform;

namespace {

constexpr int Lowest_Speed = 10, Highest_Speed = 100;
constexpr size_t Longest_Value = 255;  // characters the settings file's reader takes

// The X protocol's resource ids use 29 bits; 0 is no window at all.
std::optional<unsigned long> Window_Number(const std::string& text) {
  bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  std::string digits = hex ? text.substr(2) : text;
  const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
  if (digits.empty() || digits.size() > 10 || digits.find_first_not_of(allowed) != std::string::npos)
    return std::nullopt;
  unsigned long long value = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
  if (value == 0 || value > 0x1FFFFFFFull) return std::nullopt;
  return static_cast<unsigned long>(value);
}

std::optional<int> Speed_Number(const std::string& text) {
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  int value = std::atoi(text.c_str());
  if (value < Lowest_Speed || value > Highest_Speed) return std::nullopt;
  return value;
}

// A name the program's texts can carry: UTF-8 that reads back as the same bytes.
bool Valid_Utf8(const std::string& name) { return To_Utf8(From_Utf8(name)) == name; }

// A folder the run can show: it exists and its name fits the settings reader. A run's folder
// is never stored, so any name the system can open will do, once it is text.
bool Usable_Folder(const std::string& path) {
  struct stat info;
  if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return From_Utf8(path).size() <= Longest_Value;
}

// What was wrong with a --folder value: "" when the run can show it.
std::string Folder_Fault(const std::string& path) {
  if (!Valid_Utf8(path))
    return "--folder wants a folder whose name is UTF-8 text, not \"" + To_Utf8(From_Utf8(path)) +
           "\": the stored folder is used";
  if (Usable_Folder(path)) return "";
  return "--folder wants an existing folder (at most 255 characters), not \"" + path + "\": the stored folder is used";
}

bool Is_Switch(const std::string& argument, const char* name) {
  return argument == std::string("--") + name;
}

// A screen-saver host's role, one letter after the dash (-s, -C, -p1234, -c:1234): its own
// rules read it later. A longer word is a switch in the hacks' one-dash style.
bool Is_Role(const std::string& argument) {
  if (argument.size() < 2 || std::string("sScCpPaA").find(argument[1]) == std::string::npos) return false;
  return argument.size() == 2 || !std::isalpha(static_cast<unsigned char>(argument[2]));
}

// A role as the hosts write it ("/s", "-c", "/c:1234", "/p1234"): in a switch's place for a
// value it is a value left out, not a value.
bool Is_Role_Word(const std::string& argument) {
  if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-') || !Is_Role(argument)) return false;
  size_t number = argument.size() > 2 && argument[2] == ':' ? 3 : 2;
  return argument.find_first_not_of("0123456789", number) == std::string::npos;
}

// The role's letter as the program's roles read it from the command line: "" for an empty one.
std::u16string Role_Letter(const std::vector<std::string>& role) {
  std::string line;
  for (const std::string& argument : role) line += (line.empty() ? "" : " ") + argument;
  return line.empty() ? u"" : Mode_Letter(From_Utf8(line));
}

// The saver's command lines: empty, or an "S" for the role's letter.
bool Saver_Line(const std::vector<std::string>& role) {
  std::u16string letter = Role_Letter(role);
  return letter.empty() || letter == u"S";
}

// The toolkit's own switches, which go on to it unchanged, with their values.
constexpr const char* Toolkit_Switches_With_Value[] = {
    "-display", "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-qwindowicon",
    "-qwindowtitle", "-session", "-style", "-stylesheet", "-geometry", "-name", "-title"};
constexpr const char* Toolkit_Flags[] = {"-reverse", "-sync", "-nograb", "-dograb", "-widgetcount"};

bool Listed(const std::string& argument, const auto& list) {
  return std::find(std::begin(list), std::end(list), argument) != std::end(list);
}

bool Toolkit_Switch(const std::string& argument) {
  return Listed(argument, Toolkit_Switches_With_Value) || Listed(argument, Toolkit_Flags);
}

// The front door's own switches in their "--name" form: "-speed" as the hacks write it,
// "-h" for help. Roles, the toolkit's switches and other words stay as they are.
std::string Long_Form(const std::string& argument) {
  bool one_dash = argument.size() > 1 && argument[0] == '-' && argument[1] != '-';
  if (!one_dash || Is_Role(argument) || Toolkit_Switch(argument)) return argument;
  return argument == "-h" ? "--help" : "-" + argument;
}

// Reads the arguments one by one; `at` walks them.
class Reader {
 public:
  Reader(const std::vector<std::string>& arguments, const char* xscreensaver_window)
      : arguments_(arguments), variable_(xscreensaver_window) {}

  Reading Read() {
    bool root = false;
    std::optional<unsigned long> window;
    for (at_ = 0; at_ < arguments_.size() && reading_.outcome == Reading::Run; ++at_) {
      const std::string argument = Long_Form(arguments_[at_]);
      std::string value;
      if (argument == "--help") reading_.outcome = Reading::Show_Help;
      else if (argument == "--version") reading_.outcome = Reading::Show_Version;
      else if (argument == "--root") root = true;
      else if (Takes_Value(argument, "window-id", value)) {
        window = Window_Number(value);
        if (!window) Refuse("--window-id wants an X window id, in hex (0x...) or decimal, not \"" + value + "\"");
      } else if (Takes_Value(argument, "speed", value)) {
        if (std::optional<int> speed = Speed_Number(value)) run_.speed = speed;
        else Warn("--speed wants a whole number from 10 to 100, not \"" + value + "\": the stored speed is used");
      } else if (Takes_Value(argument, "folder", value)) {
        std::string fault = Folder_Fault(value);
        if (fault.empty()) run_.folder = value;
        else Warn(fault);
      } else if (Takes_Value(argument, "backend", value)) {
        if (value == "x11" || value == "wayland") run_.backend = value;
        else Warn("--backend wants x11 or wayland, not \"" + value + "\": the session decides");
      } else if (Takes_Value(argument, "idle", value)) {
        if (std::optional<unsigned> seconds = idle_start::Read_Seconds(value)) run_.idle_seconds = seconds;
        else Refuse(idle_start::Seconds_Error(value));
      } else if (Is_Switch(argument, "random")) run_.random = true;
      else if (Is_Switch(argument, "sequential")) run_.random = false;
      else if (Is_Switch(argument, "fit")) run_.fit = true;
      else if (Is_Switch(argument, "original")) run_.fit = false;
      else if (Is_Switch(argument, "no-music")) run_.no_music = true;
      else Pass_On(argument);
    }
    if (reading_.outcome == Reading::Run) Choose_Window(root, window);
    run_.start.saver = run_.start.hack_mode || Saver_Line(run_.role);
    run_.start.settings = !run_.start.hack_mode && Role_Letter(run_.role) == u"C";
    reading_.run = std::move(run_);
    return reading_;
  }

 private:
  // "--name value" or "--name=value".
  bool Takes_Value(const std::string& argument, const char* name, std::string& value) {
    std::string long_form = std::string("--") + name;
    if (argument.rfind(long_form + "=", 0) == 0) {
      value = argument.substr(long_form.size() + 1);
      return true;
    }
    if (argument != long_form) return false;
    value = Next_Value();
    return true;
  }

  // The value after the switch at `at_`. None at all, or a role in its place, is refused: the
  // switch would take the role, and the run would not be the one asked for.
  std::string Next_Value() {
    const std::string& name = arguments_[at_];
    if (at_ + 1 >= arguments_.size()) {
      Refuse(name + " wants a value");
      return "";
    }
    const std::string& next = arguments_[at_ + 1];
    if (!Is_Role_Word(next)) return arguments_[++at_];
    Refuse(name + " wants a value, not the role \"" + next + "\"");
    return "";
  }

  // Roles, their numbers and the toolkit's switches go on; an unknown switch is answered.
  void Pass_On(const std::string& argument) {
    if (argument.rfind("--", 0) == 0) {
      reading_.outcome = Reading::Show_Usage;
      reading_.error = "unknown switch \"" + arguments_[at_] + "\"";
      return;
    }
    run_.passed_on.push_back(argument);
    if (!Toolkit_Switch(argument)) {
      run_.role.push_back(argument);
      return;
    }
    run_.toolkit_switches = true;
    if (Listed(argument, Toolkit_Switches_With_Value)) run_.passed_on.push_back(Next_Value());
  }

  void Warn(const std::string& warning) { reading_.warnings.push_back(warning); }

  // The daemons name their window in the variable and pass -root: the variable wins then.
  void Choose_Window(bool root, std::optional<unsigned long> window) {
    if (window) {
      run_.start = {true, *window};
      return;
    }
    if (!root) return;
    run_.start = {true, 0};
    if (!variable_) return;
    std::string text = variable_;
    std::optional<unsigned long> named = Window_Number(text);
    if (named) run_.start.window = *named;
    else Refuse("XSCREENSAVER_WINDOW wants an X window id, in hex (0x...) or decimal, not \"" + text + "\"");
  }

  // The first fault is the one told.
  void Refuse(const std::string& error) {
    if (reading_.outcome != Reading::Run) return;
    reading_.outcome = Reading::Refuse;
    reading_.error = error;
  }

  const std::vector<std::string>& arguments_;
  const char* variable_;
  size_t at_ = 0;
  Run_Choices run_;
  Reading reading_;
};

// A number as the settings file's writer stores it.
Text Number_Text(int value) { return Str(value); }

}  // namespace

Reading Read_Arguments(const std::vector<std::string>& arguments, const char* xscreensaver_window) {
  return Reader(arguments, xscreensaver_window).Read();
}

std::string Version_Text() { return VORTAN_VERSION; }

std::string Help_Text() {
  return "Usage: vortan [SWITCH...] [ROLE]\n"
         "A screen saver: a storm drags the picture round its eye as the eye climbs the screen.\n"
         "\n"
         "Roles, as a screen-saver host asks for them:\n"
         "  /s              the full-screen saver\n"
         "  (none)          the full-screen saver, with the mouse pointer left visible\n"
         "  /c              the settings dialog\n"
         "  /p WINDOW       the still picture inside the host's preview pane WINDOW\n"
         "  /a              the password change (the desktop's own work here: ends at once)\n"
         "Any other role ends the program at once.\n"
         "\n"
         "Hack mode, as XScreenSaver, xsecurelock and their kin run a display mode:\n"
         "  -root, --root   draw on the root window, or in the window that the variable\n"
         "                  XSCREENSAVER_WINDOW names (hex 0x... or decimal)\n"
         "  -window-id ID, --window-id ID\n"
         "                  draw in the X window ID (hex 0x... or decimal)\n"
         "\n"
         "Settings for this run only: each wins over the settings file, which stays as it is;\n"
         "a value that cannot be used is told once and the stored one counts:\n"
         "  --speed N       the storm's climbing speed, 10 to 100 (25 at first)\n"
         "  --folder DIR    show the pictures of the folder DIR\n"
         "  --random, --sequential\n"
         "                  show the pictures in random order, or in the folder's order\n"
         "  --fit, --original\n"
         "                  fit each picture to the screen, or show it at its own size\n"
         "  --no-music      play no music\n"
         "\n"
         "The display the saver draws on (the dialog and the preview always use X11):\n"
         "  --backend x11|wayland\n"
         "                  the saver's own Wayland overlay, or an X11 window; without the\n"
         "                  switch the variable VORTAN_BACKEND decides, else a reachable\n"
         "                  Wayland session (WAYLAND_DISPLAY) gets the Wayland saver\n"
         "                  (hack mode is always X11)\n"
         "\n"
         "Starting the saver where no screen-saver host does (GNOME, KDE, sway, plain X11):\n"
         "  --idle SECONDS  watch the session: start the saver after SECONDS (1 to 86400)\n"
         "                  without input, and again after each return; ends with the\n"
         "                  session, and once per session (a second one ends at once)\n"
         "\n"
         "  -h, --help      show this text and end\n"
         "  --version       show the version and end\n"
         "Every switch may also be written with one dash (-speed 50), as the hacks take them.\n"
         "A switch's value follows it: without one, or with a role in its place, it is refused.\n"
         "\n"
         "An installed program (in /usr, or in an install prefix) keeps each user's settings in\n"
         "$XDG_CONFIG_HOME/vortan/Vortan.ini (~/.config/vortan/Vortan.ini when the variable is\n"
         "unset), root's in root's own home. A portable copy keeps them in Vortan.ini beside\n"
         "the program when the file is there already or that folder is writable.\n";
}

std::vector<std::string> Copy_Arguments(const Run_Choices& run) {
  std::vector<std::string> arguments;
  if (run.speed) arguments.insert(arguments.end(), {"--speed", std::to_string(*run.speed)});
  if (run.folder) arguments.insert(arguments.end(), {"--folder", *run.folder});
  if (run.random) arguments.push_back(*run.random ? "--random" : "--sequential");
  if (run.fit) arguments.push_back(*run.fit ? "--fit" : "--original");
  arguments.push_back("--no-music");
  return arguments;
}

void Apply_Settings(const Run_Choices& run, Text_View file) {
  using namespace settings_file;
  auto set = [&](const Text& key, Text value) {
    settings_overrides::Set(file, Section, key, std::move(value));
  };
  if (run.speed) set(Key_North_Speed, Number_Text(*run.speed));
  if (run.folder) set(Key_Pic_Folder, From_Utf8(*run.folder));
  if (run.random) set(Key_Pic_Change, Number_Text(*run.random ? 1 : 0));
  if (run.fit) set(Key_Pic_Size, Number_Text(*run.fit ? 1 : 0));
  if (run.no_music) set(Key_BGM_Kind, Number_Text(0));
}

}  // namespace vortan::front_door
