// Number conversions of the forms runtime: rounding to 16/32-bit integers, reading and
// writing number texts.
#pragma once
#include <cstdint>
#include <optional>
#include "text.h"

namespace platform {

// Nearest integer, ties to even; Err_Overflow outside the type's range.
int16_t CInt(double value);
int32_t CLng(double value);
// Checked 16-bit sum, as the runtime's Integer arithmetic.
int16_t Add_16(int16_t a, int16_t b);
// Largest integer not above the value, as a double.
double Floor(double value);

// Leading decimal number of a text (blanks, tabs and line feeds skipped wherever they stand;
// reading stops at the first character that cannot continue it); 0 when there is none.
double Val(Text_View text);
// A whole decimal number with optional sign, fraction and surrounding blanks; nothing when
// the text is not such a number.
std::optional<double> Read_Number(Text_View text);

// Number text: a leading blank for zero and positive values, a minus sign for negative ones.
Text Str(long long value);
// Digits without leading zeros, empty for 0 (the runtime's "##" and "###" formats).
Text Format_Hashes(long long value);

}  // namespace platform
