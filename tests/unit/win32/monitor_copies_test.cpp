// The monitors' copies: which monitors a copy covers beside the saver's own (of any size and
// place, left of or above the primary one, mirrored ones once), and the role a copy reads
// from its command line, refused unless whole and sound.
#include <gtest/gtest.h>
#include <optional>
#include <vector>
#include "platform/win32/display/monitor_copies.h"

namespace vortan::testing {
namespace {

using platform::Rect;
using platform::Text;
using platform::win32_display::Copy_Role;

bool Same(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Win32Monitors, CopiesCoverEveryOtherMonitorOnce) {
  const Rect primary{0, 0, 1280, 720};
  struct Case { const char* what; std::vector<Rect> monitors, expected; };
  const Case cases[] = {
      {"one monitor", {primary}, {}},
      {"left of and above the primary", {primary, {-1920, -300, 0, 780}, {0, -1080, 1920, 0}},
       {{-1920, -300, 0, 780}, {0, -1080, 1920, 0}}},
      {"a mirror of the primary", {primary, {0, 0, 1280, 720}, {0, 0, 800, 600}}, {}},
      {"two mirrors of a second monitor", {primary, {1280, 0, 3200, 1200}, {1280, 0, 3200, 1200}},
       {{1280, 0, 3200, 1200}}},
      {"an empty monitor", {primary, {1280, 0, 1280, 720}}, {}},
  };
  for (const Case& c : cases) {
    std::vector<Rect> others = platform::win32_display::Other_Monitors(c.monitors, primary);
    ASSERT_EQ(others.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < others.size(); ++i) EXPECT_TRUE(Same(others[i], c.expected[i])) << c.what << " " << i;
  }
  std::vector<Rect> many{primary};
  for (int i = 1; i <= 12; ++i) many.push_back({1280 * i, 0, 1280 * (i + 1), 720});
  EXPECT_EQ(platform::win32_display::Other_Monitors(many, primary).size(), platform::win32_display::Most_Copies);
}

TEST(Win32Monitors, CopyRoleReadsBackAndRefusesWhatIsNotWhole) {
  Copy_Role role{{-1920, -300, 0, 780}, 4242};
  Text arguments = platform::win32_display::Copy_Arguments(role, u"/s");
  EXPECT_EQ(arguments, u"/monitor-copy:-1920,-300,0,780,4242 /s");
  std::optional<Copy_Role> read = platform::win32_display::Take_Copy_Role(arguments);
  ASSERT_TRUE(read);
  EXPECT_TRUE(Same(read->monitor, role.monitor));
  EXPECT_EQ(read->parent, 4242u);
  EXPECT_EQ(arguments, u"/s");

  for (const char16_t* line : {u"/s", u"", u"/monitor-copy:", u"/monitor-copy:0,0,800,600", u"/monitor-copy:0,0,800,600,0 /s",
                               u"/monitor-copy:0,0,800,600,-5", u"/monitor-copy:800,0,0,600,9 /s",
                               u"/monitor-copy:0,0,800,600,9x /s", u"/monitor-copy:0,,800,600,9",
                               u"/monitor-copy:0,0,99999999999,600,9", u"/monitor-copy:0,0,800,600,99999999999",
                               u" /monitor-copy:0,0,800,600,9 /s", u"/s /monitor-copy:0,0,800,600,9"}) {
    Text given = line;
    EXPECT_FALSE(platform::win32_display::Take_Copy_Role(given)) << platform::To_Utf8(line);
    EXPECT_EQ(given, line);  // what is not a role stays for the program to read
  }
}

}  // namespace
}  // namespace vortan::testing
