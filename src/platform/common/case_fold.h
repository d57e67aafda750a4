// Comparing names without regard to case, as Windows compares file and profile names.
#pragma once
#include "../text.h"

namespace platform {

// The upper-case letter of a lower-case one: ASCII, Latin-1, Greek, Cyrillic, the
// full-width Latin letters and the Roman numerals (every cased letter of code page 932).
char16_t Fold_Case(char16_t c);
bool Same_Name(Text_View a, Text_View b);
// A name against a pattern of the directory search: "*" any run of characters, "?" any one,
// letters compared by their upper case.
bool Matches_Pattern(Text_View pattern, Text_View name);

}  // namespace platform
