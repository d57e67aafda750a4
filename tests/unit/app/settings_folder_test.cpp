// Where Vortan.ini lives: the choice between the program's folder and the user's own.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include "app/settings_folder.h"
#include "support/temp_folder.h"

namespace vortan::testing {
namespace {

namespace folder = settings_folder;

TEST(SettingsFolder, Choice) {
  struct Case {
    bool installed, file_beside, writable;
    const char *xdg, *home, *chosen;
  } cases[] = {
      {false, true, false, "/x", "/home/u", "/opt/vortan"},   // a file already there stays in use
      {false, false, true, "/x", "/home/u", "/opt/vortan"},   // a portable copy in a folder of its own
      {false, true, true, "", "/home/u", "/opt/vortan"},
      {false, false, false, "/x/conf/", "/home/u", "/x/conf/vortan"},
      {false, false, false, "", "/home/u", "/home/u/.config/vortan"},
      {false, false, false, "relative/conf", "/home/u/", "/home/u/.config/vortan"},  // not absolute: ignored
      {false, false, false, "", "", "/opt/vortan"},  // nowhere else to go
      // Installed: root may write the folder, and a file may lie there, yet each user has their own.
      {true, true, true, "", "/root", "/root/.config/vortan"},
      {true, false, true, "/x", "/root", "/x/vortan"},
      {true, true, false, "", "/home/u", "/home/u/.config/vortan"},
  };
  for (const Case& c : cases) {
    folder::Facts facts{"/opt/vortan", c.installed, c.file_beside, c.writable, c.xdg, c.home};
    EXPECT_EQ(folder::Choose(facts), c.chosen)
        << c.installed << c.file_beside << c.writable << " " << c.xdg << " " << c.home;
  }
}

TEST(SettingsFolder, InstalledLocations) {
  Temp_Folder prefix;
  std::string bin = prefix.Folder("bin");
  EXPECT_FALSE(folder::Look_Up(bin).installed);  // a folder of its own: a portable copy
  prefix.Folder("share");
  prefix.Folder("share/xscreensaver");
  prefix.Folder("share/xscreensaver/config");
  prefix.Write("share/xscreensaver/config/vortan.xml", "<screensaver/>");
  EXPECT_TRUE(folder::Look_Up(bin).installed);  // what an install into a prefix lays out
  for (const char* system : {"/usr/bin", "/usr/local/bin", "/usr/games", "/bin"})
    EXPECT_TRUE(folder::Look_Up(system).installed) << system;
  EXPECT_FALSE(folder::Look_Up("/usrx/bin").installed);
}

// sudo and su without a login keep HOME: root's settings must not land in the user's home.
TEST(SettingsFolder, AHomeKeptFromAnotherUserGivesWayToTheAccounts) {
  Temp_Folder other;
  bool root = geteuid() == 0;
  std::string kept = root ? other.Path() : "/";
  if (root) {
    ASSERT_EQ(chown(kept.c_str(), 65534, 65534), 0);
  }
  std::string saved = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", kept.c_str(), 1);
  std::string home = folder::Look_Up("/usr/bin").home;
  setenv("HOME", saved.c_str(), 1);
  EXPECT_NE(home, kept);
  EXPECT_EQ(home, getpwuid(geteuid())->pw_dir);
}

// Root run with a user's variables: a folder still to be made inside that user's home is the
// user's, not root's; one to be made in root's own folders (the system's) is anyone's.
TEST(SettingsFolder, AFolderToBeMadeInAnotherUsersHomeIsNotThisUsers) {
  Temp_Folder other, own;
  bool root = geteuid() == 0;
  std::string home = root ? other.Path() : "/root";
  if (root) {
    ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
  }
  std::string account = getpwuid(geteuid())->pw_dir;
  struct Case {
    std::string xdg, home, kept_xdg, kept_home;
  } cases[] = {
      {home + "/.config", home + "/.local/nothing", "", account},
      {home + "/a/b/c", home, "", account},
      {own.Path() + "/conf", own.Path() + "/home", own.Path() + "/conf", own.Path() + "/home"},
  };
  std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* saved_xdg = std::getenv("XDG_CONFIG_HOME");
  std::string saved_xdg_text = saved_xdg ? saved_xdg : "";
  for (const Case& c : cases) {
    setenv("XDG_CONFIG_HOME", c.xdg.c_str(), 1);
    setenv("HOME", c.home.c_str(), 1);
    folder::Facts facts = folder::Look_Up("/usr/bin");
    EXPECT_EQ(facts.xdg_config_home, c.kept_xdg) << c.xdg;
    EXPECT_EQ(facts.home, c.kept_home) << c.home;
  }
  setenv("HOME", saved_home.c_str(), 1);
  if (saved_xdg) setenv("XDG_CONFIG_HOME", saved_xdg_text.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

TEST(SettingsFolder, FactsOfThisMachine) {
  Temp_Folder program;
  EXPECT_FALSE(folder::Look_Up(program.Path()).file_beside_program);
  program.Write("Vortan.ini", "[Section]\r\n");
  EXPECT_TRUE(folder::Look_Up(program.Path()).file_beside_program);
  EXPECT_TRUE(folder::Look_Up(program.Path()).program_folder_writable);
  // An ordinary user cannot write into a folder like /usr/bin.
  std::string locked = program.Folder("locked");
  chmod(locked.c_str(), 0555);
  EXPECT_EQ(Run_Unprivileged([&] { return folder::Look_Up(locked).program_folder_writable ? 1 : 0; }), 0);
}

}  // namespace
}  // namespace vortan::testing
