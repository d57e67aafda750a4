// The Windows services: the file system's own attributes, the directory search on long
// names only, devices that never open, the settings file replaced whole and a read-only one
// refused, and the command line without the program's name.
#include <gtest/gtest.h>
#include <windows.h>
#include <filesystem>
#include <set>
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/win32/system/services.h"
#include "support/error_of.h"
#include "support/temp_folder.h"

namespace vortan::testing {
namespace {

using platform::Text;

// Replaces the file's whole attribute set, so a bit not named here is cleared. A failed assertion
// leaves only this helper: the calling test is marked failed but runs on.
void Set_Attributes(const Temp_Folder& folder, const std::string& name, DWORD attributes) {
  ASSERT_TRUE(SetFileAttributesW(Temp_Folder::Native(folder.Path_Of(name)).c_str(), attributes));
}

// Runs one search to its end: First takes pattern and filter, Next carries on with both, and an
// empty name ends the loop. The set drops order and repeats, so callers compare only which names
// were found.
std::set<Text> Listed(const Temp_Folder& folder, const char16_t* pattern, int filter) {
  std::set<Text> names;
  platform::Dir_Search search;
  for (Text name = search.First(folder.Text() + u"\\" + pattern, filter); !name.empty(); name = search.Next())
    names.insert(name);
  return names;
}

TEST(Win32Files, AttributesAreTheFileSystemsOwn) {
  Temp_Folder folder;
  // Wine marks every file archive (and hides dot files), so every case keeps that bit.
  struct Case { const char* name; DWORD set; int16_t expected; };
  // Expected values are sums of attribute bits: locked is 1 + 32 = 33, secret is 2 + 4 + 32 = 38.
  // The last case also sets the temporary bit, 256, which must not come through: 2 + 32 = 34.
  for (Case c : {Case{"archive.jpg", FILE_ATTRIBUTE_ARCHIVE, platform::Attr_Archive},
                 {"locked.jpg", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, 33},
                 {"secret.jpg", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE, 38},
                 {"hidden.jpg", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY, 34}}) {
    folder.Write(c.name);
    Set_Attributes(folder, c.name, c.set);
    EXPECT_EQ(platform::GetAttr(folder.Text_Of(c.name)), c.expected) << c.name;
  }
  folder.Folder("sub");
  // Masked, since a folder may carry other bits beside the directory one.
  EXPECT_EQ(platform::GetAttr(folder.Text_Of("sub")) & platform::Attr_Directory, platform::Attr_Directory);
  EXPECT_EQ(Error_Of([&] { platform::GetAttr(folder.Text_Of("missing.jpg")); }), platform::Err_File_Not_Found);
  // The explicit length of 3 keeps the null inside the name; without it the text would end at "a"
  // and be merely a missing file.
  EXPECT_EQ(Error_Of([&] { platform::GetAttr(platform::Text_View(u"a\0b", 3)); }), platform::Err_Bad_File_Name);
}

TEST(Win32Files, SearchMatchesLongNamesAndFiltersHiddenSystemAndFolders) {
  Temp_Folder folder;
  for (const char* name : {"a.jpg", "photo.jpeg", "B.JPG", "hidden.jpg", "system.jpg", "写真.jpg"}) folder.Write(name);
  folder.Folder("dir.jpg");
  // Hidden and system files each carry just their one bit, so each needs its own flag in the
  // filter to be listed.
  Set_Attributes(folder, "hidden.jpg", FILE_ATTRIBUTE_HIDDEN);
  Set_Attributes(folder, "system.jpg", FILE_ATTRIBUTE_SYSTEM);
  // The short name of photo.jpeg ends in .JPE, never .jpg: it does not match.
  EXPECT_EQ(Listed(folder, u"*.jpg", platform::Attr_Normal), (std::set<Text>{u"a.jpg", u"B.JPG", u"写真.jpg"}));
  // The filter adds to the plain files and does not select by attribute: the three names from the
  // search above are still there.
  EXPECT_EQ(Listed(folder, u"*.jpg", platform::Attr_Hidden | platform::Attr_System | platform::Attr_Directory),
            (std::set<Text>{u"a.jpg", u"B.JPG", u"写真.jpg", u"hidden.jpg", u"system.jpg", u"dir.jpg"}));
  // The question mark stands for exactly one character, so the two-character 写真.jpg drops out,
  // while B.JPG still matches whatever its case.
  EXPECT_EQ(Listed(folder, u"?.jpg", platform::Attr_Normal), (std::set<Text>{u"a.jpg", u"B.JPG"}));
  platform::Dir_Search search;
  // A folder that does not exist ends the search at once with an empty name; no error is raised.
  EXPECT_EQ(search.First(folder.Text_Of("missing") + u"\\*.jpg", 0), u"");
}

TEST(Win32Files, OnlyFilesOnADiskOpenAndDevicesNeverDo) {
  Temp_Folder folder;
  folder.Write("song.mp3");
  folder.Folder("dir.mp3");
  platform::Input_File file;
  file.Open(folder.Text_Of("song.mp3"));
  EXPECT_TRUE(file.Is_Open());
  // Opening again without closing is refused even for the same path.
  EXPECT_EQ(Error_Of([&] { file.Open(folder.Text_Of("song.mp3")); }), platform::Err_File_Already_Open);
  file.Close();
  struct Case { Text path; int error; };
  // A device name counts in an ordinary folder and with an extension (con.mp3), and the pipe
  // prefix counts in mixed case and with forward slashes. These give the same error as a folder; a
  // missing file and an empty name have their own.
  for (const Case& c : {Case{folder.Text_Of("missing.mp3"), platform::Err_File_Not_Found},
                        {folder.Text_Of("dir.mp3"), platform::Err_Path_Access},
                        {u"NUL", platform::Err_Path_Access}, {folder.Text_Of("con.mp3"), platform::Err_Path_Access},
                        {u"COM1", platform::Err_Path_Access}, {u"\\\\.\\pipe\\x", platform::Err_Path_Access},
                        {u"\\\\?\\PiPe\\x", platform::Err_Path_Access}, {u"//./pipe/x", platform::Err_Path_Access},
                        {u"\\\\?\\globalroot\\Device\\Null", platform::Err_Path_Access},
                        {u"", platform::Err_Bad_File_Name}}) {
    // A new object for each case, so no earlier open can turn the result into "already open".
    platform::Input_File other;
    EXPECT_EQ(Error_Of([&] { other.Open(c.path); }), c.error) << platform::To_Utf8(c.path);
    EXPECT_FALSE(other.Is_Open());
  }
}

TEST(Win32Profile, ReplacedWholeWithNoTemporaryFileAndReadOnlyRefused) {
  Temp_Folder folder;
  Text path = platform::From_Utf8(folder.Write("Vortan.ini", "[s]\r\nk=old\r\n"));
  EXPECT_NE(platform::WritePrivateProfileStringA(u"s", u"k", u"new", path), 0);
  // Compared as whole file content, so the section line and the CRLF endings must survive the
  // change of one value.
  EXPECT_EQ(folder.Read("Vortan.ini"), "[s]\r\nk=new\r\n");
  int entries = 0;
  for (auto& entry : std::filesystem::directory_iterator(folder.Path())) entries += entry.exists() ? 1 : 0;
  // A temporary file left beside the settings would make this 2.
  EXPECT_EQ(entries, 1);
  Set_Attributes(folder, "Vortan.ini", FILE_ATTRIBUTE_READONLY);
  // Zero means the write failed; the read after it shows that the refused write left the earlier
  // "new" in place.
  EXPECT_EQ(platform::WritePrivateProfileStringA(u"s", u"k", u"newer", path), 0);
  EXPECT_EQ(folder.Read("Vortan.ini"), "[s]\r\nk=new\r\n");
}

TEST(Win32CommandLine, ArgumentsFollowTheProgramsName) {
  using platform::win32_system::Arguments_Of;
  struct Case { const wchar_t* line; const char16_t* arguments; };
  // A quoted name ends at its closing quote, even with no blank after it ("/c:99"). Blanks and
  // tabs before the arguments are dropped but trailing ones stay ("/S "). An unclosed quote takes
  // in the rest of the line, leaving no arguments.
  for (Case c : {Case{L"Vortan.scr /s", u"/s"}, {L"\"C:\\Program Files\\Vortan.scr\" /p 1234", u"/p 1234"},
                 {L"\"C:\\a b\\Vortan.scr\"/c:99", u"/c:99"}, {L"Vortan.scr", u""}, {L"Vortan.scr  \t /S ", u"/S "},
                 {L"\"unclosed /s", u""}, {L"", u""}})
    EXPECT_EQ(Arguments_Of(c.line), c.arguments);
}

}  // namespace
}  // namespace vortan::testing
