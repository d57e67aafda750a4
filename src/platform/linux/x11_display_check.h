// The display the program needs, checked before the toolkit starts: without one the toolkit
// would abort the program with a message of its own.
#pragma once

namespace platform::linux_backend {

// Ends the program with status 1 and "vortan: cannot open display NAME" on stderr when
// DISPLAY is unset or names a display that cannot be opened, unless Qt is told to use a
// platform other than X11.
void Require_Display();

}  // namespace platform::linux_backend
