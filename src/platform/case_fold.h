// Comparing names without regard to case, as Windows compares file and profile names.
#pragma once
#include <vector>
#include "text.h"

namespace platform {

// The upper-case letter of a lower-case one: ASCII, Latin-1, Greek, Cyrillic, the
// full-width Latin letters and the Roman numerals (every cased letter of code page 932).
char16_t Fold_Case(char16_t c);
bool Same_Name(Text_View a, Text_View b);
// A name against a pattern of the directory search: "*" any run of characters, "?" any one,
// letters compared by their upper case.
bool Matches_Pattern(Text_View pattern, Text_View name);
// The names part of a search pattern as it is matched: "" and "*.*" are every name.
Text Matched_Names(Text_View names);
// The index of the first of the patterns (each as Matched_Names gives it) that the name
// matches; -1 for none.
int First_Match(const std::vector<Text>& patterns, Text_View name);

}  // namespace platform
