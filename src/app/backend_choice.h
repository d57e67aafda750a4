// Which display the saver draws on: its own Wayland overlay or an X11 window. The dialog,
// the preview and hack mode always go through X11.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "platform/text.h"

namespace platform::linux_system {

enum class Display_Kind { X11, Wayland };

struct Backend_Facts {
  std::optional<std::string> switch_value;  // --backend, already checked to be x11 or wayland
  std::string variable;                     // VORTAN_BACKEND; "" when unset
  bool hack_mode = false;
  bool wayland_session = false;             // WAYLAND_DISPLAY names a display
  std::vector<std::string> role;            // the arguments the program's roles read
};

struct Backend_Choice {
  Display_Kind kind = Display_Kind::X11;
  bool asked = false;  // by the switch or the variable: no quiet fallback to X11
};

// The saver's command lines as the program's roles read them: empty, or an "S" for the
// second character.
bool Is_Saver_Line(Text_View line);

// The switch wins over the variable, the variable over the session. Only the saver roles
// ("/s" and the empty command line) draw on Wayland.
Backend_Choice Choose_Backend(const Backend_Facts& facts);

}  // namespace platform::linux_system
