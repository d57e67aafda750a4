// The profile file services on POSIX files: code page 932, edits that keep every other line,
// refusals that leave the file alone, replacement that is never seen half done, and the
// settings folder that the first save makes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include "support/profile_reads.h"
#include "support/temp_folder.h"
#include "platform/codepage.h"
#include "platform/linux/system/profile_store.h"
#include "platform/profile.h"

using namespace platform;
using vortan::testing::Narrow;
using vortan::testing::Read_Key;
using vortan::testing::Temp_Folder;

namespace {

// The bytes this process has read from files so far, as the kernel counts them.
long long Bytes_Read_So_Far() {
  std::ifstream io("/proc/self/io");
  std::string name;
  long long value = 0;
  while (io >> name >> value)
    if (name == "rchar:") return value;
  return -1;
}

int Entries_In(const std::string& folder) {
  int entries = 0;
  for (auto& entry : std::filesystem::directory_iterator(folder)) entries += entry.exists() ? 1 : 0;
  return entries;
}

}  // namespace

TEST(CodePage, Cp932TableAndRefusals) {
  struct Case { const char16_t* text; const char* bytes; };
  for (Case c : {Case{u"～", "\x81\x60"}, {u"－", "\x81\x7C"}, {u"①", "\x87\x40"}, {u"ｶﾅ", "\xB6\xC5"},
                 {u"表\\", "\x95\x5C\x5C"}, {u"画像ﾁｪﾝｼﾞ", "\x89\xE6\x91\x9C\xC1\xAA\xDD\xBC\xDE"}}) {
    EXPECT_EQ(To_Ansi(c.text).value_or("?"), c.bytes) << Narrow(c.text);
    EXPECT_EQ(From_Ansi(c.bytes), c.text) << Narrow(c.text);
  }
  // No look-alike stands in: ¥ and 〜 would come back as \ and ～.
  for (const char16_t* lacking : {u"é", u"😀", u"a¥b", u"〜", u"\xD800"})
    EXPECT_FALSE(To_Ansi(lacking)) << Narrow(lacking);
  EXPECT_EQ(From_Ansi("a\x81"), u"a\uFFFD");
}

TEST(ProfileWrite, EditsKeepEveryOtherLine) {
  Temp_Folder folder;
  std::string original =
      "; kept comment\n"
      "\n"
      "[Section]\n"
      "  Speed = 10  \n"
      "Other=1\n"
      "\n"
      "[Next]\n"
      "x=y";
  Text path = From_Utf8(folder.Write("a.ini", original));
  EXPECT_NE(WritePrivateProfileStringA(u"section", u"SPEED", u" 25", path), 0);
  EXPECT_NE(WritePrivateProfileStringA(u"Section", u"New", u"v", path), 0);
  EXPECT_NE(WritePrivateProfileStringA(u"Next", u"z", u"", path), 0);
  EXPECT_NE(WritePrivateProfileStringA(u"画像", u"北", u"表", path), 0);
  EXPECT_EQ(folder.Read("a.ini"),
            "; kept comment\n"
            "\n"
            "[Section]\n"
            "  Speed = 25\r\n"
            "Other=1\n"
            "New=v\r\n"
            "\n"
            "[Next]\n"
            "x=y\r\n"
            "z=\r\n"
            "[\x89\xE6\x91\x9C]\r\n"
            "\x96\x6B=\x95\x5C\r\n");
  EXPECT_EQ(Read_Key(u"SECTION", u"speed", path), u"25");
  EXPECT_EQ(Read_Key(u"画像", u"北", path), u"表");

  Text fresh = folder.Text_Of("fresh.ini");
  EXPECT_NE(WritePrivateProfileStringA(u"Section", u"k", u"v", fresh), 0);
  EXPECT_EQ(folder.Read("fresh.ini"), "[Section]\r\nk=v\r\n");
}

TEST(ProfileWrite, RefusalsLeaveTheFileAsItWas) {
  Temp_Folder folder;
  const std::string original = "[s]\r\nk=old\r\n";
  Text path = From_Utf8(folder.Write("a.ini", original));
  struct Case { const char16_t* section; const char16_t* key; const char16_t* value; };
  for (Case c : {Case{u"s", u"k", u"two\r\nlines"}, {u"s", u"k", u"cr\r"}, {u"s", u"k\n", u"v"},
                 {u"s\r", u"k", u"v"}, {u"s", u"k", u"café"}, {u"s", u"k", u"¥100"}, {u"s", u"é", u"v"}}) {
    EXPECT_EQ(WritePrivateProfileStringA(c.section, c.key, c.value, path), 0) << Narrow(c.value);
    EXPECT_EQ(folder.Read("a.ini"), original);
  }
  // Something other than a regular file in the file's place: refused at once, never waited on.
  ASSERT_EQ(mkfifo(folder.Path_Of("pipe.ini").c_str(), 0644), 0);
  EXPECT_EQ(WritePrivateProfileStringA(u"s", u"k", u"v", folder.Text_Of("pipe.ini")), 0);
  EXPECT_EQ(Read_Key(u"s", u"k", folder.Text_Of("pipe.ini")), u"");
  folder.Folder("dir.ini");
  EXPECT_EQ(WritePrivateProfileStringA(u"s", u"k", u"v", folder.Text_Of("dir.ini")), 0);
  EXPECT_EQ(WritePrivateProfileStringA(u"s", u"k", u"v", folder.Text_Of("no/such/folder.ini")), 0);
}

TEST(ProfileWrite, ReplacementKeepsModeAndLinkAndLeavesNoTemporaryFile) {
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
TEST(ProfileWrite, WriterStoppedMidWayLeavesTheOldFile) {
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

// A padded file is read once for a run of reads, and read again as soon as it changes in
// any way: rewritten in place with the same length, replaced, removed.
TEST(ProfileRead, RunOfReadsReadsTheFileOnceAndNeverAStaleOne) {
  Temp_Folder folder;
  const std::string padding(1 << 20, '\n');
  Text path = From_Utf8(folder.Write("a.ini", "[s]\r\n" + padding + "k=old\r\n" + padding + "[t]\r\nk=t\r\n"));
  long long before = Bytes_Read_So_Far();
  ASSERT_GE(before, 0);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(Read_Key(u"s", u"k", path), u"old");
  EXPECT_EQ(Read_Key(u"t", u"k", path), u"t");
  EXPECT_LT(Bytes_Read_So_Far() - before, 2 * (1 << 20) + (1 << 19));

  {
    std::fstream in_place(folder.Path_Of("a.ini"), std::ios::in | std::ios::out | std::ios::binary);
    in_place.seekp(5 + padding.size() + 2);
    in_place << "new";
  }
  EXPECT_EQ(Read_Key(u"s", u"k", path), u"new");
  folder.Write("a.ini", "[s]\r\nk=replaced\r\n");
  EXPECT_EQ(Read_Key(u"s", u"k", path), u"replaced");
  unlink(folder.Path_Of("a.ini").c_str());
  EXPECT_EQ(Read_Key(u"s", u"k", path), u"");
}

// The index of headers and keys stays right through every kind of edit of a padded file.
TEST(ProfileWrite, EditsOfAPaddedFileKeepTheIndexRight) {
  Temp_Folder folder;
  Text path = From_Utf8(folder.Write("a.ini", "\n\n  \r\n[a]\r\n\r\n\r\nx=1\r\n\n\n[b]\n\t\ny=2"));
  struct Step { const char16_t *section, *key, *value; };
  for (Step step : {Step{u"a", u"x", u"11111"}, {u"b", u"y", u"22"}, {u"a", u"z", u"3"}, {u"b", u"w", u"4"},
                    {u"c", u"v", u"5"}, {u"a", u"x", u""}, {u"c", u"v", u"55"}})
    ASSERT_NE(WritePrivateProfileStringA(step.section, step.key, step.value, path), 0);
  EXPECT_EQ(folder.Read("a.ini"), "\n\n  \r\n[a]\r\n\r\n\r\nx=\r\nz=3\r\n\n\n[b]\n\t\ny=22\r\nw=4\r\n[c]\r\nv=55\r\n");
  struct Case { const char16_t *section, *key, *value; };
  for (Case c : {Case{u"a", u"x", u""}, {u"a", u"z", u"3"}, {u"b", u"y", u"22"}, {u"b", u"w", u"4"}, {u"c", u"v", u"55"}})
    EXPECT_EQ(Read_Key(c.section, c.key, path), c.value) << Narrow(c.section) << "/" << Narrow(c.key);
}

TEST(ProfileWrite, ReadOnlyFileIsRefusedAndKept) {
  Temp_Folder folder;
  const std::string original = "[s]\r\nk=old\r\n";
  folder.Write("a.ini", original, 0444);
  EXPECT_EQ(WritePrivateProfileStringA(u"s", u"k", u"new", folder.Text_Of("a.ini")), 0);
  Profile_Batch batch;
  EXPECT_NE(WritePrivateProfileStringA(u"s", u"k", u"new", folder.Text_Of("a.ini")), 0);
  EXPECT_FALSE(batch.Commit());
  EXPECT_EQ(folder.Read("a.ini"), original);
  struct stat info;
  ASSERT_EQ(stat(folder.Path_Of("a.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_EQ(Entries_In(folder.Path()), 1);
}

// The writes of a batch reach the file together, in one replace, or not at all.
TEST(ProfileBatch, WritesReachTheFileTogetherOrNotAtAll) {
  Temp_Folder folder;
  const std::string original = "[s]\r\na=0\r\nb=0\r\n";
  Text path = From_Utf8(folder.Write("a.ini", original));
  struct stat before, after;
  ASSERT_EQ(stat(folder.Path_Of("a.ini").c_str(), &before), 0);
  {
    Profile_Batch batch;
    EXPECT_NE(WritePrivateProfileStringA(u"s", u"a", u"1", path), 0);
    EXPECT_NE(WritePrivateProfileStringA(u"s", u"b", u"1", path), 0);
    EXPECT_NE(WritePrivateProfileStringA(u"t", u"c", u"1", path), 0);
    EXPECT_EQ(folder.Read("a.ini"), original);
    EXPECT_EQ(Read_Key(u"s", u"b", path), u"1");  // the batch reads its own writes
    EXPECT_TRUE(batch.Commit());
  }
  EXPECT_EQ(folder.Read("a.ini"), "[s]\r\na=1\r\nb=1\r\n[t]\r\nc=1\r\n");
  ASSERT_EQ(stat(folder.Path_Of("a.ini").c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);

  const std::string committed = folder.Read("a.ini");
  {
    Profile_Batch abandoned;
    WritePrivateProfileStringA(u"s", u"a", u"2", path);
  }
  EXPECT_EQ(folder.Read("a.ini"), committed);
  {
    Profile_Batch spoiled;
    EXPECT_NE(WritePrivateProfileStringA(u"s", u"a", u"2", path), 0);
    EXPECT_EQ(WritePrivateProfileStringA(u"s", u"b", u"¥", path), 0);
    EXPECT_NE(WritePrivateProfileStringA(u"s", u"c", u"2", path), 0);
    EXPECT_FALSE(spoiled.Commit());
  }
  EXPECT_EQ(folder.Read("a.ini"), committed);
  EXPECT_EQ(Read_Key(u"s", u"a", path), u"1");
  EXPECT_EQ(Entries_In(folder.Path()), 1);
}

// What a killed replace leaves behind goes with the next replace of the same file; other
// files, and names that only look alike, stay.
TEST(ProfileWrite, ReplaceClearsWhatAKilledOneLeft) {
  Temp_Folder folder;
  folder.Write("a.ini", "[s]\r\nk=old\r\n");
  for (const char* leftover : {".a.ini.Ab12Cd", ".a.ini.zzzzzz"}) folder.Write(leftover);
  const std::vector<std::string> kept = {".a.ini.bak", ".a.ini.Ab12C", ".b.ini.Ab12Cd", "a.ini.Ab12Cd", ".a.ini.Ab-2Cd"};
  for (const std::string& name : kept) folder.Write(name);
  folder.Folder(".a.ini.folder");
  EXPECT_NE(WritePrivateProfileStringA(u"s", u"k", u"new", folder.Text_Of("a.ini")), 0);
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(folder.Path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = kept;
  expected.push_back("a.ini");
  expected.push_back(".a.ini.folder");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

// A save through a link that someone else could have planted, or could swap, is refused and
// the file the link names keeps its bytes: the writer's rights (the superuser's, say) would
// otherwise go to a file of that other user's choosing.
TEST(ProfileWrite, LinksOthersCouldHavePlantedAreNotFollowed) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "planting another user's link needs the superuser";
  }
  const uid_t me = geteuid(), other = 65534;
  struct Case { const char* name; mode_t folder_mode; uid_t folder_owner, link_owner; bool through_own_link, refused; };
  for (Case c : {Case{"another user's link", 0755, me, other, false, true},
                 {"own link, a folder all may write", 01777, me, me, false, true},
                 {"own link, a folder the group may write", 0775, me, me, false, true},
                 {"own link, another user's folder", 0755, other, me, false, true},
                 {"own link to another user's link", 0755, me, other, true, true},
                 {"own link, own folder", 0755, me, me, false, false}}) {
    SCOPED_TRACE(c.name);
    Temp_Folder folder;
    const std::string secret = "[s]\r\nk=secret\r\n";
    folder.Write("secret.ini", secret, 0600);
    std::string portable = folder.Folder("portable");
    std::string link = portable + "/Vortan.ini";
    ASSERT_EQ(symlink("../secret.ini", link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), c.link_owner, c.link_owner), 0);
    ASSERT_EQ(chown(portable.c_str(), c.folder_owner, c.folder_owner), 0);
    ASSERT_EQ(chmod(portable.c_str(), c.folder_mode), 0);
    if (c.through_own_link) {
      ASSERT_EQ(symlink("portable/Vortan.ini", folder.Path_Of("Vortan.ini").c_str()), 0);
    }
    Text saved = c.through_own_link ? folder.Text_Of("Vortan.ini") : From_Utf8(link);

    EXPECT_EQ(WritePrivateProfileStringA(u"s", u"k", u"new", saved) == 0, c.refused);
    EXPECT_EQ(folder.Read("secret.ini"), c.refused ? secret : "[s]\r\nk=new\r\n");
    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(Entries_In(portable), 1);
    EXPECT_EQ(Entries_In(folder.Path()), c.through_own_link ? 3 : 2);
  }
  // A plain file in a folder all may write is still saved: the rename takes the name's
  // place, whatever is there by then, and follows nothing.
  Temp_Folder folder;
  std::string shared = folder.Folder("shared");
  chmod(shared.c_str(), 01777);
  folder.Write("shared/Vortan.ini", "[s]\r\nk=old\r\n");
  EXPECT_NE(WritePrivateProfileStringA(u"s", u"k", u"new", folder.Text_Of("shared/Vortan.ini")), 0);
  EXPECT_EQ(folder.Read("shared/Vortan.ini"), "[s]\r\nk=new\r\n");
}

// The settings folder the program's entry named is made, private to the user, by the first
// save of a file in it: an installed program's per-user folder does not exist at first.
TEST(ProfileWrite, SettingsFolderIsMadeForTheFirstSaveOnly) {
  Temp_Folder config;
  std::string base = config.Path_Of("deep/conf");
  linux_system::Make_Folder_On_First_Save(base + "/vortan");
  // Another file is its writer's business: nothing is made for it.
  EXPECT_TRUE(linux_system::Prepare_For_Writing(config.Path_Of("other/Vortan.ini")));
  struct stat info;
  EXPECT_NE(stat(config.Path_Of("other").c_str(), &info), 0);
  EXPECT_NE(stat(base.c_str(), &info), 0);

  // The first save makes the folder.
  std::string file = base + "/vortan/Vortan.ini";
  EXPECT_NE(WritePrivateProfileStringA(u"Section", u"Key", u"1", From_Utf8(file)), 0);
  EXPECT_TRUE(linux_system::Prepare_For_Writing(file));
  ASSERT_EQ(stat((base + "/vortan").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(linux_system::Prepare_For_Writing(base + "/vortan/Vortan.ini"));  // there already

  // A file where the folder should be: the folder cannot be made.
  std::string blocked = config.Write("blocked");
  linux_system::Make_Folder_On_First_Save(blocked + "/vortan");
  EXPECT_FALSE(linux_system::Prepare_For_Writing(blocked + "/vortan/Vortan.ini"));
  linux_system::Make_Folder_On_First_Save("");
}
