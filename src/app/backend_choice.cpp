// Choosing the saver's display from the switch, the variable and the session.
#include "backend_choice.h"

namespace vortan::backend_choice {
namespace {

// Matches the exact lower-case names; "" or any other word gives no value, so the next source
// decides.
std::optional<Display_Kind> Named(const std::string& name) {
  if (name == "wayland") return Display_Kind::Wayland;
  if (name == "x11") return Display_Kind::X11;
  return std::nullopt;
}

}  // namespace

Backend_Choice Choose_Backend(const Backend_Facts& facts) {
  // Tested first, so even --backend wayland gives X11 here, with asked left false.
  if (facts.hack_mode || !facts.saver) return {Display_Kind::X11, false};
  if (facts.switch_value)
    if (std::optional<Display_Kind> kind = Named(*facts.switch_value)) return {*kind, true};
  if (std::optional<Display_Kind> kind = Named(facts.variable)) return {*kind, true};
  // A Wayland session started with -display still gets X11.
  bool wayland = facts.wayland_session && !facts.toolkit_switches;
  return {wayland ? Display_Kind::Wayland : Display_Kind::X11, false};
}

}  // namespace vortan::backend_choice
