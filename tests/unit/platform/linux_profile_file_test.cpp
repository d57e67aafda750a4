// The profile file's replacement on POSIX file systems: mode and links kept, no temporary
// file left, and a writer stopped in the middle never seen half done.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/temp_folder.h"
#include "platform/profile.h"

using namespace platform;
using vortan::testing::Temp_Folder;

TEST(Profile_Write, ReplacementKeepsModeAndLinkAndLeavesNoTemporaryFile) {
  Temp_Folder folder;
  folder.Write("real.ini", "[s]\r\nk=old\r\n", 0600);
  ASSERT_EQ(symlink("real.ini", folder.Path_Of("link.ini").c_str()), 0);
  EXPECT_NE(WritePrivateProfileStringA(u"s", u"k", u"new", folder.Text_Of("link.ini")), 0);
  struct stat info;
  ASSERT_EQ(lstat(folder.Path_Of("link.ini").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(stat(folder.Path_Of("real.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(folder.Read("real.ini"), "[s]\r\nk=new\r\n");
  int entries = 0;
  for (auto& entry : std::filesystem::directory_iterator(folder.Path())) entries += entry.exists() ? 1 : 0;
  EXPECT_EQ(entries, 2);
}

// The writer stops in the middle of writing the new file: killed by the file size limit's
// signal, or refused by it as by a full disk. The old file is what remains, complete.
TEST(Profile_Write, WriterStoppedMidWayLeavesTheOldFile) {
  Temp_Folder folder;
  const std::string old_file = "[s]\r\nk=" + std::string(100, 'a') + "\r\n";
  folder.Write("a.ini", old_file);
  Text path = folder.Text_Of("a.ini");
  for (bool killed : {true, false}) {
    pid_t writer = fork();
    if (writer == 0) {
      struct rlimit limit = {2000, 2000};
      setrlimit(RLIMIT_FSIZE, &limit);
      signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
      _exit(WritePrivateProfileStringA(u"s", u"k", Text(5000, u'b'), path) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(writer, &status, 0);
    if (killed) EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    else EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "reported as written";
    EXPECT_EQ(folder.Read("a.ini"), old_file);
  }
  EXPECT_NE(WritePrivateProfileStringA(u"s", u"k", Text(5000, u'b'), path), 0);
  EXPECT_EQ(folder.Read("a.ini"), "[s]\r\nk=" + std::string(5000, 'b') + "\r\n");
}
