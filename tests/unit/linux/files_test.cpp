// The file services: Windows attributes on Linux files, the directory search's pattern and
// filter, and opening for reading that refuses anything but a regular file without waiting.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <set>
#include <vector>
#include "support/temp_folder.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "support/error_of.h"

using namespace platform;
using vortan::testing::Error_Of;
using vortan::testing::Temp_Folder;

namespace {

// Runs one search from start to end: First starts it, Next continues it, and an empty name marks
// the end. The caller's search object is reused for the next pattern, so each call also shows that
// First starts afresh after an earlier listing.
std::vector<Text> All_Names(Dir_Search& search, const Text& pattern, int filter) {
  std::vector<Text> names;
  for (Text name = search.First(pattern, filter); !name.empty(); name = search.Next()) names.push_back(name);
  return names;
}

// Samba's NDR form: the attribute as text (maybe empty) and its NUL, the version twice
// (2-aligned), then (4-aligned) the valid flags and the attribute of versions 3 to 5.
std::string Samba_Blob(const std::string& hex, int version, int valid_flags, int attribute) {
  // Traced for "0x21": five bytes with the NUL, six after padding, ten with both versions, twelve
  // after the second padding, so the flags start at offset 12. An empty text gives 1, 2, 6 and 8.
  std::string blob = hex + '\0';
  if (blob.size() % 2) blob += '\0';
  for (int twice = 0; twice < 2; ++twice) blob += {char(version), '\0'};
  while (blob.size() % 4) blob += '\0';
  // Each value takes four bytes, low byte first. Only the low byte is filled, so values passed
  // here must stay below 256.
  for (int value : {valid_flags, attribute}) blob += {char(value), '\0', '\0', '\0'};
  return blob + std::string(8, '\0');
}

}  // namespace

TEST(FileAttributes, LinuxMappingAndStoredDosAttributes) {
  Temp_Folder folder;
  folder.Write("plain.jpg");
  folder.Write("locked.jpg", "x", 0444);
  folder.Write(".dotted.jpg");
  folder.Folder("sub");
  EXPECT_EQ(GetAttr(folder.Text_Of("plain.jpg")), Attr_Archive);
  EXPECT_EQ(GetAttr(folder.Text_Of("locked.jpg")), Attr_Archive | Attr_Read_Only);
  EXPECT_EQ(GetAttr(folder.Text_Of(".dotted.jpg")), Attr_Archive | Attr_Hidden);
  EXPECT_EQ(GetAttr(folder.Text_Of("sub")), Attr_Directory);
  EXPECT_EQ(GetAttr(folder.Text_Of("sub/")), Attr_Directory);
  ASSERT_EQ(mkfifo(folder.Path_Of("pipe.jpg").c_str(), 0644), 0);
  EXPECT_EQ(GetAttr(folder.Text_Of("pipe.jpg")), Attr_System);
  EXPECT_EQ(Error_Of([&] { GetAttr(folder.Text_Of("missing.jpg")); }), Err_File_Not_Found);
  // As a C string this path would end at the NUL and name the existing plain.jpg. The error shows
  // that the whole text is checked.
  EXPECT_EQ(Error_Of([&] { GetAttr(folder.Text_Of("plain.jpg") + Text(1, u'\0') + u"x"); }), Err_Bad_File_Name);

  // Stored attributes win over the mode and the name; bits beyond the five are not reported.
  struct Case { const char* name; std::string blob; int16_t attributes; };
  // 0x21 is 33 and 0x2024 keeps only 0x24, or 36. A stored 0x80 gives 0, not the archive default,
  // while unreadable text falls back to 32. In v3flagless the flags 0x10 lack bit 0x01, so the
  // text's 0x21 counts and the binary 0 does not; v4none has that bit, so its 0 stands.
  for (const Case& c : {Case{"t21.jpg", "0x21", 33}, {"t20z.jpg", std::string("0x20\0", 5), 32},
                        {"t80.jpg", "0x80", 0}, {"v4.jpg", Samba_Blob("", 4, 0x11, 0x22), 34},
                        {"v4none.jpg", Samba_Blob("", 4, 0x11, 0x00), 0}, {"v5.jpg", Samba_Blob("", 5, 1, 0x21), 33},
                        {"v3.jpg", Samba_Blob("0x1", 3, 0x11, 0x01), 1},
                        {"v3flagless.jpg", Samba_Blob("0x21", 3, 0x10, 0x00), 33}, {"bits.jpg", "0x2024", 36},
                        {"junk.jpg", "garbage", 32}}) {
    folder.Write(c.name);
    // Skipping leaves the test here, so the folder check after the loop is not run either; the
    // mode and name checks above already were.
    if (!folder.Set_Dos_Attrib(c.name, c.blob)) GTEST_SKIP() << "no user extended attributes here";
    EXPECT_EQ(GetAttr(folder.Text_Of(c.name)), c.attributes) << c.name;
  }
  ASSERT_TRUE(folder.Set_Dos_Attrib("sub", "0x12"));
  EXPECT_EQ(GetAttr(folder.Text_Of("sub")), Attr_Directory | Attr_Hidden);
}

TEST(DirectorySearch, PatternAndFilterInTheFoldersOwnOrder) {
  Temp_Folder folder;
  for (const char* name : {"IMG_0001.JPG", "a.jpg", "b.jpeg", "c.jpg.txt", ".hidden.jpg", "Photo.Jpg"})
    folder.Write(name);
  folder.Folder("sub.jpg");
  ASSERT_EQ(mkfifo(folder.Path_Of("pipe.jpg").c_str(), 0644), 0);
  // A link to nothing matches "*.jpg" by name but is in none of the expected sets, whereas the
  // link to a.jpg is listed under its own name.
  ASSERT_EQ(symlink("nowhere", folder.Path_Of("dead.jpg").c_str()), 0);
  ASSERT_EQ(symlink("a.jpg", folder.Path_Of("link.jpg").c_str()), 0);
  folder.Write("\xFF\xFE.jpg");  // no UTF-8: the program could not name it
  folder.Write("system.jpg");
  bool dos = folder.Set_Dos_Attrib("system.jpg", "0x24");
  // Without its stored attribute this file would be an ordinary match and turn up in every "*.jpg"
  // listing below.
  if (!dos) unlink(folder.Path_Of("system.jpg").c_str());

  // The order expected is the one readdir gives.
  std::vector<std::string> order;
  // Read after the last entry is made or removed, since a later change to the folder could alter
  // the order.
  DIR* raw = opendir(folder.Path().c_str());
  while (dirent* entry = readdir(raw)) order.push_back(entry->d_name);
  closedir(raw);
  // The set only says which names are wanted; their sequence comes from the recorded order.
  // Unwanted names are never converted, which keeps the one that is not UTF-8 away from From_Utf8.
  auto in_folder_order = [&](std::set<std::string> names) {
    std::vector<Text> out;
    for (const std::string& name : order)
      if (names.count(name)) out.push_back(From_Utf8(name));
    return out;
  };

  Dir_Search search;
  std::set<std::string> plain = {"IMG_0001.JPG", "a.jpg", "Photo.Jpg", "link.jpg"};
  // None of these filters adds or removes anything: the read-only filter still returns writable
  // files.
  for (int filter : {Attr_Normal, Attr_Archive, Attr_Read_Only})
    EXPECT_EQ(All_Names(search, folder.Text_Of("*.jpg"), filter), in_folder_order(plain)) << filter;
  std::set<std::string> with_hidden = plain;
  with_hidden.insert(".hidden.jpg");
  EXPECT_EQ(All_Names(search, folder.Text_Of("*.jpg"), Attr_Hidden), in_folder_order(with_hidden));
  std::set<std::string> with_folder = plain;
  with_folder.insert("sub.jpg");
  EXPECT_EQ(All_Names(search, folder.Text_Of("*.JPG"), Attr_Directory), in_folder_order(with_folder));
  if (dos) {
    std::set<std::string> with_system = plain;
    with_system.insert("system.jpg");
    EXPECT_EQ(All_Names(search, folder.Text_Of("*.jpg"), Attr_System), in_folder_order(with_system));
  }
  // "?" stands for one character, so "Photo.Jpg" is out, while the last "*" runs across a further
  // dot and takes "c.jpg.txt".
  EXPECT_EQ(All_Names(search, folder.Text_Of("?.jp*"), 0), in_folder_order({"a.jpg", "b.jpeg", "c.jpg.txt"}));
  EXPECT_EQ(All_Names(search, folder.Text_Of("a.JPG"), 0), in_folder_order({"a.jpg"}));

  // "*.*" with directories takes "." and ".." too, which is what a folder test looks for.
  std::vector<Text> everything = All_Names(search, folder.Text() + u"/*.*", Attr_Directory);
  EXPECT_NE(std::find(everything.begin(), everything.end(), u"."), everything.end());
  EXPECT_NE(std::find(everything.begin(), everything.end(), u"b.jpeg"), everything.end());
  EXPECT_EQ(All_Names(search, folder.Text_Of("*.gif"), 0), std::vector<Text>{});
  // A missing folder, or a file used as one, ends the search with an empty name and raises no
  // error. Next after such a First is empty too.
  EXPECT_EQ(search.First(folder.Text_Of("missing/*.*"), Attr_Directory), u"");
  EXPECT_EQ(search.First(folder.Text_Of("a.jpg/*.*"), Attr_Directory), u"");
  EXPECT_EQ(search.Next(), u"");
}

TEST(InputFile, OnlyRegularFilesOpenAndNothingWaits) {
  Temp_Folder folder;
  folder.Write("song.mp3");
  folder.Folder("sub");
  // Nobody writes to this pipe, so a plain blocking open for reading would hang the test here
  // instead of failing it.
  ASSERT_EQ(mkfifo(folder.Path_Of("pipe.mp3").c_str(), 0644), 0);
  Input_File file;
  file.Open(folder.Text_Of("song.mp3"));
  EXPECT_TRUE(file.Is_Open());
  EXPECT_EQ(Error_Of([&] { file.Open(folder.Text_Of("song.mp3")); }), Err_File_Already_Open);
  file.Close();
  EXPECT_FALSE(file.Is_Open());
  struct Case { Text path; int error; };
  // /dev/null can be opened without waiting, yet is refused because it is no regular file. The
  // last path would name the existing song.mp3 if it were cut at its NUL.
  for (const Case& c : {Case{folder.Text_Of("missing.mp3"), Err_File_Not_Found},
                        {folder.Text_Of("sub"), Err_Path_Access}, {folder.Text_Of("pipe.mp3"), Err_Path_Access},
                        {u"/dev/null", Err_Path_Access}, {u"", Err_Bad_File_Name},
                        {folder.Text_Of("song.mp3") + Text(1, u'\0'), Err_Bad_File_Name}}) {
    EXPECT_EQ(Error_Of([&] { file.Open(c.path); }), c.error) << To_Utf8(c.path);
    // A failed Open must leave the object closed, or the next case would report
    // Err_File_Already_Open instead of its own error.
    EXPECT_FALSE(file.Is_Open());
  }
}
