// The lock by which one of the saver's copies on a display plays the music: a file held
// locked by its player, in the user's lock folder (lock_folder.h).
#pragma once
#include <string>

namespace platform::linux_system::music_lock {

enum class Answer { Held, Busy, Unusable };

// Takes the lock file `path` for this process, waiting up to half a second for a player that
// is ending. Busy: another copy holds it. Unusable: `path` is not a file of the user's own
// (a link, a folder...), or cannot be made; `problem` says which.
Answer Take(const std::string& path, std::string& problem);

// The lock let go and its file removed, when the saver ends: the copy that a daemon starts
// next takes a new one. Nothing happens when no lock is held.
void Let_Go();

}  // namespace platform::linux_system::music_lock
