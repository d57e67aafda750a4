// The values that stand in for a profile file's own for this run.
#include "settings_overrides.h"
#include <vector>
#include "platform/case_fold.h"

namespace platform::settings_overrides {
namespace {

struct Entry {
  Text file, section, key, value;
};

// The module's state: the run's overrides, in the order given.
struct Overrides {
  std::vector<Entry> entries;

  Entry* Entry_Of(Text_View file, Text_View section, Text_View key) {
    for (Entry& entry : entries)
      if (entry.file == file && Same_Name(entry.section, section) && Same_Name(entry.key, key))
        return &entry;
    return nullptr;
  }
};

Overrides& State() {
  static Overrides overrides;
  return overrides;
}

}  // namespace

void Set(Text_View file, Text_View section, Text_View key, Text value) {
  if (Entry* entry = State().Entry_Of(file, section, key)) entry->value = std::move(value);
  else State().entries.push_back({Text(file), Text(section), Text(key), std::move(value)});
}

std::optional<Text> Find(Text_View file, Text_View section, Text_View key) {
  if (Entry* entry = State().Entry_Of(file, section, key)) return entry->value;
  return std::nullopt;
}

void Clear() { State().entries.clear(); }

}  // namespace platform::settings_overrides
