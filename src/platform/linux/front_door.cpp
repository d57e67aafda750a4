// Reading the Linux front door's switches; the run's settings become overrides of the
// settings file's keys, so the program reads them exactly as it reads the file.
#include "front_door.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include "../codepage.h"
#include "../common/settings_overrides.h"
#include "../numbers.h"
#include "../../settings/settings_file.h"

#ifndef VORTAN_VERSION
// Stands in only when the build sets no VORTAN_VERSION; a build's own value has to be a quoted
// string, because Version_Text returns it as text.
#define VORTAN_VERSION "1.1.0"
#endif

namespace platform::front_door {
namespace {

// Both ends are valid: Speed_Number takes 10 and 100 and refuses 9 and 101. The help text and the
// refusal message spell out the same numbers, so change them together.
constexpr int Lowest_Speed = 10, Highest_Speed = 100;
constexpr size_t Longest_Stored_Value = 255;  // bytes the settings file's reader takes

// The X protocol's resource ids use 29 bits; 0 is no window at all.
std::optional<unsigned long> Window_Number(const std::string& text) {
  // A bare "0x" is too short to count as hex; it is then read as decimal and fails on its "x".
  bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  std::string digits = hex ? text.substr(2) : text;
  const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
  // strtoull would accept blanks, signs and trailing junk, so the characters are checked first.
  // Ten digits, even hex ones, cannot overflow 64 bits.
  if (digits.empty() || digits.size() > 10 || digits.find_first_not_of(allowed) != std::string::npos)
    return std::nullopt;
  // The base is given outright, so "010" is ten and not octal eight.
  unsigned long long value = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
  if (value == 0 || value > 0x1FFFFFFFull) return std::nullopt;
  return static_cast<unsigned long>(value);
}

std::optional<int> Speed_Number(const std::string& text) {
  // Three digits at most keep atoi from overflowing. "025" passes as 25; "+50", "1000" and an
  // empty text do not.
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  int value = std::atoi(text.c_str());
  if (value < Lowest_Speed || value > Highest_Speed) return std::nullopt;
  return value;
}

// A folder the settings file could hold: it exists and its name fits the code page and the
// reader's 255 bytes.
bool Storable_Folder(const std::string& path) {
  struct stat info;
  // stat follows symbolic links, so a link to a folder passes too.
  if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  std::optional<std::string> ansi = To_Ansi(From_Utf8(path));
  // The length counts after conversion: 100 kanji take 300 bytes in UTF-8 but 200 in code page
  // 932, and fit. Line breaks are refused because an entry of the file is a single line.
  return ansi && ansi->size() <= Longest_Stored_Value &&
         ansi->find_first_of("\r\n") == std::string::npos;
}

bool Is_Switch(const std::string& argument, const char* name) {
  return argument == std::string("--") + name;
}

// Reads the arguments one by one; `at` walks them.
class Reader {
 public:
  Reader(const std::vector<std::string>& arguments, const char* xscreensaver_window)
      : arguments_(arguments), variable_(xscreensaver_window) {}

  // The first outcome other than Run ends the loop: "--help --speed 5" shows the help, while
  // "--speed 5 --help" is refused. A repeated value switch keeps its last value, and unknown
  // arguments go to passed_on in their order. Call it once per Reader, since run_ is moved out at
  // the end.
  Reading Read() {
    bool root = false;
    std::optional<unsigned long> window;
    for (at_ = 0; at_ < arguments_.size() && reading_.outcome == Reading::Run; ++at_) {
      const std::string& argument = arguments_[at_];
      std::string value;
      if (argument == "--help") reading_.outcome = Reading::Show_Help;
      else if (argument == "--version") reading_.outcome = Reading::Show_Version;
      else if (argument == "-root" || argument == "--root") root = true;
      else if (Takes_Value(argument, "window-id", true, value)) {
        window = Window_Number(value);
        if (!window) Refuse("--window-id wants an X window id, in hex (0x...) or decimal, not \"" + value + "\"");
      } else if (Takes_Value(argument, "speed", false, value)) {
        run_.speed = Speed_Number(value);
        if (!run_.speed) Refuse("--speed wants a whole number from 10 to 100, not \"" + value + "\"");
      } else if (Takes_Value(argument, "folder", false, value)) {
        run_.folder = value;
        if (!Storable_Folder(value))
          Refuse("--folder wants an existing folder whose name has at most 255 bytes in code page 932, not \"" +
                 value + "\"");
      } else if (Is_Switch(argument, "random")) run_.random = true;
      else if (Is_Switch(argument, "fit")) run_.fit = true;
      else if (Is_Switch(argument, "no-music")) run_.no_music = true;
      else run_.passed_on.push_back(argument);
    }
    // The window is settled only after the loop, so -root and --window-id may come in either
    // order. After a refusal it is skipped, so a bad variable cannot replace the first error.
    if (reading_.outcome == Reading::Run) Choose_Window(root, window);
    reading_.run = std::move(run_);
    return reading_;
  }

 private:
  // "--name value" or "--name=value" (and "-name value" where XScreenSaver's hacks take one
  // dash); a missing value reads as "".
  bool Takes_Value(const std::string& argument, const char* name, bool one_dash_too, std::string& value) {
    std::string long_form = std::string("--") + name;
    // Searching backwards from position 0 matches only a prefix. "--speed=" gives an empty value,
    // which Speed_Number then refuses.
    if (argument.rfind(long_form + "=", 0) == 0) {
      value = argument.substr(long_form.size() + 1);
      return true;
    }
    // Dropping the first character turns "--window-id" into "-window-id". The "=" form needs both
    // dashes.
    if (argument != long_form && !(one_dash_too && argument == long_form.substr(1))) return false;
    // The next argument is taken whatever it looks like: "--speed --fit" reads "--fit" as the
    // speed and is refused. Advancing at_ keeps the loop from reading the value again as a switch.
    value = at_ + 1 < arguments_.size() ? arguments_[++at_] : "";
    return true;
  }

  // The daemons name their window in the variable and pass -root: the variable wins then.
  void Choose_Window(bool root, std::optional<unsigned long> window) {
    // An explicit window beats both -root and the variable, which is then not even checked.
    if (window) {
      run_.start = {true, *window};
      return;
    }
    if (!root) return;
    // 0 means the root window here; Window_Number never returns it, so the two cannot be confused.
    run_.start = {true, 0};
    if (!variable_) return;
    std::string text = variable_;
    std::optional<unsigned long> named = Window_Number(text);
    // A variable that is set but empty is refused, unlike one that is unset.
    if (named) run_.start.window = *named;
    else Refuse("XSCREENSAVER_WINDOW wants an X window id, in hex (0x...) or decimal, not \"" + text + "\"");
  }

  void Refuse(const std::string& error) {
    reading_.outcome = Reading::Refuse;
    reading_.error = error;
  }

  // Only a reference: the caller's vector has to outlive the Reader.
  const std::vector<std::string>& arguments_;
  const char* variable_;
  size_t at_ = 0;
  Run_Choices run_;
  Reading reading_;
};

// A number as the settings file's writer stores it.
std::string Number_Text(int value) { return To_Ansi(Str(value)).value_or(std::string()); }

}  // namespace

// A null xscreensaver_window means that the variable is unset.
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
         "Settings for this run only (the settings file stays as it is):\n"
         "  --speed N       the storm's climbing speed, 10 to 100 (25 at first)\n"
         "  --folder DIR    show the pictures of the folder DIR\n"
         "  --random        show the pictures in random order\n"
         "  --fit           fit each picture to the screen\n"
         "  --no-music      play no music\n"
         "\n"
         "  --help          show this text and end\n"
         "  --version       show the version and end\n"
         "\n"
         "The settings live in Vortan.ini beside the program when it is there already or that\n"
         "folder is writable; otherwise in $XDG_CONFIG_HOME/vortan/Vortan.ini\n"
         "(~/.config/vortan/Vortan.ini when the variable is unset).\n";
}

// Turns the choices back into switches that Read_Arguments understands. The window and passed_on
// are left out, and --no-music is added whatever run.no_music says.
std::vector<std::string> Copy_Arguments(const Run_Choices& run) {
  std::vector<std::string> arguments;
  if (run.speed) arguments.insert(arguments.end(), {"--speed", std::to_string(*run.speed)});
  if (run.folder) arguments.insert(arguments.end(), {"--folder", *run.folder});
  if (run.random) arguments.push_back("--random");
  if (run.fit) arguments.push_back("--fit");
  arguments.push_back("--no-music");
  return arguments;
}

// Does not return: the process is either replaced by a new run with the same arguments or ended.
void Start_Again() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  line.push_back('\0');  // each argument ends in one; the last may have lost its own
  std::vector<char*> arguments;
  // With the extra zero, "a", 0, "b", 0 becomes five bytes: arguments start at 0 and 2, and 4 ends
  // the loop. The pointers lead into `line`, which must not change from here on.
  for (size_t at = 0; at + 1 < line.size(); at = line.find('\0', at) + 1) arguments.push_back(&line[at]);
  arguments.push_back(nullptr);
  // Neither execv nor _exit writes out stdio's buffers, so pending output would be lost.
  std::fflush(nullptr);
  // The closing null counts as one entry, so more than one means that at least the program's name
  // was read.
  if (arguments.size() > 1) execv("/proc/self/exe", arguments.data());
  // Reached when there was nothing to run or execv failed; exit handlers and static destructors
  // are skipped.
  _exit(0);
}

// Sets only what was chosen; every other key keeps the file's value.
void Apply_Settings(const Run_Choices& run, Text_View file) {
  using namespace vortan::settings_file;
  auto set = [&](const Text& key, std::string value) {
    settings_overrides::Set(file, Section, key, std::move(value));
  };
  if (run.speed) set(Key_North_Speed, Number_Text(*run.speed));
  // Storable_Folder has already shown that a folder accepted by Read_Arguments converts, so the
  // empty fallback is not expected for one.
  if (run.folder) set(Key_Pic_Folder, To_Ansi(From_Utf8(*run.folder)).value_or(std::string()));
  if (run.random) set(Key_Pic_Change, Number_Text(1));
  if (run.fit) set(Key_Pic_Size, Number_Text(1));
  // This switch stores 0, unlike the two above, which store 1.
  if (run.no_music) set(Key_BGM_Kind, Number_Text(0));
}

}  // namespace platform::front_door
