// Which copy of the program plays the music when a daemon starts one per monitor, and
// silence in a settings panel's preview pane.
#pragma once
#include "backend.h"

namespace platform::x11_display::music_share {

// True when this run may play the stored music: always outside hack mode; in hack mode not
// in a window smaller than its monitor (a preview pane), not on a monitor other than the
// primary one, and only for the one copy per display that holds the music lock (in
// XDG_RUNTIME_DIR when it is the user's own, else in a folder of the user's own in TMPDIR or
// /tmp) until the saver ends (linux_system::music_lock::Let_Go).
bool This_Copy_Plays(const Start_Options& start);

}  // namespace platform::x11_display::music_share
