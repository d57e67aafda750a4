// Code page 932 through glibc's iconv "CP932" (Microsoft's table: 81 60 is U+FF5E, the NEC
// and IBM rows are there), not "SHIFT_JIS", whose table differs on those characters.
#include <iconv.h>
#include <bit>
#include <cerrno>
#include <cstring>
#include "platform/codepage.h"

namespace platform {
namespace {

constexpr const char* Utf16_Native = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One conversion descriptor for one conversion: the settings file is small and rare.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (Ready()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Ready() const { return cd_ != iconv_t(-1); }
  // Converts what it can; answers the error that stopped it (0 when all went through).
  int Run(const char*& in, size_t& in_left, std::string& out) {
    char buffer[1024];
    while (in_left > 0) {
      char* write = buffer;
      size_t room = sizeof buffer;
      size_t done = iconv(cd_, const_cast<char**>(&in), &in_left, &write, &room);
      out.append(buffer, size_t(write - buffer));
      if (done == size_t(-1) && errno != E2BIG) return errno;
    }
    char* write = buffer;
    size_t room = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &write, &room);
    out.append(buffer, size_t(write - buffer));
    return 0;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::optional<std::string> To_Ansi(Text_View text) {
  Converter converter("CP932", Utf16_Native);
  if (!converter.Ready()) return std::nullopt;
  const char* in = reinterpret_cast<const char*>(text.data());
  size_t in_left = text.size() * sizeof(char16_t);
  std::string out;
  if (converter.Run(in, in_left, out) != 0) return std::nullopt;
  // iconv also takes some characters the code page lacks to a look-alike (U+00A5 to the
  // backslash, U+301C to U+FF5E): those would read back as other text, so they are refused.
  if (From_Ansi(out) != text) return std::nullopt;
  return out;
}

Text From_Ansi(std::string_view bytes) {
  Converter converter(Utf16_Native, "CP932");
  Text text;
  if (!converter.Ready()) {
    text.assign(bytes.size(), u'\uFFFD');
    return text;
  }
  const char* in = bytes.data();
  size_t in_left = bytes.size();
  std::string out;
  while (in_left > 0) {
    if (converter.Run(in, in_left, out) == 0) break;
    const char16_t replacement = u'\uFFFD';  // for the byte that stopped it
    out.append(reinterpret_cast<const char*>(&replacement), sizeof replacement);
    ++in;
    --in_left;
  }
  text.resize(out.size() / 2);
  std::memcpy(text.data(), out.data(), text.size() * 2);
  return text;
}

}  // namespace platform
