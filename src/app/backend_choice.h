// Which display the Linux program's saver draws on: its own Wayland overlay or an X11 window.
// The dialog, the preview and hack mode always go through X11.
#pragma once
#include <optional>
#include <string>

namespace vortan::backend_choice {

enum class Display_Kind { X11, Wayland };

struct Backend_Facts {
  std::optional<std::string> switch_value;  // --backend, already checked to be x11 or wayland
  std::string variable;                     // VORTAN_BACKEND; "" when unset
  bool hack_mode = false;
  bool wayland_session = false;             // WAYLAND_DISPLAY names a display
  bool saver = false;                       // the role the front door read is the saver's
  bool toolkit_switches = false;            // -display and the like: they speak to Qt on X11
};

struct Backend_Choice {
  Display_Kind kind = Display_Kind::X11;
  bool asked = false;  // by the switch or the variable: no quiet fallback to X11
};

// The switch wins over the variable, the variable over the session. Only the saver roles
// ("/s" and the empty command line) draw on Wayland, and not unasked when the command line
// carries the toolkit's own switches (a user naming an X display means that display).
Backend_Choice Choose_Backend(const Backend_Facts& facts);

}  // namespace vortan::backend_choice
