// The display the program needs, checked before the toolkit starts (without one the toolkit
// would abort the program with a message of its own), and our own connections to it.
#pragma once
#include <string>
#include <vector>

namespace platform::x11_display {

// The toolkit's own switches that stand for a variable (-display for DISPLAY, -platform for
// QT_QPA_PLATFORM, -platformpluginpath for QT_QPA_PLATFORM_PLUGIN_PATH) set it, so that our own
// connections, the checks below and the copies on other monitors go where the toolkit goes.
// `arguments` are the command line's, the program's name left out.
void Take_Toolkit_Switches(const std::vector<std::string>& arguments);

// A connection (a Display*) to the display named by DISPLAY; null when there is none. A
// connection that fails for a moment (EAGAIN, ECONNRESET) is tried again; one the server
// refuses is not: the refusal is told once on stderr, and no later call asks again.
// The first call after Require_Display hands over the connection that checked the display.
void* Open_Display();

// Sends the toolkit to X11 unless QT_QPA_PLATFORM names a platform (a Wayland session too:
// through Xwayland). A platform named that the toolkit has no plugin for ends the program with
// status 1 and "vortan: the toolkit has no platform NAME (...)" on stderr. Then ends the program
// with status 1 and "vortan: cannot open display NAME" on stderr when the toolkit is to use X and
// DISPLAY is unset or cannot be opened.
void Require_Display();

// From here on a fatal message of the toolkit (a platform plugin that cannot start, a window
// it cannot make on it) ends the program with status 1 and the toolkit's reason in one line on
// stderr, not with an abort and a core dump.
void Catch_Toolkit_Fatal_Messages();

}  // namespace platform::x11_display
