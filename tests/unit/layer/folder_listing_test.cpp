// The services that read a folder once where the directory search would read it once per
// pattern or per name: each must answer what the search and the attribute query answer.
#include <gtest/gtest.h>
#include <filesystem>
#include <map>
#include <vector>
#include "platform/errors.h"
#include "platform/files.h"
#include "support/error_of.h"
#include "support/temp_folder.h"

namespace vortan::testing {
namespace {

using namespace platform;

const Text Separator(1, Path_Separator);

std::vector<Text> Search(const Text& pattern, int filter) {
  std::vector<Text> names;
  Dir_Search search;
  for (Text name = search.First(pattern, filter); !name.empty(); name = search.Next()) names.push_back(name);
  return names;
}

// A folder of pictures and of what is passed over: other kinds, hidden and read-only files,
// a folder named like a picture, names differing only in case.
void Fill(const Temp_Folder& folder) {
  for (const char* name : {"a.jpg", "B.JPG", "c.gif", "d.GIF", "notes.txt", "ab.jpg", "写真.jpg", ".hidden.jpg"})
    folder.Write(name);
  folder.Write("locked.gif", "x", 0444);
  folder.Folder("dir.jpg");
}

struct Expected_Entry {
  Text name;
  int pattern;
  int16_t attributes;
  bool operator==(const Listed_Entry& listed) const {
    return name == listed.name && pattern == listed.pattern && attributes == listed.attributes && !listed.gone;
  }
};

TEST(FolderListing, IsWhatASearchPerPatternAndAnAttributeQueryPerNameAnswer) {
  Temp_Folder folder;
  Fill(folder);
  const Text prefix = folder.Text() + Separator;
  const std::vector<Text> patterns = {prefix + u"*.jpg", prefix + u"*.GIF", prefix + u"a*"};
  for (int filter : {Attr_Normal, Attr_Archive, Attr_Hidden, Attr_Directory}) {
    // The folder's order is the search's; each name goes with the first pattern it matches.
    std::map<Text, int> first_pattern;
    for (int i = int(patterns.size()) - 1; i >= 0; --i)
      for (const Text& name : Search(patterns[size_t(i)], filter)) first_pattern[name] = i;
    std::vector<Expected_Entry> expected;
    for (const Text& name : Search(prefix + u"*", filter))
      if (first_pattern.count(name)) expected.push_back({name, first_pattern[name], GetAttr(prefix + name)});
    std::vector<Listed_Entry> listed = List_Folder(patterns, filter);
    ASSERT_EQ(listed.size(), expected.size()) << filter;
    for (size_t i = 0; i < listed.size(); ++i) EXPECT_TRUE(expected[i] == listed[i]) << filter << " " << i;
  }
  EXPECT_TRUE(List_Folder({folder.Text_Of("missing") + Separator + u"*.jpg"}, 0).empty());
  EXPECT_TRUE(List_Folder({}, 0).empty());
  const Text unnamable = folder.Text() + Text(1, u'\0') + Separator + u"*.jpg";
  EXPECT_EQ(Error_Of([&] { Dir_Search().First(unnamable, 0); }), Err_Bad_File_Name);
  EXPECT_EQ(Error_Of([&] { List_Folder({unnamable}, 0); }), Err_Bad_File_Name);
}

TEST(FolderListing, FirstNamesAreWhatTheSearchFindsFirst) {
  Temp_Folder folder, other;
  Fill(folder);
  other.Write("a.jpg");
  const Text prefix = folder.Text() + Separator;
  std::vector<Text> paths;
  for (const char16_t* name : {u"a.jpg", u"A.JPG", u"b.jpg", u"gone.jpg", u".hidden.jpg", u"dir.jpg", u"?.gif",
                               u"*.*", u"写真.jpg", u"locked.gif", u""})
    paths.push_back(prefix + name);
  paths.push_back(other.Text_Of("a.jpg"));
  paths.push_back(other.Text_Of("c.gif"));
  std::vector<Text> expected;
  for (const Text& path : paths) expected.push_back(Dir_Search().First(path, Attr_Normal));
  EXPECT_EQ(First_Names(paths, Attr_Normal), expected);
  EXPECT_TRUE(First_Names({}, Attr_Normal).empty());
}

}  // namespace
}  // namespace vortan::testing
