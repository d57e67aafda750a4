// The picture file the desktop portal names in its answer: opened and removed at once, and
// only when it is a regular file of ours inside the home folder, reached through no link.
#pragma once
#include <string>

namespace platform::linux_system {

// The file at `path` (absolute), open for reading and no longer in its folder; -1 (and why in
// `refusal`) when it is outside `home`, a link, not a regular file of this user, or gone.
int Take_Picture_File(const std::string& path, const std::string& home, std::string& refusal);

}  // namespace platform::linux_system
