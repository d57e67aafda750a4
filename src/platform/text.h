// Texts of the program: UTF-16 inside, converted only where they cross into the platform.
#pragma once
#include <string>
#include <string_view>

namespace platform {

using Text = std::u16string;
using Text_View = std::u16string_view;

// UTF-8 is the encoding of file names, window titles and the command line on Linux.
Text From_Utf8(std::string_view utf8);
std::string To_Utf8(Text_View text);

Text Upper_Case(Text_View text);       // ASCII and full-width Latin letters, as the runtime's UCase
Text Right_Chars(Text_View text, size_t count);
Text Mid_Chars(Text_View text, size_t start_1based);  // Mid$(text, start): "" past the end
Text Trim_Right_Blanks(Text_View text);
bool Contains(Text_View text, Text_View part);

// Decimal text of a number, as the runtime's conversions build it ("25", "-3").
Text Decimal(long long value);

}  // namespace platform
