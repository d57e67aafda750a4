// Copies of this program for other monitors or outputs: children that end with this process.
#pragma once
#include <sys/types.h>
#include <string>
#include <vector>

namespace platform::linux_system {

// Starts the program's own file again with `arguments`, and `variable` set to `value` when
// one is named, as a child that gets SIGTERM when this process ends. Its pid, or -1.
pid_t Start_Program_Copy(const std::vector<std::string>& arguments, const char* variable = nullptr,
                         const std::string& value = {});

}  // namespace platform::linux_system
