// This program's own file started again: copies for other monitors or outputs, children that
// end with this process, and the process itself replaced by a fresh start.
#pragma once
#include <sys/types.h>
#include <string>
#include <vector>

namespace platform::linux_system {

// Starts the program's own file again with `arguments`, and `variable` set to `value` when
// one is named, as a child that gets SIGTERM when this process ends. Its pid, or -1.
// `shared_file`, when not -1, stays open in the copy under the same number, which
// `file_variable` names there.
pid_t Start_Program_Copy(const std::vector<std::string>& arguments, const char* variable = nullptr,
                         const std::string& value = {}, int shared_file = -1, const char* file_variable = nullptr);

// Waits for the end of a child started so: its exit status, or 128 + the signal that ended it.
int Wait_For_Program_Copy(pid_t child);

// Replaces this process with a fresh start of the program on the command line it was
// started with; ends the process if that fails.
[[noreturn]] void Start_Again();

// The running program file's full path (links followed); empty when the system does not tell.
std::string Program_File();

// The folder of the running program file (links followed), no trailing slash; "." when the
// system does not tell.
std::string Program_Folder();

}  // namespace platform::linux_system
