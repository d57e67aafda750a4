// The catalogue of Vortan_B: three listing passes over the enabled kinds (no attribute,
// archive, read-only) taken from one listing of the folder, the entries sorted by ordinal
// text order, and the showing order.
#include "catalogue.h"
#include <algorithm>
#include <cstdint>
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
constexpr int Most_Files = 32767;  // the 16-bit count's limit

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

// One listing pass over the entries of one pattern: those whose whole attribute value is
// the pass's, in the folder's order. An entry gone before its attributes were read ends the
// pass, as the failing attribute query did.
void Take_Pass(const std::vector<Listed_Entry>& listing, int pattern, int16_t attr,
               std::vector<const Listed_Entry*>& taken) {
  for (const Listed_Entry& entry : listing) {
    if (entry.pattern != pattern) continue;
    if (entry.gone) return;
    if (entry.attributes == attr) taken.push_back(&entry);
  }
}

// The entries taken after those of the list, as many as its 16-bit count can hold; the
// list is sized once, and not at all when nothing is added.
void Append_To_List(const Text& prefix, const std::vector<const Listed_Entry*>& taken) {
  int count = int(std::min(taken.size(), size_t(Most_Files - Vortan_B.File_Count)));
  if (count == 0) return;
  int first = Vortan_B.File_Count + 1;
  Vortan_B.File_List.ReDim_Preserve(Vortan_B.File_Count + count);
  for (int i = 0; i < count; ++i) Vortan_B.File_List(first + i) = prefix + taken[size_t(i)]->name;
  Vortan_B.File_Count = int16_t(Vortan_B.File_Count + count);
}

size_t Shared_Prefix_Length(const Text* texts, size_t count) {
  size_t length = texts[0].size();
  for (size_t i = 1; i < count; ++i) {
    auto differ = std::mismatch(texts[0].begin(), texts[0].begin() + long(length), texts[i].begin(), texts[i].end());
    length = size_t(differ.first - texts[0].begin());
  }
  return length;
}

// Eight code units from `from` on in two numbers, the first highest, a missing one as 0:
// where the numbers differ, so do the texts, in the same order; equal numbers leave it to
// the texts.
constexpr size_t Leading_Length = 8;
struct Sort_Key {
  uint64_t leading[2];
  size_t index;
};

Sort_Key Key_Of(const Text& text, size_t from, size_t index) {
  Sort_Key key{{0, 0}, index};
  for (size_t i = 0; i < Leading_Length; ++i) {
    size_t at = from + i;
    key.leading[i / 4] = key.leading[i / 4] << 16 | (at < text.size() ? text[at] : 0);
  }
  return key;
}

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
  std::vector<Text> patterns;  // the enabled kinds', in their order
  for (int k = 0; k <= 3; ++k)
    if (Vortan_B.Pic_Kind[k] == 1) patterns.push_back(folder + Path_Separator + Kind_Patterns[k]);
  // One listing serves every pass: the three filters list the same names.
  std::vector<Listed_Entry> listing;
  Leave_On_Error([&] { listing = List_Folder(patterns, Attr_Normal); });
  std::vector<const Listed_Entry*> taken;
  for (int16_t attr : Pass_Attributes) {
    Vortan_B.File_Attr = attr;
    for (size_t kind = 0; kind < patterns.size(); ++kind) Take_Pass(listing, int(kind), Vortan_B.File_Attr, taken);
  }
  Append_To_List(Dir_Part(folder + Path_Separator + u"*") + Path_Separator, taken);
  if (Vortan_B.File_Count > 1) Sort_FileList();
}

void Collect_Files(const Text& pattern, int16_t attr) {
  std::vector<Listed_Entry> listing;
  if (!Leave_On_Error([&] { listing = List_Folder({pattern}, attr); })) return;
  std::vector<const Listed_Entry*> taken;
  Take_Pass(listing, 0, attr, taken);
  Append_To_List(Dir_Part(pattern) + Path_Separator, taken);
}

Text Dir_Part(const Text& pattern) {
  size_t length = 0;
  for (size_t i = 0; i < pattern.size(); ++i)
    if (Ends_Folder_Part(pattern[i])) length = i + 1;
  Text part = pattern.substr(0, length);
  if (!part.empty() && part.back() == Path_Separator) part.pop_back();
  return part;
}

// UTF-16 code units one by one, a prefix first: the order of std::u16string. The folder all
// entries share takes no part; the first code units after it, packed in a number, decide
// most comparisons without a look at the texts.
void Sort_FileList() {
  if (Vortan_B.File_Count <= 1) return;
  Text* first = Vortan_B.File_List.Begin_At(1);
  size_t count = size_t(Vortan_B.File_Count);
  size_t shared = Shared_Prefix_Length(first, count);
  std::vector<Sort_Key> keys(count);
  for (size_t i = 0; i < count; ++i) keys[i] = Key_Of(first[i], shared, i);
  auto rest = [&](size_t i) { return Text_View(first[i]).substr(std::min(first[i].size(), shared + Leading_Length)); };
  std::sort(keys.begin(), keys.end(), [&](const Sort_Key& a, const Sort_Key& b) {
    if (a.leading[0] != b.leading[0]) return a.leading[0] < b.leading[0];
    if (a.leading[1] != b.leading[1]) return a.leading[1] < b.leading[1];
    if (rest(a.index) != rest(b.index)) return rest(a.index) < rest(b.index);
    return first[a.index] < first[b.index];
  });
  std::vector<Text> sorted(count);
  for (size_t i = 0; i < count; ++i) sorted[i] = std::move(first[keys[i].index]);
  std::move(sorted.begin(), sorted.end(), first);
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
