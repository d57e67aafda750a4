// A lock that one process of the user holds for a session: a file in the user's own runtime
// folder, locked for as long as the process lives.
#pragma once
#include <sys/types.h>
#include <string>

namespace platform::linux_system {

struct Session_Lock {
  enum Outcome { Taken, Held_Elsewhere, Failed } outcome = Failed;
  pid_t holder = 0;   // with Held_Elsewhere: the process that holds it, when it told
  std::string error;  // with Failed
};

// Takes the lock named `name` (letters, digits, ".", "-", "_"; others become "_") in
// $XDG_RUNTIME_DIR, or in /tmp/vortan-UID where the variable is unset. The folder and the
// file must be the user's own and closed to others. Held until the process ends.
Session_Lock Take_Session_Lock(const std::string& name);

}  // namespace platform::linux_system
