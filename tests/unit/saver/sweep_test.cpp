// The reveal: one turn of 629 angles, each pumped, bringing Master's picture onto Display.
#include "support/fake_program.h"
#include "support/quiet_saver.h"
#include "saver/vortan_s.h"

namespace vortan::testing {
namespace {

// Runs the reveal on a shown form and samples the fake screen, counting a white pixel as reached
// by the picture and any other as missed. Prepare has to come first, with auto redraw off; the
// second test turns it on again to have the picture painted whole.
class Sweep : public Fake_Program {
 protected:
  void Prepare(Vortan_S& saver) {
    saver.Show();
    saver.Display.Set_Auto_Redraw(false);
  }
};

TEST_F(Sweep, OneTurnOfPumpedAnglesRevealsTheMiddleOfTheScreen) {
  for (int run = 0; run < 4; ++run) {  // both directions come up
    SetUp();
    Quiet_Saver saver;
    Prepare(saver);
    long long pumps_before = fake.pumps;
    saver.Render_Sweep();
    // One pump for each of the 629 angles and one more.
    EXPECT_EQ(fake.pumps - pumps_before, 630);
    const platform::Surface& screen = platform::Current_Session().screen;
    int white = 0, near = 0;
    for (int y = 0; y < 768; y += 4)
      for (int x = 0; x < 1024; x += 4) {
        // A circle of radius 300 round the centre, clear of the edges and corners where rays leave
        // gaps.
        bool inside = (x - 512) * (x - 512) + (y - 384) * (y - 384) < 300 * 300;
        if (!inside) continue;
        ++near;
        white += screen.At(x, y) == 0xFFFFFF;
      }
    EXPECT_GT(white, near * 95 / 100);
  }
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
  // Without a gap here, the zero at the end would prove nothing.
  EXPECT_GT(missed_in_corner(), 0);
  saver.Display.Set_Auto_Redraw(true);
  saver.Display.Set_Picture(saver.Master.Image());
  platform::Do_Events();
  EXPECT_EQ(missed_in_corner(), 0);
}

}  // namespace
}  // namespace vortan::testing
