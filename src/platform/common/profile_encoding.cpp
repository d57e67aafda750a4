// Profile file encodings: a mark at the start names UTF-8, UTF-16LE or UTF-16BE; any other
// file is the code page's. UTF-16 goes to UTF-8 and back with every code unit kept, even a
// lone surrogate, so that lines a save does not touch come back as they were.
#include "profile_encoding.h"
#include "platform/text.h"

namespace platform::profile {
namespace {

constexpr std::string_view Utf8_Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16_Le_Mark = "\xFF\xFE";
constexpr std::string_view Utf16_Be_Mark = "\xFE\xFF";

std::string_view Mark_Of(Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8: return Utf8_Mark;
    case Encoding::Utf16_Le: return Utf16_Le_Mark;
    case Encoding::Utf16_Be: return Utf16_Be_Mark;
    case Encoding::Ansi: break;
  }
  return {};
}

Encoding Encoding_Of(std::string_view bytes) {
  for (Encoding encoding : {Encoding::Utf8, Encoding::Utf16_Le, Encoding::Utf16_Be})
    if (bytes.starts_with(Mark_Of(encoding))) return encoding;
  return Encoding::Ansi;
}

Text From_Utf16(std::string_view bytes, bool little_endian) {
  Text text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    auto first = static_cast<unsigned char>(bytes[2 * i]), second = static_cast<unsigned char>(bytes[2 * i + 1]);
    text[i] = little_endian ? char16_t(first | second << 8) : char16_t(first << 8 | second);
  }
  return text;
}

std::string To_Utf16(Text_View text, bool little_endian) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    char low = char(unit & 0xFF), high = char(unit >> 8);
    bytes.push_back(little_endian ? low : high);
    bytes.push_back(little_endian ? high : low);
  }
  return bytes;
}

}  // namespace

Decoded_File Decode_File(std::string bytes) {
  Decoded_File file;
  file.encoding = Encoding_Of(bytes);
  if (file.encoding == Encoding::Ansi) {
    file.text = std::move(bytes);
    return file;
  }
  std::string_view content = std::string_view(bytes).substr(Mark_Of(file.encoding).size());
  if (file.encoding == Encoding::Utf8) {
    file.text = std::string(content);
    return file;
  }
  if (content.size() % 2 != 0) {
    file.odd_byte = content.substr(content.size() - 1);
    content.remove_suffix(1);
  }
  file.text = To_Utf8(From_Utf16(content, file.encoding == Encoding::Utf16_Le));
  return file;
}

std::string Encode_File(const Decoded_File& file) {
  std::string bytes(Mark_Of(file.encoding));
  switch (file.encoding) {
    case Encoding::Ansi:
    case Encoding::Utf8: bytes += file.text; break;
    case Encoding::Utf16_Le:
    case Encoding::Utf16_Be: bytes += To_Utf16(From_Utf8(file.text), file.encoding == Encoding::Utf16_Le); break;
  }
  return bytes + file.odd_byte;
}

}  // namespace platform::profile
