// UTF-8/UTF-16 conversion and the few text functions of the runtime the program uses.
#include "platform/text.h"

namespace platform {

// Converts between UTF-8 and the UTF-16 held in Text, and cuts, trims and searches Text. The
// functions share no state, leave their input alone and return new strings. Lengths and positions
// count UTF-16 units, so a character above U+FFFF counts as two. A stray byte, or a sequence cut
// off by the end of the input, becomes U+FFFD and decoding resumes at the next byte.
Text From_Utf8(std::string_view utf8) {
  Text out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = utf8[i];
    char32_t code = 0xFFFD;
    size_t length = 1;
    if (c < 0x80) {
      code = c;
    } else if ((c >> 5) == 0x6 && i + 1 < utf8.size()) {
      // For C3 A9 this gives (3 << 6) | 0x29 = 0xE9.
      code = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
      length = 2;
    } else if ((c >> 4) == 0xE && i + 2 < utf8.size()) {
      code = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
      length = 3;
    } else if ((c >> 3) == 0x1E && i + 3 < utf8.size()) {
      code = ((c & 0x07) << 18) | ((utf8[i + 1] & 0x3F) << 12) | ((utf8[i + 2] & 0x3F) << 6) |
             (utf8[i + 3] & 0x3F);
      length = 4;
    }
    i += length;
    if (code >= 0x10000 && code <= 0x10FFFF) {
      // Above U+FFFF a surrogate pair is needed: U+1F600 leaves 0xF600, which splits into D83D and
      // DE00.
      code -= 0x10000;
      out.push_back(char16_t(0xD800 + (code >> 10)));
      out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(char16_t(code));
    }
  }
  return out;
}

std::string To_Utf8(Text_View text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      // The low half is already part of code, so the loop must step over it.
      ++i;
    }
    if (code < 0x80) {
      out.push_back(char(code));
    } else if (code < 0x800) {
      out.push_back(char(0xC0 | (code >> 6)));
      out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(char(0xE0 | (code >> 12)));
      out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(char(0x80 | (code & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (code >> 18)));
      out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(char(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

Text Upper_Case(Text_View text) {
  Text out(text);
  for (auto& c : out) {
    // Only ASCII and full-width Latin letters change; accented letters stay as they are, and the
    // length never changes.
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
    else if (c >= u'ａ' && c <= u'ｚ') c = char16_t(c - (u'ａ' - u'Ａ'));
  }
  return out;
}

Text Right_Chars(Text_View text, size_t count) {
  // Testing count first keeps the unsigned subtraction from wrapping round.
  return Text(count >= text.size() ? text : text.substr(text.size() - count));
}

Text Mid_Chars(Text_View text, size_t start_1based) {
  // Position 0 or one past the end gives an empty text; start 3 of "abcd" gives "cd".
  if (start_1based == 0 || start_1based > text.size()) return Text();
  return Text(text.substr(start_1based - 1));
}

Text Trim_Right_Blanks(Text_View text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == u' ') --end;
  // Only U+0020 is trimmed, so tabs and full-width spaces stay.
  return Text(text.substr(0, end));
}

bool Contains(Text_View text, Text_View part) { return text.find(part) != Text_View::npos; }

Text Decimal(long long value) {
  std::string digits = std::to_string(value);
  return Text(digits.begin(), digits.end());
}

}  // namespace platform
