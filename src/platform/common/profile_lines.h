// The text of a profile file and the Windows rules for finding a key in it and setting one,
// on the file's own bytes so that every line the change does not touch stays as it was.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "platform/text.h"
#include "profile_encoding.h"

namespace platform::profile {

// The file's text, in the file's own encoding, with an index of its section headers and key
// lines, made in one pass and kept up to date by every change, so that finding a key never
// walks the other lines.
class Profile_Text {
 public:
  explicit Profile_Text(std::string file_bytes);
  // The whole file as it is to be written: in the encoding it was read in.
  std::string File_Bytes() const;

  // The value as reading gives it, in the code page's bytes: blanks around it and one pair
  // of enclosing quotes gone. The first matching key of the sections with the name counts.
  // Nothing when there is no such key, or when the value of a Unicode file holds a character
  // the code page lacks: no look-alike or '?' stands in for it, as the value would then read
  // as another text (a path to another folder).
  std::optional<std::string> Value(Text_View section, Text_View key) const;
  // Whether the key has a line, readable or not.
  bool Has_Key(Text_View section, Text_View key) const { return Find(section, key).key_line.has_value(); }

  // Writes the value into the line of that same key; a missing key goes after the last key
  // of the first section with the name, a missing section to the end. False, changing
  // nothing, when the file's encoding cannot hold a name or the value.
  bool Set(Text_View section, Text_View key, Text_View value);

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

  std::optional<std::string> Encoded(Text_View text) const;
  Text Decoded(std::string_view bytes) const;
  bool Same(std::string_view name_in_file, Text_View wanted) const;
  size_t Closing_Bracket(std::string_view header) const;
  Line Line_At(size_t begin) const;
  std::vector<Line> Indexed_Lines(size_t from, size_t to) const;
  Parsed Parse(const Line& line) const;
  Place Find(Text_View section, Text_View key) const;
  void Replace_Lines(size_t first, size_t count, size_t from, size_t to, const std::string& with);

  Encoding encoding_;
  std::string bytes_;  // the lines: the code page's bytes, or UTF-8 for a file with a mark
  std::string odd_byte_;
  std::vector<Line> lines_;  // the headers and key lines only, in file order
};

}  // namespace platform::profile
