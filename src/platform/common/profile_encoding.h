// The encodings a profile file may be in, told as the system's profile reader tells them (by
// the byte order mark), and the way from the file's bytes to the text the lines are read in.
#pragma once
#include <string>
#include <string_view>

namespace platform::profile {

// Ansi: the code page's bytes, no mark (a new file). The others start with their mark and are
// held as UTF-8 while the lines are read and changed.
enum class Encoding { Ansi, Utf8, Utf16_Le, Utf16_Be };

// A file's bytes as the lines are read in: the code page's bytes for an Ansi file, else UTF-8
// without the mark. A UTF-16 file of an odd length keeps its last byte aside, as it was.
struct Decoded_File {
  Encoding encoding = Encoding::Ansi;
  std::string text;
  std::string odd_byte;
};

Decoded_File Decode_File(std::string bytes);

// The bytes of the file again: the mark, the text in the file's encoding, the odd byte. A
// file decoded and encoded with no change in between comes back byte for byte.
std::string Encode_File(const Decoded_File& file);

}  // namespace platform::profile
