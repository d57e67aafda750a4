// The session lock: one holder at a time, the holder named to the next, and no lock in a
// place another user could reach or swap.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "platform/linux/system/session_lock.h"
#include "support/temp_folder.h"

namespace {

using platform::linux_system::Session_Lock;
using platform::linux_system::Take_Session_Lock;
using vortan::testing::Temp_Folder;

// An environment variable set to `value` for the test's time.
class Scoped_Variable {
 public:
  Scoped_Variable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~Scoped_Variable() {
    if (had_) setenv(name_, saved_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string saved_;
  bool had_ = false;
};

TEST(SessionLock, OneHolderNamedToTheNext) {
  Temp_Folder temp;
  std::string runtime = temp.Folder("runtime");
  chmod(runtime.c_str(), 0700);
  Scoped_Variable variable("XDG_RUNTIME_DIR", runtime);
  Session_Lock first = Take_Session_Lock("vortan-idle-wayland-1");
  ASSERT_EQ(first.outcome, Session_Lock::Taken) << first.error;
  // A lock is the open file's: a second opening, even in this process, finds it held.
  Session_Lock second = Take_Session_Lock("vortan-idle-wayland-1");
  EXPECT_EQ(second.outcome, Session_Lock::Held_Elsewhere);
  EXPECT_EQ(second.holder, getpid());
  EXPECT_EQ(Take_Session_Lock("vortan-idle-wayland-2").outcome, Session_Lock::Taken) << "another session";
  // A display named by a path stays one file in the folder.
  EXPECT_EQ(Take_Session_Lock("vortan-idle-/run/x/../wayland-0").outcome, Session_Lock::Taken);
  EXPECT_TRUE(std::filesystem::exists(runtime + "/vortan-idle-_run_x_.._wayland-0.lock"));
}

// Where another user could plant or swap the lock, it is not used: a runtime folder others
// may write in gives way to the user's own folder in TMPDIR, and a link is refused.
TEST(SessionLock, NoLockWhereOthersReach) {
  Temp_Folder temp;
  std::string shared = temp.Folder("shared");
  Scoped_Variable temporary("TMPDIR", shared);
  std::string own = shared + "/vortan-" + std::to_string(geteuid());
  const struct {
    const char* name;
    mode_t folder_mode;
    bool link;  // the lock's name is a link to a file elsewhere
    const char* lies_in;  // "runtime", "own" or nullptr: refused
  } cases[] = {
      {"a folder others may only enter", 0755, false, "runtime"},
      {"a folder others may write", 0733, false, "own"},
      {"a link in place of the lock", 0700, true, nullptr},
  };
  for (const auto& c : cases) {
    std::string runtime = temp.Folder(std::string("runtime-") + std::to_string(&c - cases));
    chmod(runtime.c_str(), c.folder_mode);
    std::string elsewhere = temp.Write(std::string("elsewhere-") + std::to_string(&c - cases), "keep");
    if (c.link) {
      ASSERT_EQ(symlink(elsewhere.c_str(), (runtime + "/vortan-idle.lock").c_str()), 0);
    }
    Scoped_Variable variable("XDG_RUNTIME_DIR", runtime);
    std::string name = std::string("vortan-idle") + (c.link ? "" : std::to_string(&c - cases));
    Session_Lock lock = Take_Session_Lock(name);
    if (!c.lies_in) {
      EXPECT_EQ(lock.outcome, Session_Lock::Failed) << c.name;
      EXPECT_NE(lock.error, "") << c.name;
    } else {
      EXPECT_EQ(lock.outcome, Session_Lock::Taken) << c.name << ": " << lock.error;
      std::string folder = std::string(c.lies_in) == "runtime" ? runtime : own;
      EXPECT_TRUE(std::filesystem::exists(folder + "/" + name + ".lock")) << c.name;
    }
    EXPECT_EQ(temp.Read(std::string("elsewhere-") + std::to_string(&c - cases)), "keep") << c.name;
  }
}

}  // namespace
