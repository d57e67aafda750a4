// Profile lines: "[section]" headers, "key=value" lines; blank lines, ";" comments and
// everything else are kept but never read.
#include "profile_lines.h"
#include "../codepage.h"
#include "case_fold.h"

namespace platform::profile {
namespace {

bool Is_Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && Is_Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Is_Blank(s.back())) s.remove_suffix(1);
  return s;
}

// ']' may be the second byte of a two-byte character (81 5D is "‐"): skip those.
size_t Closing_Bracket(std::string_view s) {
  // The search starts after the opening '['. A lead byte at the very end pushes i past the size,
  // which ends the loop as not found.
  for (size_t i = 1; i < s.size(); ++i) {
    if (Is_Ansi_Lead_Byte(static_cast<unsigned char>(s[i]))) {
      ++i;
      continue;
    }
    if (s[i] == ']') return i;
  }
  return std::string_view::npos;
}

bool Same(std::string_view file_name, Text_View wanted) { return Same_Name(From_Ansi(file_name), wanted); }

}  // namespace

// The ranges cover bytes_ without gaps, each next being the following begin. Empty text gives no
// lines, and a final '\n' adds no empty line after it.
std::vector<Profile_Text::Line> Profile_Text::Lines() const {
  std::vector<Line> lines;
  size_t begin = 0;
  while (begin < bytes_.size()) {
    size_t feed = bytes_.find('\n', begin);
    size_t next = feed == std::string::npos ? bytes_.size() : feed + 1;
    size_t end = feed == std::string::npos ? bytes_.size() : feed;
    // Without a '\n' a last '\r' stays in the content, so end == next holds exactly for an
    // unterminated last line, which Set relies on.
    if (end > begin && bytes_[end - 1] == '\r' && feed != std::string::npos) --end;
    lines.push_back({begin, end, next});
    begin = next;
  }
  return lines;
}

// The views in the result point into bytes_ and are valid only until it changes.
Profile_Text::Parsed Profile_Text::Parse(const Line& line) const {
  std::string_view content(bytes_.data() + line.begin, line.end - line.begin);
  std::string_view trimmed = Trim(content);
  Parsed parsed;
  if (trimmed.empty() || trimmed.front() == ';') return parsed;
  if (trimmed.front() == '[') {
    size_t close = Closing_Bracket(trimmed);
    if (close != std::string_view::npos) {
      parsed.kind = Kind::Section;
      parsed.name = Trim(trimmed.substr(1, close - 1));
      return parsed;
    }
  }
  // A '[' line without its ']' also gets here, so "[a=b" is a key named "[a". The first '='
  // splits: "a=b=c" has the value "b=c".
  size_t equals = content.find('=');
  if (equals == std::string_view::npos) return parsed;
  parsed.kind = Kind::Key;
  parsed.name = Trim(content.substr(0, equals));
  parsed.value = Trim(content.substr(equals + 1));
  // An offset into bytes_, not into the line: "key = 5" beginning at 10 gives 10 + 4 + 1 = 15.
  parsed.after_equals = line.begin + equals + 1;
  return parsed;
}

// Sections repeating the name are searched too, but section_last stays within the first of them.
// Without a match, key_line is empty.
Profile_Text::Place Profile_Text::Find(Text_View section, Text_View key) const {
  Place place;
  bool in_section = false;
  int matching_sections = 0;
  for (const Line& line : Lines()) {
    Parsed parsed = Parse(line);
    if (parsed.kind == Kind::Section) {
      in_section = Same(parsed.name, section);
      if (in_section && ++matching_sections == 1) place.section_last = line;
    } else if (parsed.kind == Kind::Key && in_section) {
      if (Same(parsed.name, key)) {
        place.key_line = line;
        return place;
      }
      // Blank lines and comments don't move this, so a new key lands before those that trail the
      // section.
      if (matching_sections == 1) place.section_last = line;
    }
  }
  return place;
}

std::optional<std::string> Profile_Text::Value(Text_View section, Text_View key) const {
  Place place = Find(section, key);
  if (!place.key_line) return std::nullopt;
  std::string_view value = Parse(*place.key_line).value;
  // The size check keeps a lone quote from counting as both ends of a pair.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

void Profile_Text::Set(Text_View section, std::string_view section_bytes, Text_View key,
                       std::string_view key_bytes, std::string_view value_bytes) {
  Place place = Find(section, key);
  if (place.key_line) {
    const Line& line = *place.key_line;
    size_t after_equals = Parse(line).after_equals;
    // Keeps the key's spelling and spacing up to the '='; blanks after it go with the old value
    // and line end.
    std::string replaced = bytes_.substr(line.begin, after_equals - line.begin);
    replaced.append(value_bytes).append("\r\n");
    bytes_.replace(line.begin, line.next - line.begin, replaced);
    return;
  }
  std::string key_line = std::string(key_bytes) + "=" + std::string(value_bytes) + "\r\n";
  if (place.section_last) {
    const Line& line = *place.section_last;
    if (line.next == line.end) key_line.insert(0, "\r\n");  // the file's last line had no end
    bytes_.insert(line.next, key_line);
    return;
  }
  // Keeps the header off an unterminated last line; an empty file gets no leading line break.
  if (!bytes_.empty() && bytes_.back() != '\n') bytes_ += "\r\n";
  bytes_ += "[" + std::string(section_bytes) + "]\r\n" + key_line;
}

}  // namespace platform::profile
