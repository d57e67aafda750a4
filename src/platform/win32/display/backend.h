// The Windows backend's entry: native windows, input and system services over Win32.
// No Windows type appears here.
#pragma once
#include <memory>
#include "platform/port/backend.h"

namespace platform::win32_display {

// The backend lives for the whole run; it reads the program's own command line.
std::unique_ptr<Backend> Start();

}  // namespace platform::win32_display
