// Code page 932 through the system's own table, asked for by number so that the bytes do not
// depend on the system's ANSI code page; nothing is ever replaced by a look-alike.
#include "platform/codepage.h"
#include <windows.h>

namespace platform {
namespace {

constexpr UINT Japanese = 932;

const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

// One character of the code page (one or two bytes) into `text`; false for bytes of none.
bool Decode_One(const char* bytes, int length, Text& text) {
  wchar_t wide[2];
  int got = MultiByteToWideChar(Japanese, MB_ERR_INVALID_CHARS, bytes, length, wide, 2);
  if (got <= 0) return false;
  text.append(wide, wide + got);
  return true;
}

}  // namespace

std::optional<std::string> To_Ansi(Text_View text) {
  if (text.empty()) return std::string();
  BOOL defaulted = FALSE;
  int length = WideCharToMultiByte(Japanese, WC_NO_BEST_FIT_CHARS, Wide(text.data()), int(text.size()),
                                   nullptr, 0, nullptr, &defaulted);
  if (length <= 0 || defaulted) return std::nullopt;
  std::string bytes(size_t(length), '\0');
  WideCharToMultiByte(Japanese, WC_NO_BEST_FIT_CHARS, Wide(text.data()), int(text.size()), bytes.data(),
                      length, nullptr, &defaulted);
  // A character that would read back as another (the table's one-way entries) is refused too.
  if (defaulted || From_Ansi(bytes) != text) return std::nullopt;
  return bytes;
}

Text From_Ansi(std::string_view bytes) {
  Text text;
  if (bytes.empty()) return text;
  int length = MultiByteToWideChar(Japanese, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), nullptr, 0);
  if (length > 0) {
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(Japanese, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), wide.data(), length);
    return Text(wide.begin(), wide.end());
  }
  // Some byte is no character: go one character at a time and mark each bad byte.
  for (size_t at = 0; at < bytes.size();) {
    bool pair = Is_Ansi_Lead_Byte(static_cast<unsigned char>(bytes[at])) && at + 1 < bytes.size();
    if (pair && Decode_One(bytes.data() + at, 2, text)) {
      at += 2;
    } else {
      if (!Decode_One(bytes.data() + at, 1, text)) text.push_back(u'\uFFFD');
      at += 1;
    }
  }
  return text;
}

}  // namespace platform
