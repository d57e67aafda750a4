// Reading a key as the program's settings reader does, for the profile tests of every tier.
#pragma once
#include <string>
#include "platform/profile.h"

namespace vortan::testing {

// What Ini_Read does with the service: a NUL-filled buffer of 256, cut at its first NUL.
inline platform::Text Read_Key(const platform::Text& section, const platform::Text& key,
                               const platform::Text& file, int32_t size = 256, int32_t* copied = nullptr) {
  platform::Text buffer(size_t(size), u'\0');
  int32_t count = platform::GetPrivateProfileStringA(section, key, u"", buffer, size, file);
  if (copied) *copied = count;
  return buffer.substr(0, buffer.find(u'\0'));
}

inline std::string Narrow(const platform::Text& text) { return platform::To_Utf8(text); }

}  // namespace vortan::testing
