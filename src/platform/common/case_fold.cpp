// The case table of names: the letter pairs the Windows names of this program can hold.
#include "platform/case_fold.h"

namespace platform {

// Works on single UTF-16 units, so half of a surrogate pair comes back as it is, like every other
// character without a branch here.
char16_t Fold_Case(char16_t c) {
  if (c < 0x80) return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 0x20);  // à..þ, not ÷
  // The capital of ÿ lies outside Latin-1; subtracting 0x20 would give 0xDF, which is ß.
  if (c == 0xFF) return 0x178;                                       // ÿ
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return char16_t(c - 0x20);  // α..ω
  // Both small sigmas fold to the one capital Σ, so they compare equal; 0x20 less would be 0x3A2,
  // which is no letter.
  if (c == 0x3C2) return 0x3A3;                                      // final sigma
  if (c >= 0x430 && c <= 0x44F) return char16_t(c - 0x20);           // а..я
  // This row lies 0x50 above its capitals, not 0x20: ѐ (0x450) folds to 0x400.
  if (c >= 0x450 && c <= 0x45F) return char16_t(c - 0x50);           // ѐ..џ
  if (c >= 0x2170 && c <= 0x217F) return char16_t(c - 0x10);         // ⅰ..ⅿ
  if (c >= 0xFF41 && c <= 0xFF5A) return char16_t(c - 0x20);         // ａ..ｚ
  return c;
}

bool Same_Name(Text_View a, Text_View b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold_Case(a[i]) != Fold_Case(b[i])) return false;
  return true;
}

bool Matches_Pattern(Text_View pattern, Text_View name) {
  // "*" and a plain tail, as "*.jpg": the name's end alone decides.
  if (!pattern.empty() && pattern[0] == u'*' && pattern.find_first_of(u"*?", 1) == Text_View::npos) {
    // For "*.jpg" the tail is 4 long, so "A.JPG" is judged by ".JPG" alone; a lone "*" has tail 0
    // and matches every name.
    size_t tail = pattern.size() - 1;
    return name.size() >= tail && Same_Name(pattern.substr(1), name.substr(name.size() - tail));
  }
  // star remembers the last "*" met and resume the place in the name where its run currently ends.
  size_t p = 0, n = 0, star = Text_View::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == u'?' || Fold_Case(pattern[p]) == Fold_Case(name[n]))) {
      ++p;
      ++n;
    } else if (star != Text_View::npos) {
      p = star + 1;
      // On a mismatch the last "*" takes in one more character and matching restarts behind it.
      // "a*bc" on "abbc": the "*" first takes nothing, "c" fails against the second "b", then it
      // takes one "b" and "bc" fits.
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

Text Matched_Names(Text_View names) {
  // Taken literally, "*.*" would demand a dot and miss a name such as "README".
  return names.empty() || names == u"*.*" ? Text(1, u'*') : Text(names);
}

int First_Match(const std::vector<Text>& patterns, Text_View name) {
  for (size_t i = 0; i < patterns.size(); ++i)
    if (Matches_Pattern(patterns[i], name)) return int(i);
  return -1;
}

}  // namespace platform
