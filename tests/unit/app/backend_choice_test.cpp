// The saver's display: the switch, the variable and the session in their order of weight, and
// the roles and hack mode that always stay with X11.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "app/backend_choice.h"
#include "app/front_door.h"

namespace vortan::testing {
namespace {

using backend_choice::Backend_Choice;
using backend_choice::Choose_Backend;
using backend_choice::Display_Kind;
using front_door::Read_Arguments;
using front_door::Reading;
using Args = std::vector<std::string>;
constexpr Display_Kind X11 = Display_Kind::X11, Wayland = Display_Kind::Wayland;

struct Case {
  Args arguments;
  const char* variable;  // VORTAN_BACKEND
  bool wayland_session;
  Display_Kind kind;
  bool asked;
};

TEST(BackendChoice, SwitchThenVariableThenSession) {
  const Case cases[] = {
      // The session decides the saver roles, "/s" and the empty command line.
      {{"/s"}, "", true, Wayland, false},
      {{}, "", true, Wayland, false},
      {{"xS", "99"}, "", true, Wayland, false},
      {{"/s"}, "", false, X11, false},
      // The dialog, the preview, the password change and unknown roles keep to X11.
      {{"/c"}, "", true, X11, false},
      {{"/p", "1234"}, "", true, X11, false},
      {{"/a"}, "wayland", true, X11, false},
      {{"--backend", "wayland", "/c"}, "", true, X11, false},
      // The switch wins over the variable, the variable over the session.
      {{"--backend", "x11", "/s"}, "", true, X11, true},
      {{"--backend=wayland", "/s"}, "", false, Wayland, true},
      {{"--backend", "wayland", "/s"}, "x11", false, Wayland, true},
      {{"/s"}, "x11", true, X11, true},
      {{"/s"}, "wayland", false, Wayland, true},
      {{"/s"}, "gtk", true, Wayland, false},  // a value it does not know counts as unset
      // Hack mode draws in an X window whatever is asked.
      {{"-root", "--backend", "wayland"}, "wayland", true, X11, false},
      {{"--window-id", "0x2a"}, "", true, X11, false},
      // The toolkit's switches name an X display: the session alone does not send it to Wayland.
      {{"-display", ":1", "/s"}, "", true, X11, false},
      {{"-display", ":1", "/s"}, "", false, X11, false},
      {{"-display", ":1", "--backend", "wayland", "/s"}, "", true, Wayland, true},
      {{"-display", ":1", "/s"}, "wayland", true, Wayland, true},
  };
  for (const Case& c : cases) {
    Reading reading = Read_Arguments(c.arguments, nullptr);
    std::string name = ::testing::PrintToString(c.arguments) + " " + c.variable;
    ASSERT_EQ(reading.outcome, Reading::Run) << name << ": " << reading.error;
    Backend_Choice choice = Choose_Backend({reading.run.backend, c.variable, reading.run.start.hack_mode,
                                            c.wayland_session, reading.run.start.saver,
                                            reading.run.toolkit_switches});
    EXPECT_EQ(choice.kind, c.kind) << name;
    EXPECT_EQ(choice.asked, c.asked) << name;
  }
}

TEST(BackendChoice, OtherBackendsAreToldAndDropped) {
  // (A --backend without any value is refused, as every switch's missing value is.)
  for (const Args& arguments : {Args{"--backend", "gtk", "/s"}, Args{"--backend=", "/s"}}) {
    Reading reading = Read_Arguments(arguments, nullptr);
    std::string name = ::testing::PrintToString(arguments);
    ASSERT_EQ(reading.outcome, Reading::Run) << name;
    EXPECT_FALSE(reading.run.backend) << name;
    ASSERT_EQ(reading.warnings.size(), 1u) << name;
    EXPECT_NE(reading.warnings[0].find("x11 or wayland"), std::string::npos) << reading.warnings[0];
  }
}

}  // namespace
}  // namespace vortan::testing
