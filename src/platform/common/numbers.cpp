// Number conversions with the runtime's rounding (nearest, ties to even) and range checks.
#include "platform/numbers.h"
#include <cfenv>
#include <cmath>
#include "platform/errors.h"

namespace platform {
namespace {

double Round_Half_Even(double value) {
  // nearbyint follows the rounding mode, which is to-nearest-even unless someone changed it.
  double whole = std::floor(value);
  double fraction = value - whole;
  if (fraction > 0.5) return whole + 1;
  if (fraction < 0.5) return whole;
  return std::fmod(whole, 2.0) == 0 ? whole : whole + 1;
}

template <class Int>
Int Convert(double value, double low, double high) {
  if (std::isnan(value)) Raise(Err_Overflow);
  double rounded = Round_Half_Even(value);
  if (rounded < low || rounded > high) Raise(Err_Overflow);
  return Int(rounded);
}

bool Is_Blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

}  // namespace

int16_t CInt(double value) { return Convert<int16_t>(value, -32768.0, 32767.0); }
int32_t CLng(double value) { return Convert<int32_t>(value, -2147483648.0, 2147483647.0); }

int16_t Add_16(int16_t a, int16_t b) {
  int sum = int(a) + int(b);
  if (sum < -32768 || sum > 32767) Raise(Err_Overflow);
  return int16_t(sum);
}

double Floor(double value) { return std::floor(value); }

namespace {

// Sign, digits and one point from `i` on, up to the first character that cannot continue
// the number; blanks inside are passed over when asked.
struct Scanned_Number {
  std::string text;
  size_t end;
  bool has_digits;
};

Scanned_Number Scan_Number(Text_View text, size_t i, bool skip_blanks) {
  Scanned_Number out{{}, i, false};
  bool point = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) out.text.push_back(char(text[i++]));
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    if (skip_blanks && Is_Blank(c)) continue;
    if (c >= u'0' && c <= u'9') {
      out.text.push_back(char(c));
      out.has_digits = true;
    } else if (c == u'.' && !point) {
      out.text.push_back('.');
      point = true;
    } else {
      break;
    }
  }
  out.end = i;
  return out;
}

}  // namespace

double Val(Text_View text) {
  size_t i = 0;
  while (i < text.size() && Is_Blank(text[i])) ++i;
  Scanned_Number number = Scan_Number(text, i, true);
  return number.has_digits ? std::strtod(number.text.c_str(), nullptr) : 0;
}

std::optional<double> Read_Number(Text_View text) {
  size_t begin = 0, end = text.size();
  while (begin < end && Is_Blank(text[begin])) ++begin;
  while (end > begin && Is_Blank(text[end - 1])) --end;
  Text_View trimmed = text.substr(begin, end - begin);
  Scanned_Number number = Scan_Number(trimmed, 0, false);
  if (!number.has_digits || number.end != trimmed.size()) return std::nullopt;
  return std::strtod(number.text.c_str(), nullptr);
}

Text Str(long long value) { return value < 0 ? Decimal(value) : u" " + Decimal(value); }

Text Format_Hashes(long long value) { return value == 0 ? Text() : Decimal(value); }

}  // namespace platform
