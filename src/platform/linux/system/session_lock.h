// A lock that one process of the user holds for a session: a file in the user's lock folder,
// locked for as long as the process lives.
#pragma once
#include <sys/types.h>
#include <string>

namespace platform::linux_system {

struct Session_Lock {
  enum Outcome { Taken, Held_Elsewhere, Failed } outcome = Failed;
  pid_t holder = 0;   // with Held_Elsewhere: the process that holds it, when it told
  std::string error;  // with Failed
};

// Takes the lock named `name` (letters, digits, ".", "-", "_"; others become "_") in the
// user's lock folder (lock_folder.h); the file must be the user's own. Held until the process
// ends.
Session_Lock Take_Session_Lock(const std::string& name);

}  // namespace platform::linux_system
