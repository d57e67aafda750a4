// The layer's UTF-16 text as Qt's strings and back.
#pragma once
#include <QString>
#include "platform/text.h"

namespace platform::x11_display {

inline QString Q(Text_View text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }
inline Text From_Q(const QString& text) {
  return Text(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

}  // namespace platform::x11_display
