// The text of a profile file and the Windows rules for finding a key in it and setting one,
// on the file's own bytes so that every line the change does not touch stays as it was.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "../text.h"

namespace platform::profile {

class Profile_Text {
 public:
  explicit Profile_Text(std::string bytes) : bytes_(std::move(bytes)) {}
  const std::string& Bytes() const { return bytes_; }

  // The value as reading gives it: blanks around it and one pair of enclosing quotes gone.
  // The first matching key of the sections with the name counts.
  std::optional<std::string> Value(Text_View section, Text_View key) const;

  // Writes the value into the line of that same key; a missing key goes after the last key
  // of the first section with the name, a missing section to the end. The names are given
  // as text for comparing and as the code page's bytes for writing.
  void Set(Text_View section, std::string_view section_bytes, Text_View key,
           std::string_view key_bytes, std::string_view value_bytes);

 private:
  struct Line {
    size_t begin, end, next;  // content is [begin, end) without the line end; next line at next
  };
  enum class Kind { Other, Section, Key };
  struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name, value;
    size_t after_equals = 0;
  };
  struct Place {
    std::optional<Line> key_line;      // the key's own line
    std::optional<Line> section_last;  // the last key (or the header) of the first section
  };

  std::vector<Line> Lines() const;
  Parsed Parse(const Line& line) const;
  Place Find(Text_View section, Text_View key) const;

  std::string bytes_;
};

}  // namespace platform::profile
