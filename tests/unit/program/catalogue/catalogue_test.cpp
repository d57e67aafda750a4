// The picture catalogue on real folders: the three passes by attribute, the enabled kinds,
// the ordinal order, the same list as a search per pass and kind gives, the folder and file
// tests, and the showing orders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <functional>
#include <map>
#include <set>
#include <vector>
#include "catalogue/catalogue.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "support/temp_folder.h"
#include "support/fake_program.h"
#include "support/twelve_listings.h"

namespace vortan::testing {
namespace {

using platform::Text;

class Catalogue : public Fake_Program {
 protected:
  void SetUp() override {
    Fake_Program::SetUp();
    for (auto& kind : Vortan_B.Pic_Kind) kind = 1;
  }
  std::vector<Text> Listed() const {
    std::vector<Text> out;
    for (int i = 1; i <= Vortan_B.File_Count; ++i) out.push_back(Vortan_B.File_List(i));
    return out;
  }
  std::vector<Text> Paths(std::initializer_list<const char*> names) const {
    std::vector<Text> out;
    for (const char* name : names) out.push_back(folder.Text_Of(name));
    return out;
  }
  Temp_Folder folder;
};

// A.bmp and b.jpg archive, c.gif read-only and archive, d.wmf hidden: once as the system keeps
// the attributes (on POSIX Samba's, the mode saying otherwise to show which one counts; on
// Windows the file's own), once from mode and name.
class AttributeFixture : public Catalogue, public ::testing::WithParamInterface<bool> {};

TEST_P(AttributeFixture, OnlyFilesWithExactlyThePassAttributeAreListed) {
  bool samba = GetParam();
  if (samba) {
    for (auto [name, blob] : {std::pair{"A.bmp", "0x20"}, {"b.jpg", "0x20"}, {"c.gif", "0x21"}, {"d.wmf", "0x22"}}) {
      folder.Write(name);
      if (!folder.Set_Dos_Attrib(name, blob)) GTEST_SKIP() << "no user extended attributes here";
      if (Dos_Attributes_Apart_From_Mode) chmod(folder.Path_Of(name).c_str(), 0444);
    }
  } else {
    folder.Write("A.bmp");
    folder.Write("b.jpg");
    folder.Write("c.gif", "x", 0444);
    folder.Write(".d.wmf");
  }
  Make_FileList(folder.Text());
  EXPECT_EQ(Listed(), Paths({"A.bmp", "b.jpg"}));
  Vortan_B.Pic_Kind[0] = 0;
  Make_FileList(folder.Text());
  EXPECT_EQ(Listed(), Paths({"b.jpg"}));
}
INSTANTIATE_TEST_SUITE_P(Catalogue, AttributeFixture, ::testing::Values(true, false),
                         [](const auto& info) {
                           if (!info.param) return "ModeAndName";
                           return Dos_Attributes_Apart_From_Mode ? "SambaAttributes" : "FileAttributes";
                         });

// Each file has its attributes where the file system can hold them, and is left out where it
// cannot (Wine's gives every file the archive attribute).
TEST_F(Catalogue, PassesTakeNoAttributeArchiveAndReadOnlyThenSortOrdinally) {
  struct File { const char* name; const char* dos; };
  std::set<std::string> held;
  for (File f : {File{"none.bmp", "0x0"}, {"normal.gif", "0x80"}, {"arch.jpg", "0x20"}, {"ro.wmf", "0x1"},
                 {"both.bmp", "0x21"}, {"system.bmp", "0x24"}, {"hidden.jpg", "0x2"}})
    if (folder.Write_With_Dos_Attrib(f.name, f.dos)) held.insert(f.name);
  if (held.empty()) GTEST_SKIP() << "no DOS attributes can be set here";
  std::vector<Text> expected;
  for (const char* name : {"arch.jpg", "none.bmp", "normal.gif", "ro.wmf"})
    if (held.count(name)) expected.push_back(folder.Text_Of(name));
  Make_FileList(folder.Text());
  EXPECT_EQ(Listed(), expected);
}

TEST_F(Catalogue, OrdinalUtf16OrderAndWhatIsNeverListed) {
  // U+1F600 is two code units from D83D, before U+FF21: UTF-8 byte order would swap them.
  for (const char* name : {"B.bmp", "a.bmp", "1.bmp", "_.bmp", "Z.BMP", "IMG_0001.JPG", "Ａ.gif",
                           "\xF0\x9F\x98\x80.gif", "写真.wmf", "notes.txt", "a.bmp.bak"})
    folder.Write(name);
  bool fifo = Make_Fifo(folder.Path_Of("x.jpg"));  // where the file system has named pipes
  folder.Folder("dir.jpg");
  Make_FileList(folder.Text());
  EXPECT_EQ(Listed(), Paths({"1.bmp", "B.bmp", "IMG_0001.JPG", "Z.BMP", "_.bmp", "a.bmp", "写真.wmf",
                             "\xF0\x9F\x98\x80.gif", "Ａ.gif"}));
  if (fifo) {
    EXPECT_EQ(File_Check(folder.Text_Of("x.jpg")), False);
  }

  // Kinds are on only at exactly 1.
  Vortan_B.Pic_Kind[0] = -1;
  Vortan_B.Pic_Kind[1] = 2;
  Vortan_B.Pic_Kind[3] = 0;
  Make_FileList(folder.Text());
  EXPECT_EQ(Listed(), Paths({"IMG_0001.JPG"}));
}

TEST_F(Catalogue, EmptyFolderTextOrNoMatchGivesNothing) {
  folder.Write("notes.txt");
  Vortan_B.File_Count = 3;
  Make_FileList(u"");
  EXPECT_EQ(Vortan_B.File_Count, 0);
  Vortan_B.File_Count = 3;
  Make_FileList(folder.Text());
  EXPECT_EQ(Vortan_B.File_Count, 0);
  Make_FileList(folder.Text_Of("missing"));
  EXPECT_EQ(Vortan_B.File_Count, 0);
}

TEST_F(Catalogue, PassReachingTheCountLimitStopsKeepingItsEntries) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) folder.Write(name);
  Vortan_B.File_Count = 32766;
  const Text separator(1, platform::Path_Separator);
  EXPECT_NO_THROW(Collect_Files(folder.Text() + separator + u"*.jpg", platform::Attr_Archive));
  EXPECT_EQ(Vortan_B.File_Count, 32767);
  EXPECT_EQ(Vortan_B.File_List.Upper_Bound(), 32767);
  EXPECT_EQ(Vortan_B.File_List(32767).substr(0, folder.Text().size() + 1), folder.Text() + separator);
}

// Folder layouts on which the one listing must give what a search per pass and kind and an
// attribute query per name gave, entry for entry and in the same order.
TEST_F(Catalogue, OneListingGivesWhatTwelveListingsGave) {
  using Kinds = int16_t[4];
  struct Layout {
    const char* what;
    std::function<void(const Temp_Folder&)> make;
    Kinds kinds;
  };
  auto files = [](std::vector<const char*> names) {
    return [names](const Temp_Folder& folder) {
      for (const char* name : names) folder.Write(name);
    };
  };
  auto attributed = [](std::vector<std::pair<const char*, const char*>> files) {
    return [files](const Temp_Folder& folder) {
      for (auto [name, blob] : files) {
        folder.Write(name);
        folder.Set_Dos_Attrib(name, blob);  // where they cannot be kept, mode and name decide
      }
    };
  };
  const std::vector<Layout> layouts = {
      {"no files", files({}), {1, 1, 1, 1}},
      {"other kinds only", files({"notes.txt", "a.jpeg", "b.jpg.bak", "c.bmpx"}), {1, 1, 1, 1}},
      {"case of the extension", files({"a.BMP", "b.Gif", "c.jPg", "d.WMF", "e.jpg", "F.JPG"}), {1, 1, 1, 1}},
      {"kinds on only at exactly 1", files({"a.bmp", "b.gif", "c.jpg", "d.wmf"}), {-1, 2, 1, 0}},
      {"no kind on", files({"a.bmp", "b.gif"}), {0, 0, 0, 0}},
      {"passes by attribute",
       attributed({{"none.bmp", "0x0"}, {"normal.gif", "0x80"}, {"arch.jpg", "0x20"}, {"ro.wmf", "0x1"},
                   {"both.bmp", "0x21"}, {"system.bmp", "0x24"}, {"hidden.jpg", "0x2"}, {"ro2.jpg", "0x1"},
                   {"none2.jpg", "0x0"}}),
       {1, 1, 1, 1}},
      {"read-only by mode, hidden by name",
       [](const Temp_Folder& folder) {
         folder.Write("A.bmp");
         folder.Write("c.gif", "x", 0444);
         folder.Write(".d.wmf");
         folder.Write(".bmp");
       },
       {1, 1, 1, 1}},
      {"folders, pipes and links named like pictures",
       [](const Temp_Folder& folder) {
         folder.Write("real.jpg");
         folder.Folder("dir.jpg");
         Make_Fifo(folder.Path_Of("pipe.gif"));
         std::error_code ignored;
         std::filesystem::create_symlink("real.jpg", Temp_Folder::Native(folder.Path_Of("link.jpg")), ignored);
         std::filesystem::create_symlink("nowhere", Temp_Folder::Native(folder.Path_Of("dead.bmp")), ignored);
       },
       {1, 1, 1, 1}},
      {"names in any script", files({"写真.jpg", "Ａ.gif", "\xF0\x9F\x98\x80.bmp", "_.wmf", "1.bmp", "B.bmp", "a.bmp"}),
       {1, 1, 1, 1}},
  };
  for (const Layout& layout : layouts) {
    Temp_Folder here;
    layout.make(here);
    std::copy(std::begin(layout.kinds), std::end(layout.kinds), std::begin(Vortan_B.Pic_Kind));
    Make_FileList(here.Text());
    std::vector<Text> expected = Twelve_Listings(here.Text(), layout.kinds);
    EXPECT_EQ(Listed(), expected) << layout.what;
    EXPECT_EQ(Vortan_B.File_Attr, platform::Attr_Read_Only) << layout.what;
  }
}

// Entries whose attributes cannot be read (a folder that may be listed but not looked
// into, where the system has such folders) end their passes, as the failing attribute
// query did: none of them is taken.
TEST_F(Catalogue, EntriesWhoseAttributesCannotBeReadAreNotTaken) {
  for (const char* name : {"a.jpg", "b.bmp", "c.gif"}) folder.Write(name);
  chmod(folder.Path().c_str(), 0444);
  int listed = Run_Unprivileged([&] {
    bool looked_into = true;
    try {
      platform::GetAttr(folder.Text_Of("a.jpg"));
    } catch (const platform::Run_Time_Error&) {
      looked_into = false;
    }
    Make_FileList(folder.Text());
    bool as_before = Listed() == Twelve_Listings(folder.Text(), Vortan_B.Pic_Kind);
    return as_before && (looked_into || Vortan_B.File_Count == 0) ? 1 : 2;
  });
  chmod(folder.Path().c_str(), 0755);
  EXPECT_EQ(listed, 1);
}

// A rebuild after the folder changed lists the folder as it is now, nothing of before.
TEST_F(Catalogue, RebuildAfterTheFolderChangedListsItAsItIsNow) {
  for (const char* name : {"a.jpg", "b.jpg", "c.gif", "d.bmp"}) folder.Write(name);
  Make_FileList(folder.Text());
  ASSERT_EQ(Vortan_B.File_Count, 4);
  std::filesystem::remove(Temp_Folder::Native(folder.Path_Of("b.jpg")));
  folder.Write("e.wmf");
  chmod(folder.Path_Of("c.gif").c_str(), 0444);
  Make_FileList(folder.Text());
  EXPECT_EQ(Listed(), Twelve_Listings(folder.Text(), Vortan_B.Pic_Kind));
  EXPECT_EQ(Listed(), Paths({"a.jpg", "d.bmp", "e.wmf"}));
}

// The count's limit keeps what the passes reach first: a folder of more pictures than a list
// holds keeps its file of no attribute, found in the first pass, and drops archive ones.
// Linux only: Wine's file system holds no file without attributes, and makes each new file
// look through the whole folder, so that writing this one takes minutes there.
#ifndef _WIN32
TEST_F(Catalogue, FullFolderKeepsWhatTheFirstPassesFind) {
  folder.Write("z.gif");
  if (!folder.Set_Dos_Attrib("z.gif", "0x0")) GTEST_SKIP() << "no user extended attributes here";
  constexpr int Archive_Files = 32768;
  for (int i = 0; i < Archive_Files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%05d.jpg", i);
    folder.Write(name);
  }
  Make_FileList(folder.Text());
  EXPECT_EQ(Vortan_B.File_Count, 32767);
  EXPECT_EQ(Vortan_B.File_List.Upper_Bound(), 32767);
  EXPECT_EQ(Vortan_B.File_List(32767), folder.Text_Of("z.gif"));
  EXPECT_EQ(Listed(), Twelve_Listings(folder.Text(), Vortan_B.Pic_Kind));
}
#endif

TEST_F(Catalogue, DirPartIsTheFolderOfAPattern) {
  struct Case { const char16_t* pattern; const char16_t* folder; };
  const std::vector<Case> posix = {{u"/home/u/Pictures/*.bmp", u"/home/u/Pictures"}, {u"//*.bmp", u"/"},
                                   {u"/*.bmp", u""}, {u"pics/*.gif", u"pics"}, {u"*.jpg", u""},
                                   {u"/a/b/", u"/a/b"}, {u"D:*.gif", u""}};
  // A drive's colon ends a folder part too.
  const std::vector<Case> windows = {{u"C:\\Users\\u\\Pictures\\*.bmp", u"C:\\Users\\u\\Pictures"},
                                     {u"\\\\*.bmp", u"\\"}, {u"\\*.bmp", u""}, {u"pics\\*.gif", u"pics"},
                                     {u"*.jpg", u""}, {u"\\a\\b\\", u"\\a\\b"}, {u"D:*.gif", u"D:"}};
  for (Case c : platform::Path_Separator == u'/' ? posix : windows)
    EXPECT_EQ(Dir_Part(c.pattern), c.folder) << platform::To_Utf8(c.pattern);
}

TEST_F(Catalogue, FolderAndFileTests) {
  folder.Folder("Pictures2");
  folder.Folder("Holiday ");  // a name that really ends in a blank
  folder.Write("song.mp3");
  struct Case { Text path; int16_t folder_check, file_check; };
  const Text separator(1, platform::Path_Separator);
  std::vector<Case> cases = {{folder.Text_Of("Pictures2"), True, False}, {folder.Text_Of("Pictures2") + u"   ", True, False},
                             {folder.Text_Of("Pictures2") + separator, True, False}, {folder.Text_Of("Pictures"), False, False},
                             {folder.Text_Of("song.mp3"), False, True}, {folder.Text_Of("song.mp3") + separator, False, True},
                             {folder.Text_Of("missing.mp3"), False, False}, {separator, True, False}};
  // Where the file system keeps a name's last blank (Windows drops it when the folder is made).
  if (!std::filesystem::exists(Temp_Folder::Native(folder.Path_Of("Holiday"))))
    cases.insert(cases.end(), {{folder.Text_Of("Holiday "), True, False}, {folder.Text_Of("Holiday"), False, False}});
  for (const Case& c : cases) {
    EXPECT_EQ(Folder_Check(c.path), c.folder_check) << platform::To_Utf8(c.path);
    EXPECT_EQ(File_Check(c.path), c.file_check) << platform::To_Utf8(c.path);
  }
}

TEST_F(Catalogue, SequentialOrderAndOneFile) {
  Vortan_B.File_Count = 5;
  Vortan_B.Play_Order.ReDim(5);
  Make_Order();
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Vortan_B.Play_Order(i), i);
  Vortan_B.Pic_Change = 1;
  Vortan_B.File_Count = 1;
  Vortan_B.Play_Order.ReDim(1);
  Make_Order();
  EXPECT_EQ(Vortan_B.Play_Order(1), 1);
}

TEST_F(Catalogue, RandomOrderIsUniformWhileTheClockStandsStill) {
  constexpr int files = 4, runs = 24000;
  Vortan_B.Pic_Change = -1;
  Vortan_B.File_Count = files;
  Vortan_B.Play_Order.ReDim(files);
  int at[files + 1][files + 1] = {};
  std::map<std::vector<int>, int> permutations;
  for (int run = 0; run < runs; ++run) {
    Make_Order();
    std::vector<int> order;
    for (int k = 1; k <= files; ++k) order.push_back(Vortan_B.Play_Order(k));
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3, 4}));
    for (int k = 1; k <= files; ++k) ++at[k][order[size_t(k - 1)]];
    ++permutations[order];
  }
  // Expected 6000 per cell (sd ~67) and 1000 per permutation (sd ~31).
  for (int k = 1; k <= files; ++k)
    for (int j = 1; j <= files; ++j) EXPECT_NEAR(at[k][j], runs / files, 350) << k << "," << j;
  EXPECT_EQ(permutations.size(), 24u);
  for (auto& [order, count] : permutations) EXPECT_NEAR(count, runs / 24, 200);
}

TEST_F(Catalogue, OrderIntoTooSmallArrayOrEmptyCatalogueReturns) {
  Vortan_B.Pic_Change = 1;
  Vortan_B.File_Count = 5;
  Vortan_B.Play_Order.ReDim(2);
  EXPECT_NO_THROW(Make_Order());
  EXPECT_GE(Vortan_B.Play_Order(1), 1);
  Vortan_B.File_Count = 0;
  EXPECT_NO_THROW(Make_Order());
  Vortan_B.Pic_Change = 0;
  Vortan_B.File_Count = 5;
  EXPECT_NO_THROW(Make_Order());
  EXPECT_EQ(Vortan_B.Play_Order(2), 2);
}

}  // namespace
}  // namespace vortan::testing
