// The catalogue of Vortan_B: three listing passes over the enabled kinds (no attribute,
// archive, read-only) taken from one listing of the folder, the entries sorted by ordinal
// text order, the names that listing read, and the showing order.
#include "catalogue.h"
#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>
#include "platform/case_fold.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/random.h"
#include "startup/vortan_b.h"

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
// list is sized once, and not at all when nothing is added. Answers how many were added.
size_t Append_To_List(const Text& prefix, const std::vector<const Listed_Entry*>& taken) {
  int count = int(std::min(taken.size(), size_t(Most_Files - Vortan_B.File_Count)));
  if (count == 0) return 0;
  int first = Vortan_B.File_Count + 1;
  Vortan_B.File_List.ReDim_Preserve(Vortan_B.File_Count + count);
  for (int i = 0; i < count; ++i) Vortan_B.File_List(first + i) = prefix + taken[size_t(i)]->name;
  Vortan_B.File_Count = int16_t(Vortan_B.File_Count + count);
  return size_t(count);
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

// UTF-16 code units one by one, a prefix first: the order of std::u16string. The folder all
// entries share takes no part; the first code units after it, packed in a number, decide
// most comparisons without a look at the texts. Answers where each text goes: the index of
// the text that comes first, then of the second...
std::vector<size_t> Sorted_Order(const Text* first, size_t count) {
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
  std::vector<size_t> order(count);
  for (size_t i = 0; i < count; ++i) order[i] = keys[i].index;
  return order;
}

template <class T>
void Put_In_Order(T* first, const std::vector<size_t>& order) {
  std::vector<T> sorted(order.size());
  for (size_t i = 0; i < order.size(); ++i) sorted[i] = std::move(first[order[i]]);
  std::move(sorted.begin(), sorted.end(), first);
}

// The listing the last Make_FileList made, kept so that the dialog's list takes its names
// from it instead of reading the folder again.
struct Kept_Listing {
  std::vector<Listed_Entry> listing;
  std::vector<const Listed_Entry*> taken;  // in the order they went into File_List
  std::vector<size_t> sorted_at;           // where each of them went in File_List's order
  Text prefix;
};
Kept_Listing kept;

uint64_t Folded_Hash(Text_View name) {
  uint64_t hash = 14695981039346656037ull;
  for (char16_t c : name) {
    char16_t folded = c >= 0x80 ? Fold_Case(c) : c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c;
    hash = (hash ^ folded) * 1099511628211ull;
  }
  return hash;
}

// A search compares names without regard to case where the system does (Windows): of two
// entries so alike, it finds the first for both. Answers the hashes of the names that more
// than one entry has so, or that merely hash alike: those names are left to the search.
std::unordered_set<uint64_t> Twins(const std::vector<Listed_Entry>& listing) {
  std::vector<uint64_t> hashes;
  hashes.reserve(listing.size());
  for (const Listed_Entry& entry : listing) hashes.push_back(Folded_Hash(entry.name));
  std::sort(hashes.begin(), hashes.end());
  std::unordered_set<uint64_t> twins;
  for (size_t i = 1; i < hashes.size(); ++i)
    if (hashes[i] == hashes[i - 1]) twins.insert(hashes[i]);
  return twins;
}

// File_List(j), or null where j is outside it.
const Text* Path_At(long j) {
  const Text* path = nullptr;
  Resume_Next([&] { path = &Vortan_B.File_List(j); });
  return path;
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
  kept = Kept_Listing();
  if (folder.empty()) return;
  std::vector<Text> patterns;  // the enabled kinds', in their order
  for (int k = 0; k <= 3; ++k)
    if (Vortan_B.Pic_Kind[k] == 1) patterns.push_back(folder + Path_Separator + Kind_Patterns[k]);
  // One listing serves every pass: the three filters list the same names.
  Leave_On_Error([&] { kept.listing = List_Folder(patterns, Attr_Normal); });
  std::vector<const Listed_Entry*>& taken = kept.taken;
  for (int16_t attr : Pass_Attributes) {
    Vortan_B.File_Attr = attr;
    for (size_t kind = 0; kind < patterns.size(); ++kind) Take_Pass(kept.listing, int(kind), Vortan_B.File_Attr, taken);
  }
  kept.prefix = Dir_Part(folder + Path_Separator + u"*") + Path_Separator;
  taken.resize(Append_To_List(kept.prefix, taken));
  kept.sorted_at.resize(taken.size());
  for (size_t i = 0; i < taken.size(); ++i) kept.sorted_at[i] = i;
  if (Vortan_B.File_Count <= 1) return;
  std::vector<size_t> order = Sorted_Order(Vortan_B.File_List.Begin_At(1), size_t(Vortan_B.File_Count));
  Put_In_Order(Vortan_B.File_List.Begin_At(1), order);
  for (size_t k = 0; k < order.size(); ++k) kept.sorted_at[order[k]] = k;
}

std::vector<const Text*> Listed_Names() {
  std::vector<const Text*> names(size_t(std::max<int>(Vortan_B.File_Count, 0)), nullptr);
  std::unordered_set<uint64_t> twins = Twins(kept.listing);
  // In the order the entries were taken, which is the order their texts lie in memory: a
  // big list is then read at the pace of the memory rather than of its cache misses.
  for (size_t i = 0; i < kept.taken.size(); ++i) {
    size_t at = kept.sorted_at[i];
    const Text* path = at < names.size() ? Path_At(long(at) + 1) : nullptr;
    const Text& name = kept.taken[i]->name;
    // The path the list was given; a search takes a name with wildcards for a pattern.
    bool as_made = path && path->size() == kept.prefix.size() + name.size() && path->starts_with(kept.prefix) &&
                   path->ends_with(name) && name.find_first_of(u"*?") == Text::npos;
    if (as_made && (twins.empty() || !twins.count(Folded_Hash(name)))) names[at] = &name;
  }
  return names;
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

void Sort_FileList() {
  if (Vortan_B.File_Count <= 1) return;
  Text* first = Vortan_B.File_List.Begin_At(1);
  Put_In_Order(first, Sorted_Order(first, size_t(Vortan_B.File_Count)));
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
