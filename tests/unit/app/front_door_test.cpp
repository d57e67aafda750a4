// The Linux front door: which arguments are its own and what they ask for, what goes on
// unchanged to the roles, the answer to unknown switches, and bad values told and dropped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>
#include <vector>
#include "app/front_door.h"
#include "platform/common/settings_overrides.h"
#include "support/temp_folder.h"

namespace vortan::testing {
namespace {

using front_door::Read_Arguments;
using front_door::Reading;
using Args = std::vector<std::string>;

struct Case {
  Args arguments;
  const char* variable;  // XSCREENSAVER_WINDOW, null when unset
  bool hack_mode;
  unsigned long window;
  Args passed_on;
};

TEST(FrontDoor, HackModeAndWhatGoesOn) {
  const Case cases[] = {
      // The Windows-style roles reach Main unchanged, whatever the variable says.
      {{"/s"}, nullptr, false, 0, {"/s"}},
      {{"/p", "1234"}, "0x99", false, 0, {"/p", "1234"}},
      {{}, "0x99", false, 0, {}},
      {{"-s"}, nullptr, false, 0, {"-s"}},
      {{"-C"}, nullptr, false, 0, {"-C"}},
      {{"-c:1234"}, nullptr, false, 0, {"-c:1234"}},
      {{"-p1234"}, nullptr, false, 0, {"-p1234"}},
      {{"-a", "99"}, nullptr, false, 0, {"-a", "99"}},
      {{"xs"}, nullptr, false, 0, {"xs"}},
      {{"/x"}, nullptr, false, 0, {"/x"}},
      {{"-"}, nullptr, false, 0, {"-"}},
      // -root: the root window, unless the daemon's variable names one.
      {{"-root"}, nullptr, true, 0, {}},
      {{"--root"}, "0x1a00005", true, 0x1a00005, {}},
      {{"-root"}, "4194309", true, 4194309, {}},
      // An explicit window wins over both.
      {{"-window-id", "0x2A"}, nullptr, true, 42, {}},
      {{"--window-id", "77", "--root"}, "0x99", true, 77, {}},
      {{"--window-id=0X1f"}, nullptr, true, 31, {}},
      // The toolkit's own arguments and the role pass, in their order, around ours.
      {{"-display", ":3", "--root", "/s"}, nullptr, true, 0, {"-display", ":3", "/s"}},
      {{"-sync", "-title", "-x", "/s"}, nullptr, false, 0, {"-sync", "-title", "-x", "/s"}},
  };
  for (const Case& c : cases) {
    Reading reading = Read_Arguments(c.arguments, c.variable);
    std::string name = ::testing::PrintToString(c.arguments);
    ASSERT_EQ(reading.outcome, Reading::Run) << name << ": " << reading.error;
    EXPECT_EQ(reading.run.start.hack_mode, c.hack_mode) << name;
    EXPECT_EQ(reading.run.start.window, c.window) << name;
    EXPECT_EQ(reading.run.passed_on, c.passed_on) << name;
  }
}

// The role is read here once for the backends, from what the roles see: the toolkit takes its
// own switches away before the program reads its command line.
TEST(FrontDoor, TheRoleLeavesOutTheToolkitsSwitches) {
  const struct {
    Args arguments, role;
    bool saver, settings;
  } cases[] = {
      {{}, {}, true, false},
      {{"/S"}, {"/S"}, true, false},
      {{"xs", "99"}, {"xs", "99"}, true, false},
      {{"-display", ":3", "/s"}, {"/s"}, true, false},
      {{"-sync", "-title", "-x", "/s"}, {"/s"}, true, false},
      {{"-style", "fusion"}, {}, true, false},
      {{"-display", ":3", "/c"}, {"/c"}, false, true},
      {{"/c:1234"}, {"/c:1234"}, false, true},
      {{"/p", "1234"}, {"/p", "1234"}, false, false},  // the host's preview pane asks nothing
      {{"-reverse", "/a"}, {"/a"}, false, false},
      {{"/x"}, {"/x"}, false, false},
      {{"--root", "/c"}, {"/c"}, true, false},  // inside a daemon's window the saver is what runs
  };
  for (const auto& c : cases) {
    Reading reading = Read_Arguments(c.arguments, nullptr);
    std::string name = ::testing::PrintToString(c.arguments);
    ASSERT_EQ(reading.outcome, Reading::Run) << name << ": " << reading.error;
    EXPECT_EQ(reading.run.role, c.role) << name;
    EXPECT_EQ(reading.run.start.saver, c.saver) << name;
    EXPECT_EQ(reading.run.start.settings, c.settings) << name;
  }
}

TEST(FrontDoor, SettingsForTheRun) {
  Temp_Folder pictures;
  Reading reading = Read_Arguments({"--speed", "100", "--folder", pictures.Path(), "--random", "/s", "--fit",
                                    "--no-music", "--speed=10"}, nullptr);
  ASSERT_EQ(reading.outcome, Reading::Run) << reading.error;
  EXPECT_EQ(reading.run.speed, 10);  // the last one given
  EXPECT_EQ(reading.run.folder, pictures.Path());
  EXPECT_EQ(reading.run.random, true);
  EXPECT_EQ(reading.run.fit, true);
  EXPECT_TRUE(reading.run.no_music);
  EXPECT_EQ(reading.run.passed_on, Args{"/s"});
  EXPECT_FALSE(reading.run.start.hack_mode);
  EXPECT_TRUE(reading.warnings.empty());

  // The hacks' one-dash style, and the panel's explicit "other" choices, the last one winning.
  Reading hack = Read_Arguments({"-root", "-speed", "50", "-folder", pictures.Path(), "-random", "-sequential",
                                 "-fit", "--original", "-no-music"}, nullptr);
  ASSERT_EQ(hack.outcome, Reading::Run) << hack.error;
  EXPECT_TRUE(hack.run.start.hack_mode);
  EXPECT_EQ(hack.run.speed, 50);
  EXPECT_EQ(hack.run.folder, pictures.Path());
  EXPECT_EQ(hack.run.random, false);
  EXPECT_EQ(hack.run.fit, false);
  EXPECT_TRUE(hack.run.no_music);
  EXPECT_TRUE(hack.run.passed_on.empty());
  EXPECT_EQ(front_door::Copy_Arguments(hack.run),
            (Args{"--speed", "50", "--folder", pictures.Path(), "--sequential", "--original", "--no-music"}));

  Reading plain = Read_Arguments({"/c"}, nullptr);
  EXPECT_FALSE(plain.run.speed || plain.run.folder || plain.run.random || plain.run.fit || plain.run.no_music);
}

TEST(FrontDoor, HelpVersionAndUnknownSwitches) {
  struct Answer {
    Args arguments;
    Reading::Outcome outcome;
  } cases[] = {
      {{"/s", "--help"}, Reading::Show_Help},
      {{"-help"}, Reading::Show_Help},
      {{"-h"}, Reading::Show_Help},
      {{"--version", "--speed", "x"}, Reading::Show_Version},
      {{"-version"}, Reading::Show_Version},
      {{"--bogus"}, Reading::Show_Usage},
      {{"-bogus", "--help"}, Reading::Show_Usage},
      {{"--rooted"}, Reading::Show_Usage},
      {{"-r"}, Reading::Show_Usage},
      {{"-stop"}, Reading::Show_Usage},  // a word, not the role "S"
      {{"--s"}, Reading::Show_Usage},
      {{"--"}, Reading::Show_Usage},
  };
  for (const Answer& c : cases) {
    Reading reading = Read_Arguments(c.arguments, nullptr);
    EXPECT_EQ(reading.outcome, c.outcome) << ::testing::PrintToString(c.arguments);
  }
  EXPECT_NE(Read_Arguments({"/s", "--bogus"}, nullptr).error.find("--bogus"), std::string::npos);
  EXPECT_EQ(front_door::Version_Text(), "1.1.0");
  std::string help = front_door::Help_Text();
  for (const char* word : {"/s", "/c", "/p", "--root", "--window-id", "XSCREENSAVER_WINDOW", "--speed", "--folder",
                           "--random", "--sequential", "--fit", "--original", "Vortan.ini"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

// The daemon's window is the daemon's business: a bad one is refused.
TEST(FrontDoor, BadWindowsAreRefused) {
  struct Bad {
    Args arguments;
    const char* variable;
    const char* told;
  } cases[] = {
      {{"--window-id", "0"}, nullptr, "window id"},
      {{"-window-id", "0x"}, nullptr, "hex"},
      {{"--window-id", "12ab"}, nullptr, "decimal"},
      {{"--window-id", "0x123456789"}, nullptr, "window id"},
      {{"--window-id"}, nullptr, "--window-id wants a value"},
      {{"--root"}, "", "XSCREENSAVER_WINDOW"},
      {{"--root"}, "window", "XSCREENSAVER_WINDOW"},
  };
  for (const Bad& c : cases) {
    Reading reading = Read_Arguments(c.arguments, c.variable);
    std::string name = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(reading.outcome, Reading::Refuse) << name;
    EXPECT_NE(reading.error.find(c.told), std::string::npos) << name << ": " << reading.error;
  }
}

// A panel's value that cannot be used never stops the run: it is told, and the stored one counts.
TEST(FrontDoor, BadSettingsAreToldAndDropped) {
  Temp_Folder place;
  std::string file = place.Write("not a folder");
  std::string too_long = place.Path() + "/" + std::string(255, 'x');
  std::string not_text = place.Path_Of("Urlaub \xd6sterreich");  // Latin-1, as an old disk names it
  mkdir(not_text.c_str(), 0755);
  struct Bad {
    Args arguments;
    const char* told;
  } cases[] = {
      {{"--speed", "9"}, "from 10 to 100"},
      {{"--speed", "101"}, "from 10 to 100"},
      {{"--speed", "25.5"}, "whole number"},
      {{"-speed", "-20"}, "whole number"},
      {{"--speed="}, "whole number"},  // given, and empty
      {{"--folder", file}, "existing folder"},
      {{"--folder", place.Path_Of("missing")}, "existing folder"},
      {{"--folder", too_long}, "255 characters"},
      {{"--folder", not_text}, "UTF-8"},
      {{"--folder", "/c/pictures"}, "existing folder"},  // a path, not the role "/c"
  };
  for (const Bad& c : cases) {
    Args arguments = {"--root"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    Reading reading = Read_Arguments(arguments, nullptr);
    std::string name = ::testing::PrintToString(c.arguments);
    ASSERT_EQ(reading.outcome, Reading::Run) << name << ": " << reading.error;
    EXPECT_TRUE(reading.run.start.hack_mode) << name;
    EXPECT_FALSE(reading.run.speed || reading.run.folder) << name;
    ASSERT_EQ(reading.warnings.size(), 1u) << name;
    EXPECT_NE(reading.warnings[0].find(c.told), std::string::npos) << name << ": " << reading.warnings[0];
  }
  // A good value given before a bad one stays.
  EXPECT_EQ(Read_Arguments({"--speed", "40", "--speed", "7"}, nullptr).run.speed, 40);
}

// A switch whose value is left out would take the next argument, the role itself: the run
// would not be the one asked for, so it is refused as a missing window id is.
TEST(FrontDoor, AMissingValueIsRefused) {
  struct Bad {
    Args arguments;
    const char* told;
  } cases[] = {
      {{"--speed", "/s"}, "--speed wants a value, not the role \"/s\""},
      {{"--folder", "/c"}, "--folder wants a value, not the role \"/c\""},
      {{"-folder", "-C"}, "-folder wants a value, not the role \"-C\""},
      {{"--backend", "/p", "1234"}, "--backend wants a value, not the role \"/p\""},
      {{"--speed", "/p1234"}, "--speed wants a value"},
      {{"--folder", "/c:1234"}, "--folder wants a value"},
      {{"--folder", "/a"}, "--folder wants a value"},
      {{"--window-id", "/s"}, "--window-id wants a value"},
      {{"/s", "--speed"}, "--speed wants a value"},
      {{"-folder"}, "-folder wants a value"},
      {{"--root", "--backend"}, "--backend wants a value"},
      // The toolkit's own switches too: "-display /c" would name a display "/c".
      {{"-display", "/c"}, "-display wants a value, not the role \"/c\""},
      {{"/c", "-platform"}, "-platform wants a value"},
  };
  for (const Bad& c : cases) {
    Reading reading = Read_Arguments(c.arguments, nullptr);
    std::string name = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(reading.outcome, Reading::Refuse) << name;
    EXPECT_NE(reading.error.find(c.told), std::string::npos) << name << ": " << reading.error;
  }
}

TEST(FrontDoor, TheRunSettingsStandInForTheFilesKeys) {
  namespace overrides = platform::settings_overrides;
  overrides::Clear();
  Temp_Folder pictures;
  std::string folder = pictures.Folder("Urlaub Österreich 写真");  // no place in code page 932
  Reading reading = Read_Arguments({"--speed", "60", "--folder", folder, "--random", "--original", "--no-music"},
                                   nullptr);
  platform::Text file = u"/home/u/.config/vortan/Vortan.ini";
  front_door::Apply_Settings(reading.run, file);
  EXPECT_EQ(overrides::Find(file, u"section", u"北上する速さ"), u" 60");
  EXPECT_EQ(overrides::Find(file, u"Section", u"画像ﾁｪﾝｼﾞ"), u" 1");
  EXPECT_EQ(overrides::Find(file, u"Section", u"画像のｻｲｽﾞ"), u" 0");
  EXPECT_EQ(overrides::Find(file, u"Section", u"BGM区分"), u" 0");
  EXPECT_EQ(overrides::Find(file, u"Section", u"画像のﾌｫﾙﾀﾞ"), platform::From_Utf8(folder));
  // Only the settings file's own keys are covered.
  EXPECT_FALSE(overrides::Find(u"/elsewhere/Vortan.ini", u"Section", u"北上する速さ"));
  EXPECT_FALSE(overrides::Find(file, u"Section", u"BGMﾌｧｲﾙ"));
  overrides::Clear();
}

}  // namespace
}  // namespace vortan::testing
