// The Linux front door: which arguments are its own and what they ask for, what goes on
// unchanged to the roles, and the refusals of bad values.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/linux/front_door.h"
#include "platform/common/settings_overrides.h"
#include "support/temp_folder.h"

namespace vortan::testing {
namespace {

using platform::front_door::Read_Arguments;
using platform::front_door::Reading;
using Args = std::vector<std::string>;

// One row of the table: arguments and variable are fed to Read_Arguments, and the other three
// fields are what the resulting run must hold.
struct Case {
  Args arguments;
  const char* variable;  // XSCREENSAVER_WINDOW, null when unset
  bool hack_mode;
  // 0 means no window was named, which in hack mode leaves the root window. Hex and decimal
  // spellings end up as the same kind of number, so "0x2A" is expected as 42.
  unsigned long window;
  // What is left once the front door's own switches and their values are taken out, order kept:
  // -display :3 --root /s leaves -display :3 /s.
  Args passed_on;
};

TEST(Front_Door, Hack_Mode_And_What_Goes_On) {
  const Case cases[] = {
      // The Windows-style roles reach Main unchanged, whatever the variable says.
      {{"/s"}, nullptr, false, 0, {"/s"}},
      {{"/p", "1234"}, "0x99", false, 0, {"/p", "1234"}},
      {{}, "0x99", false, 0, {}},
      {{"-s"}, nullptr, false, 0, {"-s"}},
      {{"--rooted", "-r"}, nullptr, false, 0, {"--rooted", "-r"}},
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
  };
  for (const Case& c : cases) {
    Reading reading = Read_Arguments(c.arguments, c.variable);
    // The rows share the same check lines, so the printed arguments are what tells a failing row
    // from the others.
    std::string name = ::testing::PrintToString(c.arguments);
    // An ASSERT, because the fields of run checked below matter only when the outcome is Run. It
    // ends the whole test, so later rows are not tried.
    ASSERT_EQ(reading.outcome, Reading::Run) << name << ": " << reading.error;
    EXPECT_EQ(reading.run.start.hack_mode, c.hack_mode) << name;
    EXPECT_EQ(reading.run.start.window, c.window) << name;
    EXPECT_EQ(reading.run.passed_on, c.passed_on) << name;
  }
}

TEST(Front_Door, Settings_For_The_Run) {
  Temp_Folder pictures;
  // Both spellings of a value are mixed here, "--speed 100" and "--speed=10", and both ends of the
  // allowed range are used. The role in the middle does not end the reading: --fit and --no-music
  // after it still count.
  Reading reading = Read_Arguments({"--speed", "100", "--folder", pictures.Path(), "--random", "/s", "--fit",
                                    "--no-music", "--speed=10"}, nullptr);
  ASSERT_EQ(reading.outcome, Reading::Run) << reading.error;
  EXPECT_EQ(reading.run.speed, 10);  // the last one given
  EXPECT_EQ(reading.run.folder, pictures.Path());
  EXPECT_TRUE(reading.run.random && reading.run.fit && reading.run.no_music);
  // The values 100 and the folder's path must leave together with their switches; one left behind
  // would reach the roles as an argument of its own.
  EXPECT_EQ(reading.run.passed_on, Args{"/s"});
  EXPECT_FALSE(reading.run.start.hack_mode);

  Reading plain = Read_Arguments({"/c"}, nullptr);
  EXPECT_FALSE(plain.run.speed || plain.run.folder || plain.run.random || plain.run.fit || plain.run.no_music);
}

TEST(Front_Door, Help_And_Version_Win_Over_The_Rest) {
  EXPECT_EQ(Read_Arguments({"/s", "--help"}, nullptr).outcome, Reading::Show_Help);
  // "x" is no whole number, yet the outcome is Show_Version and not Refuse: a bad value does not
  // get in the way of the answer.
  EXPECT_EQ(Read_Arguments({"--version", "--speed", "x"}, nullptr).outcome, Reading::Show_Version);
  EXPECT_EQ(platform::front_door::Version_Text(), "1.1.0");
  std::string help = platform::front_door::Help_Text();
  for (const char* word : {"/s", "/c", "/p", "--root", "--window-id", "XSCREENSAVER_WINDOW", "--speed", "--folder",
                           "--random", "--fit", "Vortan.ini"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

TEST(Front_Door, Bad_Values_Are_Refused_With_What_They_Should_Be) {
  Temp_Folder place;
  std::string file = place.Write("not a folder");
  std::string unstorable = place.Folder("é");  // no place in code page 932
  // The last name alone has 255 bytes, so the path is over the limit wherever the temporary folder
  // lies. It does not exist either, but the error has to speak of the length.
  std::string too_long = place.Path() + "/" + std::string(255, 'x');
  struct Bad {
    Args arguments;
    // Null and empty differ: with null, --root takes the root window, while a variable that is set
    // but empty is refused.
    const char* variable;
    // A piece of the error text that must appear, so the rest of the wording can change freely.
    const char* told;
  } cases[] = {
      {{"--speed", "9"}, nullptr, "from 10 to 100"},
      {{"--speed", "101"}, nullptr, "from 10 to 100"},
      {{"--speed", "25.5"}, nullptr, "whole number"},
      {{"--speed", "-20"}, nullptr, "whole number"},
      {{"--speed"}, nullptr, "--speed"},
      {{"--window-id", "0"}, nullptr, "window id"},
      {{"-window-id", "0x"}, nullptr, "hex"},
      {{"--window-id", "12ab"}, nullptr, "decimal"},
      {{"--window-id", "0x123456789"}, nullptr, "window id"},
      {{"--window-id"}, nullptr, "window id"},
      {{"--root"}, "", "XSCREENSAVER_WINDOW"},
      {{"--root"}, "window", "XSCREENSAVER_WINDOW"},
      {{"--folder", file}, nullptr, "existing folder"},
      {{"--folder", place.Path_Of("missing")}, nullptr, "existing folder"},
      {{"--folder", unstorable}, nullptr, "code page 932"},
      {{"--folder", too_long}, nullptr, "255 bytes"},
      {{"--folder"}, nullptr, "existing folder"},
  };
  // Only EXPECT checks here, so each row is tried even after one fails. Among the windows, "0x"
  // has no digits after its prefix, and 0x123456789 needs 33 bits where an X window id has 32.
  for (const Bad& c : cases) {
    Reading reading = Read_Arguments(c.arguments, c.variable);
    std::string name = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(reading.outcome, Reading::Refuse) << name;
    EXPECT_NE(reading.error.find(c.told), std::string::npos) << name << ": " << reading.error;
  }
}

TEST(Front_Door, The_Run_Settings_Stand_In_For_The_Files_Keys) {
  namespace overrides = platform::settings_overrides;
  // The overrides outlive a single test, so they are emptied here and again at the end; otherwise
  // values could leak from or into other tests of the same process.
  overrides::Clear();
  Temp_Folder pictures;
  std::string folder = pictures.Folder("写真");
  Reading reading = Read_Arguments({"--speed", "60", "--folder", folder, "--random", "--fit", "--no-music"}, nullptr);
  // The path only ties the overrides to one settings file; nothing is written there by this test.
  platform::Text file = u"/home/u/.config/vortan/Vortan.ini";
  platform::front_door::Apply_Settings(reading.run, file);
  // Looked up as "section" in small letters on purpose: the section's case must not matter.
  // Numbers carry a leading space, so 60 comes back as " 60".
  EXPECT_EQ(overrides::Find(file, u"section", u"北上する速さ"), " 60");
  EXPECT_EQ(overrides::Find(file, u"Section", u"画像ﾁｪﾝｼﾞ"), " 1");
  EXPECT_EQ(overrides::Find(file, u"Section", u"画像のｻｲｽﾞ"), " 1");
  EXPECT_EQ(overrides::Find(file, u"Section", u"BGM区分"), " 0");
  // The folder is given in UTF-8 but held in code page 932, where these two characters take two
  // bytes each. Unlike the numbers it has no leading space.
  std::string expected_folder = pictures.Path() + "/\x8E\xCA\x90\x5E";  // 写真 in code page 932
  EXPECT_EQ(overrides::Find(file, u"Section", u"画像のﾌｫﾙﾀﾞ"), expected_folder);
  // Only the settings file's own keys are covered.
  EXPECT_FALSE(overrides::Find(u"/elsewhere/Vortan.ini", u"Section", u"北上する速さ"));
  // --no-music covers only the key for the kind of music; the key naming the music file is left to
  // the settings file.
  EXPECT_FALSE(overrides::Find(file, u"Section", u"BGMﾌｧｲﾙ"));
  overrides::Clear();
}

}  // namespace
}  // namespace vortan::testing
