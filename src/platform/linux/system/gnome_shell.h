// GNOME Shell's Overview, which shows every window, a full-screen one too, as a small
// picture of it: the saver leaves it before its windows map. And whether this is GNOME.
#pragma once

namespace platform::linux_system {

// Closes the Overview when it is open; nothing when there is no session bus or no GNOME Shell.
void Leave_Gnome_Overview();

// A GNOME session on Wayland, where the saver sees the desktop only through the portal.
bool On_Gnome_Wayland();

}  // namespace platform::linux_system
