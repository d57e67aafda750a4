// Profile lines: "[section]" headers, "key=value" lines; blank lines, ";" comments and
// everything else are kept but never read.
#include "profile_lines.h"
#include <cstring>
#include "platform/codepage.h"
#include "platform/case_fold.h"

namespace platform::profile {
namespace {

// The line feed is left out because Indexed_Lines must see it to know where a line starts.
bool Is_Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The result points into the same bytes, so a name or value cut from bytes_ does not outlive a
// change to them.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && Is_Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Is_Blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

Profile_Text::Profile_Text(std::string file_bytes) {
  Decoded_File file = Decode_File(std::move(file_bytes));
  encoding_ = file.encoding;
  bytes_ = std::move(file.text);
  odd_byte_ = std::move(file.odd_byte);
  // Indexing comes last, since it reads bytes_ and needs encoding_ to find closing brackets.
  lines_ = Indexed_Lines(0, bytes_.size());
}

std::string Profile_Text::File_Bytes() const { return Encode_File({encoding_, bytes_, odd_byte_}); }

std::optional<std::string> Profile_Text::Encoded(Text_View text) const {
  if (encoding_ == Encoding::Ansi) return To_Ansi(text);
  return To_Utf8(text);
}

Text Profile_Text::Decoded(std::string_view bytes) const {
  return encoding_ == Encoding::Ansi ? From_Ansi(bytes) : From_Utf8(bytes);
}

// The name is decoded first, so code page and UTF-8 files are compared by the same rule.
bool Profile_Text::Same(std::string_view name_in_file, Text_View wanted) const {
  return Same_Name(Decoded(name_in_file), wanted);
}

// In the code page ']' may be the second byte of a two-byte character (81 5D is "‐"): those
// are skipped. No byte of a UTF-8 character looks like an ASCII one.
size_t Profile_Text::Closing_Bracket(std::string_view header) const {
  for (size_t i = 1; i < header.size(); ++i) {
    if (encoding_ == Encoding::Ansi && Is_Ansi_Lead_Byte(static_cast<unsigned char>(header[i]))) {
      ++i;
      continue;
    }
    if (header[i] == ']') return i;
  }
  return std::string_view::npos;
}

Profile_Text::Line Profile_Text::Line_At(size_t begin) const {
  const void* feed_at = memchr(bytes_.data() + begin, '\n', bytes_.size() - begin);
  size_t feed = feed_at ? size_t(static_cast<const char*>(feed_at) - bytes_.data()) : std::string::npos;
  size_t next = feed == std::string::npos ? bytes_.size() : feed + 1;
  size_t end = feed == std::string::npos ? bytes_.size() : feed;
  // Only a '\r' before a line feed belongs to the line's end. A last line without a feed has end
  // equal to next, which is how Set recognizes it.
  if (end > begin && bytes_[end - 1] == '\r' && feed != std::string::npos) --end;
  return {begin, end, next, Kind::Other};
}

// The headers and key lines of [from, to), which starts a line. Runs of blank lines, the
// bulk of a padded file, are skipped byte by byte without being looked at as lines.
std::vector<Profile_Text::Line> Profile_Text::Indexed_Lines(size_t from, size_t to) const {
  std::vector<Line> lines;
  size_t at = from;
  while (at < to) {
    // `begin` follows each line feed while `at` runs on to the first non-blank byte, so a line
    // keeps its indentation: in "\n\n  a=1" it begins at 2, not 4.
    size_t begin = at;
    for (; at < to && (Is_Blank(bytes_[at]) || bytes_[at] == '\n'); ++at)
      if (bytes_[at] == '\n') begin = at + 1;
    if (at == to) break;
    Line line = Line_At(begin);
    line.kind = Parse(line).kind;
    // Comments and unreadable lines get no entry but stay in bytes_, so neighbours in lines_ need
    // not touch in the file.
    if (line.kind != Kind::Other) lines.push_back(line);
    at = line.next;
  }
  return lines;
}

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
  // A '[' line without its bracket also gets here, so "[a=b" is a key named "[a". The first '='
  // splits, and it is sought in the untrimmed line because after_equals is an offset from the
  // line's beginning.
  size_t equals = content.find('=');
  if (equals == std::string_view::npos) return parsed;
  parsed.kind = Kind::Key;
  parsed.name = Trim(content.substr(0, equals));
  parsed.value = Trim(content.substr(equals + 1));
  parsed.after_equals = line.begin + equals + 1;
  return parsed;
}

// A key is looked for in every section of that name and the first match wins. Without a match,
// section_last is the last header or key line of the first such section, where Set adds the key.
Profile_Text::Place Profile_Text::Find(Text_View section, Text_View key) const {
  Place place;
  bool in_section = false;
  int matching_sections = 0;
  for (size_t index = 0; index < lines_.size(); ++index) {
    Parsed parsed = Parse(lines_[index]);
    if (parsed.kind == Kind::Section) {
      in_section = Same(parsed.name, section);
      if (in_section && ++matching_sections == 1) place.section_last = index;
    } else if (parsed.kind == Kind::Key && in_section) {
      if (Same(parsed.name, key)) {
        place.key_line = index;
        return place;
      }
      if (matching_sections == 1) place.section_last = index;
    }
  }
  return place;
}

std::optional<std::string> Profile_Text::Value(Text_View section, Text_View key) const {
  Place place = Find(section, key);
  if (!place.key_line) return std::nullopt;
  std::string_view value = Parse(lines_[*place.key_line]).value;
  // One matching pair of quotes is taken off; the length check keeps a lone quote as the value.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (encoding_ == Encoding::Ansi) return std::string(value);
  // An empty result can also mean that the code page lacks a character of the value;
  // Profile_Value_Unreadable tells this from a missing key by asking Has_Key.
  return To_Ansi(From_Utf8(value));
}

// Puts `with` in place of the bytes [from, to), which hold the indexed lines first to
// first + count; the lines after them move along.
void Profile_Text::Replace_Lines(size_t first, size_t count, size_t from, size_t to, const std::string& with) {
  // The bytes change first, because the new lines are indexed from them. `from` must start a line,
  // and `with` must end with a line break unless it reaches the end of the file, or the next line
  // would run into it.
  bytes_.replace(from, to - from, with);
  std::vector<Line> changed = Indexed_Lines(from, from + with.size());
  // The shift is signed: "a=1\r\n" replaced by "a=100\r\n" moves later lines by 2, the reverse by
  // -2.
  ptrdiff_t shift = ptrdiff_t(with.size()) - ptrdiff_t(to - from);
  for (size_t i = first + count; i < lines_.size(); ++i) {
    lines_[i].begin += shift;
    lines_[i].end += shift;
    lines_[i].next += shift;
  }
  auto at = lines_.erase(lines_.begin() + first, lines_.begin() + first + count);
  lines_.insert(at, changed.begin(), changed.end());
}

// Line breaks in the arguments would make extra lines; WritePrivateProfileStringA refuses them
// beforehand.
bool Profile_Text::Set(Text_View section, Text_View key, Text_View value) {
  std::optional<std::string> section_bytes = Encoded(section), key_bytes = Encoded(key),
                             value_bytes = Encoded(value);
  // All three are encoded before anything is touched, so a failure leaves the text unchanged.
  if (!section_bytes || !key_bytes || !value_bytes) return false;
  Place place = Find(section, key);
  if (place.key_line) {
    // The line is copied, since Replace_Lines alters lines_.
    const Line line = lines_[*place.key_line];
    // Everything up to '=' stays as the file spells it: setting 2 on "  Key = 1" gives "  Key =2".
    std::string replaced = bytes_.substr(line.begin, Parse(line).after_equals - line.begin);
    replaced.append(*value_bytes).append("\r\n");
    Replace_Lines(*place.key_line, 1, line.begin, line.next, replaced);
    return true;
  }
  std::string key_line = *key_bytes + "=" + *value_bytes + "\r\n";
  if (place.section_last) {
    const Line line = lines_[*place.section_last];
    if (line.next == line.end)  // the file's last line had no end
      Replace_Lines(*place.section_last, 1, line.begin, line.end,
                    bytes_.substr(line.begin, line.end - line.begin) + "\r\n" + key_line);
    else
      Replace_Lines(*place.section_last + 1, 0, line.next, line.next, key_line);
    return true;
  }
  std::string added = "[" + *section_bytes + "]\r\n" + key_line;
  if (bytes_.empty() || bytes_.back() == '\n') {
    Replace_Lines(lines_.size(), 0, bytes_.size(), bytes_.size(), added);
    return true;
  }
  // The file's last line had no end: it gets one, and is indexed again with the new lines.
  size_t feed = bytes_.rfind('\n');
  size_t last_line = feed == std::string::npos ? 0 : feed + 1;
  // The last line is replaced in the index only if it has an entry. In "[a]\r\nx=1" it starts at 5
  // and so does the last entry, so first is 1 and one entry goes; were it a comment, none would.
  size_t first = lines_.size() - (!lines_.empty() && lines_.back().begin >= last_line ? 1 : 0);
  Replace_Lines(first, lines_.size() - first, last_line, bytes_.size(), bytes_.substr(last_line) + "\r\n" + added);
  return true;
}

}  // namespace platform::profile
