// The layer's texts as the system's wide strings and back: both are UTF-16 on Windows, so
// only the character type changes.
#pragma once
#include <cstddef>
#include <string>
#include "platform/text.h"

namespace platform::win32_system {

inline std::wstring Wide(Text_View text) { return std::wstring(text.begin(), text.end()); }
inline Text From_Wide(const wchar_t* text, size_t length) { return Text(text, text + length); }

}  // namespace platform::win32_system
