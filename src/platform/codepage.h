// The system's ANSI code page (932: Shift-JIS with the Windows extensions), in which the
// program's texts reach files that Windows programs share, such as the settings file.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include "text.h"

namespace platform {

// Nothing when a character of the text has no place in the code page: no '?' stands in.
std::optional<std::string> To_Ansi(Text_View text);
// Bytes that form no character of the code page become U+FFFD, one for each such byte.
Text From_Ansi(std::string_view bytes);
// The first byte of a two-byte character; the byte after it may look like an ASCII one.
inline bool Is_Ansi_Lead_Byte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace platform
