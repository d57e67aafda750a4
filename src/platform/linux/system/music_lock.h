// The lock by which one of the saver's copies on a display plays the music: a file held
// locked by its player, in a folder where no other user can make or change an entry.
#pragma once
#include <string>

namespace platform::linux_system::music_lock {

// The folder for the lock: `runtime` (XDG_RUNTIME_DIR) when it names a folder of the user's
// own that no one else may write in (its owner checked, no link followed), else
// `shared`/vortan-UID, made so when missing. "" when neither is one; `problem` then says why.
std::string Lock_Folder(const char* runtime, const std::string& shared, std::string& problem);

enum class Answer { Held, Busy, Unusable };

// Takes the lock file `path` for this process, waiting up to half a second for a player that
// is ending. Busy: another copy holds it. Unusable: `path` is not a file of the user's own
// (a link, a folder...), or cannot be made; `problem` says which.
Answer Take(const std::string& path, std::string& problem);

// The lock let go and its file removed, when the saver ends: the copy that a daemon starts
// next takes a new one. Nothing happens when no lock is held.
void Let_Go();

}  // namespace platform::linux_system::music_lock
