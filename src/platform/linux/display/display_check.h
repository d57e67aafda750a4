// The display the program needs, checked before the toolkit starts (without one the toolkit
// would abort the program with a message of its own), and our own connections to it.
#pragma once

namespace platform::linux_display {

// A connection (a Display*) to the display named by DISPLAY; null when there is none. A
// connection that fails for a moment (EAGAIN) is tried again.
// The first call after Require_Display hands over the connection that checked the display.
void* Open_Display();

// Sends the toolkit to X11 unless QT_QPA_PLATFORM names a platform (a Wayland session too:
// through Xwayland). Then ends the program with status 1 and "vortan: cannot open display
// NAME" on stderr when the toolkit is to use X and DISPLAY is unset or cannot be opened.
void Require_Display();

}  // namespace platform::linux_display
