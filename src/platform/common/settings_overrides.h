// Values given on the command line for one run that stand in for those of a profile file:
// whoever reads the file through the profile services sees them as if they were stored
// there, and the file itself is never written by them.
#pragma once
#include <optional>
#include <string>
#include "platform/text.h"

namespace platform::settings_overrides {

// From now on, reading `key` of `section` in `file` answers `value` as it stands: a run's
// value is never stored, so it need not fit the code page the file is kept in. Names are
// matched without regard to case, as the profile services match them.
void Set(Text_View file, Text_View section, Text_View key, Text value);
std::optional<Text> Find(Text_View file, Text_View section, Text_View key);
void Clear();  // for tests

}  // namespace platform::settings_overrides
