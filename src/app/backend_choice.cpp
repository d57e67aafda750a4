// Choosing the saver's display from the command line, the variable and the session.
#include "backend_choice.h"

namespace platform::linux_system {
namespace {

// The roles read the command line as one text.
bool Saver_Role(const std::vector<std::string>& role) {
  std::string line;
  for (const std::string& argument : role) line += (line.empty() ? "" : " ") + argument;
  return Is_Saver_Line(From_Utf8(line));
}

std::optional<Display_Kind> Named(const std::string& name) {
  if (name == "wayland") return Display_Kind::Wayland;
  if (name == "x11") return Display_Kind::X11;
  return std::nullopt;
}

}  // namespace

bool Is_Saver_Line(Text_View line) {
  return line.empty() || (line.size() >= 2 && (line[1] == u'S' || line[1] == u's'));
}

Backend_Choice Choose_Backend(const Backend_Facts& facts) {
  if (facts.hack_mode || !Saver_Role(facts.role)) return {Display_Kind::X11, false};
  if (facts.switch_value)
    if (std::optional<Display_Kind> kind = Named(*facts.switch_value)) return {*kind, true};
  if (std::optional<Display_Kind> kind = Named(facts.variable)) return {*kind, true};
  return {facts.wayland_session ? Display_Kind::Wayland : Display_Kind::X11, false};
}

}  // namespace platform::linux_system
