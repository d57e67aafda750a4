// The music lock: only a folder no other user can plant in holds it, a copy holding it keeps
// the others silent, and its player's end removes it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>
#include "platform/linux/system/lock_folder.h"
#include "platform/linux/system/music_lock.h"
#include "support/temp_folder.h"

namespace vortan::testing {
namespace {

namespace lock = platform::linux_system::music_lock;

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// Another user's folder: nobody's for root, root's own "/" for anyone else.
std::string Foreign_Folder(const Temp_Folder& place, const std::string& name) {
  if (geteuid() != 0) return "/";
  std::string folder = place.Folder(name);
  chmod(folder.c_str(), 0777);
  EXPECT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  return folder;
}

TEST(MusicLock, TheFolderIsOneNoOtherUserCanPlantIn) {
  Temp_Folder place;
  std::string shared = place.Folder("tmp");
  std::string own = shared + "/vortan-" + std::to_string(geteuid());
  std::string runtime = place.Folder("runtime");
  chmod(runtime.c_str(), 0700);
  std::string open_to_all = place.Folder("open");
  chmod(open_to_all.c_str(), 0777);
  std::string link = place.Path_Of("link");
  ASSERT_EQ(symlink(runtime.c_str(), link.c_str()), 0);
  std::string foreign = Foreign_Folder(place, "foreign");
  std::string missing = place.Path_Of("missing");

  struct Case {
    const char* runtime;
    std::string chosen;
  } cases[] = {
      {runtime.c_str(), runtime},
      {nullptr, own},
      {"", own},
      {foreign.c_str(), own},      // XDG_RUNTIME_DIR pointed at someone else's folder
      {open_to_all.c_str(), own},  // anyone may make entries there
      {link.c_str(), own},         // a link is not followed
      {missing.c_str(), own},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(platform::linux_system::Lock_Folder(c.runtime, shared, problem), c.chosen) << (c.runtime ? c.runtime : "unset");
  }
  struct stat info;
  ASSERT_EQ(lstat(own.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
}

// Without a runtime folder another user may have made the folder in /tmp first: it is not used.
TEST(MusicLock, AFolderPlantedInTheSharedPlaceIsRefused) {
  Temp_Folder place;
  std::string shared = place.Folder("tmp");
  std::string own = shared + "/vortan-" + std::to_string(geteuid());
  std::string problem;
  if (geteuid() == 0) {
    ASSERT_EQ(mkdir(own.c_str(), 0777), 0);
    ASSERT_EQ(chown(own.c_str(), 65534, 65534), 0);
    EXPECT_EQ(platform::linux_system::Lock_Folder(nullptr, shared, problem), "");
    EXPECT_NE(problem.find("another user"), std::string::npos) << problem;
    rmdir(own.c_str());
  }
  ASSERT_EQ(symlink(place.Path().c_str(), own.c_str()), 0);
  EXPECT_EQ(platform::linux_system::Lock_Folder(nullptr, shared, problem), "");
  EXPECT_NE(problem.find("not a folder"), std::string::npos) << problem;
}

TEST(MusicLock, OneHolderAndTheFileGoesWithIt) {
  Temp_Folder place;
  std::string path = place.Path_Of("vortan-music.lock");
  std::string problem;
  ASSERT_EQ(lock::Take(path, problem), lock::Answer::Held) << problem;
  // Another copy: an open file of its own on the same path.
  int other = open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  close(other);
  lock::Let_Go();
  EXPECT_FALSE(Exists(path));
  lock::Let_Go();  // nothing held: nothing happens

  // Held by another copy: this one stays silent; once that one is gone, this one plays.
  other = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(lock::Take(path, problem), lock::Answer::Busy);
  unlink(path.c_str());
  close(other);
  EXPECT_EQ(lock::Take(path, problem), lock::Answer::Held) << problem;
  lock::Let_Go();
}

// Something else at the lock's path is told, and never followed or changed.
TEST(MusicLock, WhatIsNotAFileOfTheUsersOwnIsUnusable) {
  Temp_Folder place;
  std::string target = place.Write("target", "keep");
  ASSERT_EQ(symlink(target.c_str(), place.Path_Of("link").c_str()), 0);
  ASSERT_EQ(symlink(place.Path_Of("nothing").c_str(), place.Path_Of("dangling").c_str()), 0);
  place.Folder("folder");
  std::vector<std::string> names = {"link", "dangling", "folder"};
  if (geteuid() == 0) {
    ASSERT_EQ(chown(place.Write("foreign").c_str(), 65534, 65534), 0);
    names.push_back("foreign");
  }
  for (const std::string& name : names) {
    std::string problem;
    EXPECT_EQ(lock::Take(place.Path_Of(name), problem), lock::Answer::Unusable) << name;
    EXPECT_NE(problem.find(name), std::string::npos) << problem;
  }
  EXPECT_FALSE(Exists(place.Path_Of("nothing")));
  EXPECT_EQ(place.Read("target"), "keep");
}

}  // namespace
}  // namespace vortan::testing
