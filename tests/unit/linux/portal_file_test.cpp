// The portal's picture file: removed at once when it is a regular file of ours inside the home
// folder; a file elsewhere, a link (whatever it points at), a folder, or a path that climbs out
// of the home folder is left as it is and refused.
#include "platform/linux/system/portal_file.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <fstream>
#include <string>
#include "support/temp_folder.h"

namespace platform::linux_system {
namespace {

bool Exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

void Write(const std::string& path) { std::ofstream(path) << "PNG"; }

struct Case {
  const char* what;
  const char* named;  // the path the portal names, under the test's folder
  bool taken;
  const char* kept;  // a file that must still be there afterwards, or ""
};

class PortalFile : public testing::TestWithParam<Case> {};

TEST_P(PortalFile, TakesOnlyTheUsersOwnFile) {
  const Case& c = GetParam();
  vortan::testing::Temp_Folder root;
  std::string home = root.Path_Of("home"), elsewhere = root.Path_Of("elsewhere");
  mkdir(home.c_str(), 0700);
  mkdir((home + "/Pictures").c_str(), 0700);
  mkdir(elsewhere.c_str(), 0700);
  Write(home + "/Screenshot.png");
  Write(home + "/Pictures/Screenshot.png");
  Write(elsewhere + "/secret.png");
  ASSERT_EQ(symlink((elsewhere + "/secret.png").c_str(), (home + "/link.png").c_str()), 0);
  ASSERT_EQ(symlink(elsewhere.c_str(), (home + "/linked-folder").c_str()), 0);
  std::string refusal;
  int fd = Take_Picture_File(root.Path_Of(c.named), home, refusal);
  EXPECT_EQ(fd >= 0, c.taken) << c.what << ": " << refusal;
  if (fd >= 0) {
    char start[3];
    EXPECT_EQ(pread(fd, start, 3, 0), 3) << c.what;  // still readable, though removed
    EXPECT_FALSE(Exists(root.Path_Of(c.named))) << c.what;
    close(fd);
  } else {
    EXPECT_FALSE(refusal.empty()) << c.what;
  }
  if (*c.kept) {
    EXPECT_TRUE(Exists(root.Path_Of(c.kept))) << c.what;
  }
}

// Each case is named by what the portal named, as the test's output says.
std::string Case_Name(const testing::TestParamInfo<Case>& info) {
  std::string name;
  bool capital = true;
  for (const char* c = info.param.what; *c; ++c) {
    if (!std::isalnum(static_cast<unsigned char>(*c))) {
      capital = true;
      continue;
    }
    name += capital ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
    capital = false;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    Named, PortalFile,
    testing::Values(Case{"in the home folder", "home/Screenshot.png", true, ""},
                    Case{"in a folder of it", "home/Pictures/Screenshot.png", true, ""},
                    Case{"outside it", "elsewhere/secret.png", false, "elsewhere/secret.png"},
                    Case{"climbing out of it", "home/../elsewhere/secret.png", false, "elsewhere/secret.png"},
                    Case{"a link to a file outside", "home/link.png", false, "home/link.png"},
                    Case{"through a linked folder outside", "home/linked-folder/secret.png", false,
                         "elsewhere/secret.png"},
                    Case{"a folder", "home/Pictures", false, "home/Pictures"},
                    Case{"gone", "home/none.png", false, ""},
                    Case{"the home folder's own name", "home/..", false, "home/Screenshot.png"}),
    Case_Name);

}  // namespace
}  // namespace platform::linux_system
