// The catalogue of Vortan_B: three listing passes over the enabled kinds (no attribute,
// archive, read-only), the entries sorted by ordinal text order, and the showing order.
#include "catalogue.h"
#include <algorithm>
#include <vector>
#include "../platform/errors.h"
#include "../platform/files.h"
#include "../platform/numbers.h"
#include "../platform/random.h"
#include "../startup/vortan_b.h"

namespace vortan {

using namespace platform;

namespace {

const char16_t* const Kind_Patterns[4] = {u"*.bmp", u"*.gif", u"*.jpg", u"*.wmf"};
const int16_t Pass_Attributes[3] = {Attr_Normal, Attr_Archive, Attr_Read_Only};

// The indices not yet placed, counted in a Fenwick tree so that finding the r-th of them
// takes log n steps instead of a walk over all of them.
class Unplaced_Indices {
 public:
  explicit Unplaced_Indices(int count) : tree_(size_t(count) + 1, 0), count_(count) {
    for (int i = 1; i <= count; ++i) {
      tree_[size_t(i)] += 1;
      int parent = i + (i & -i);
      if (parent <= count) tree_[size_t(parent)] += tree_[size_t(i)];
    }
  }
  // The r-th index (1-based) among those not yet placed, which is then placed.
  int Take(int r) {
    int index = 0;
    for (int step = Highest_Bit(count_); step > 0; step >>= 1) {
      int next = index + step;
      if (next <= count_ && tree_[size_t(next)] < r) {
        index = next;
        r -= tree_[size_t(next)];
      }
    }
    int taken = index + 1;
    for (int i = taken; i <= count_; i += i & -i) tree_[size_t(i)] -= 1;
    return taken;
  }

 private:
  static int Highest_Bit(int n) {
    int bit = 1;
    while (bit * 2 <= n) bit *= 2;
    return n > 0 ? bit : 0;
  }
  std::vector<int> tree_;
  int count_;
};

}  // namespace

namespace {

bool Folder_Has_Entries(Text path) {
  bool found = false;
  Resume_Next([&] {
    if (path.empty() || path.back() != Path_Separator) path += Path_Separator;
    Dir_Search search;
    found = !search.First(path + u"*.*", Attr_Directory).empty();
  });
  return found;
}

}  // namespace

int16_t Folder_Check(const Text& folder) {
  // Blanks typed after a folder's name do not matter; but where the file system keeps
  // blanks at the end of a name, a folder really named so is found as it is written.
  Text trimmed = Trim_Right_Blanks(folder);
  bool found = Folder_Has_Entries(trimmed) || (trimmed != folder && Folder_Has_Entries(folder));
  return found ? True : False;
}

int16_t File_Check(const Text& path) {
  Text name = path;
  if (!name.empty() && name.back() == Path_Separator) name.pop_back();
  Input_File file_1;
  bool opened = Leave_On_Error([&] {
    file_1.Open(name);
    file_1.Close();
  });
  return opened ? True : False;
}

void Make_FileList(const Text& folder) {
  Vortan_B.File_Count = 0;
  if (folder.empty()) return;
  for (int16_t attr : Pass_Attributes) {
    Vortan_B.File_Attr = attr;
    for (int k = 0; k <= 3; ++k)
      if (Vortan_B.Pic_Kind[k] == 1) Collect_Files(folder + Path_Separator + Kind_Patterns[k], Vortan_B.File_Attr);
  }
  if (Vortan_B.File_Count > 1) Sort_FileList();
}

void Collect_Files(const Text& pattern, int16_t attr) {
  Leave_On_Error([&] {
    Text prefix = Dir_Part(pattern) + Path_Separator;
    Dir_Search search;
    Text name = search.First(pattern, attr);
    while (!name.empty()) {
      if (GetAttr(prefix + name) == attr) {
        Vortan_B.File_Count = Add_16(Vortan_B.File_Count, 1);
        Vortan_B.File_List.ReDim_Preserve(Vortan_B.File_Count);
        Vortan_B.File_List(Vortan_B.File_Count) = prefix + name;
      }
      name = search.Next();
    }
  });
}

Text Dir_Part(const Text& pattern) {
  size_t length = 0;
  for (size_t i = 0; i < pattern.size(); ++i)
    if (Ends_Folder_Part(pattern[i])) length = i + 1;
  Text part = pattern.substr(0, length);
  if (!part.empty() && part.back() == Path_Separator) part.pop_back();
  return part;
}

// UTF-16 code units one by one, a prefix first: the order of std::u16string.
void Sort_FileList() {
  if (Vortan_B.File_Count <= 1) return;
  Text* first = Vortan_B.File_List.Begin_At(1);
  Text* last = Vortan_B.File_List.Begin_At(Vortan_B.File_Count) + 1;
  std::sort(first, last);
}

void Make_Order() {
  int count = Vortan_B.File_Count;
  if (Vortan_B.Pic_Change == 0) {
    for (int i = 1; i <= count; ++i) Resume_Next([&] { Vortan_B.Play_Order(i) = int16_t(i); });
    return;
  }
  // Each index is drawn uniformly among those left; the generator is seeded before each draw.
  Unplaced_Indices unplaced(count);
  int position = 0;
  for (int remaining = count; remaining > 0; --remaining) {
    Randomize();
    int r = int(Floor(double(Rnd()) * remaining)) + 1;
    int j = unplaced.Take(r);
    ++position;
    Resume_Next([&] { Vortan_B.Play_Order(position) = int16_t(j); });
  }
}

}  // namespace vortan
