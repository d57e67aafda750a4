// The reveal: one turn of 629 angles, each pumped, bringing Master's picture onto Display.
#include <algorithm>
#include <set>
#include <string>
#include "support/fake_program.h"
#include "support/quiet_saver.h"
#include "saver/vortan_s.h"

namespace vortan::testing {
namespace {

class Sweep : public Fake_Program {
 protected:
  void Prepare(Vortan_S& saver) {
    saver.Show();
    saver.Display.Set_Auto_Redraw(false);
  }
};

TEST_F(Sweep, OneTurnOfPumpedAnglesRevealsTheMiddleOfTheScreen) {
  // The clock seeds the direction: a diameter turning from the left edge (its first block at
  // x 0), or a radius turning from the centre (its first block at the centre).
  std::set<std::string> first_blocks;
  for (int run = 0; run < 8; ++run) {
    SetUp();
    fake.clock_ns += uint64_t(run) * 7'777'777ull;
    Quiet_Saver saver;
    Prepare(saver);
    long long pumps_before = fake.pumps;
    size_t log_before = fake.log.size();
    saver.Render_Sweep();
    auto first = std::find_if(fake.log.begin() + long(log_before), fake.log.end(),
                              [](const std::string& call) { return call.rfind("BitBlt ", 0) == 0; });
    ASSERT_NE(first, fake.log.end());
    first_blocks.insert(first->substr(0, first->find(' ', 7)));
    EXPECT_EQ(fake.pumps - pumps_before, 630);
    const platform::Surface& screen = platform::Current_Session().screen;
    int white = 0, near = 0;
    for (int y = 0; y < 768; y += 4)
      for (int x = 0; x < 1024; x += 4) {
        bool inside = (x - 512) * (x - 512) + (y - 384) * (y - 384) < 300 * 300;
        if (!inside) continue;
        ++near;
        white += screen.At(x, y) == 0xFFFFFF;
      }
    EXPECT_GT(white, near * 95 / 100);
  }
  EXPECT_EQ(first_blocks, (std::set<std::string>{"BitBlt 0,384", "BitBlt 512,384"}));
}

TEST_F(Sweep, RepaintAfterTheRevealFillsTheCornersTheRaysMissed) {
  Quiet_Saver saver;
  Prepare(saver);
  saver.Render_Sweep();
  const platform::Surface& screen = platform::Current_Session().screen;
  auto missed_in_corner = [&] {
    int missed = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 944; x < 1024; ++x) missed += screen.At(x, y) != 0xFFFFFF;
    return missed;
  };
  EXPECT_GT(missed_in_corner(), 0);
  saver.Display.Set_Auto_Redraw(true);
  saver.Display.Set_Picture(saver.Master.Image());
  platform::Do_Events();
  EXPECT_EQ(missed_in_corner(), 0);
}

}  // namespace
}  // namespace vortan::testing
