// The text of a profile file and the Windows rules for finding a key in it and setting one,
// on the file's own bytes so that every line the change does not touch stays as it was.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "../text.h"

namespace platform::profile {

// The file's bytes with an index of its section headers and key lines, made in one pass and
// kept up to date by every change, so that finding a key never walks the other lines.
class Profile_Text {
 public:
  explicit Profile_Text(std::string bytes);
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
  enum class Kind { Other, Section, Key };
  struct Line {
    size_t begin, end, next;  // content is [begin, end) without the line end; next line at next
    Kind kind;
  };
  struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name, value;
    size_t after_equals = 0;
  };
  struct Place {
    std::optional<size_t> key_line;      // index of the key's own line
    std::optional<size_t> section_last;  // index of the last key (or the header) of the first section
  };

  Line Line_At(size_t begin) const;
  std::vector<Line> Indexed_Lines(size_t from, size_t to) const;
  Parsed Parse(const Line& line) const;
  Place Find(Text_View section, Text_View key) const;
  void Replace_Lines(size_t first, size_t count, size_t from, size_t to, const std::string& with);

  std::string bytes_;
  std::vector<Line> lines_;  // the headers and key lines only, in file order
};

}  // namespace platform::profile
