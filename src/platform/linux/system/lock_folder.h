// Where a lock of the user's may lie: a folder in which no other user can make or change an
// entry, so that no one can plant a lock to hold another user's program back.
#pragma once
#include <string>

namespace platform::linux_system {

// `runtime` (XDG_RUNTIME_DIR) when it names a folder of the user's own that no one else may
// write in (its owner checked, no link followed), else `shared`/vortan-UID, made so when
// missing. "" when neither is one; `problem` then says why.
std::string Lock_Folder(const char* runtime, const std::string& shared, std::string& problem);

// The same for this process: its XDG_RUNTIME_DIR, else a folder of its own in TMPDIR (/tmp).
std::string Users_Lock_Folder(std::string& problem);

}  // namespace platform::linux_system
