// The whirl: the step's figures, the storm's last pass, the ranges of a new storm, and a
// pinned picture of the screen after a run with a fixed seed.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include "support/fake_program.h"
#include "platform/random.h"
#include "saver/vortan_s.h"

namespace vortan::testing {
namespace {

// Calls the steps of the saver form one at a time and checks the figures they leave behind: the
// block's corners and radius in Twirl_Move, the eye after a pass, the sizes drawn for a new storm.
// Prepare takes the place of the load handler, so these tests stay out of the endless loop. The
// last test runs the whole saver instead and compares the finished screen. Random results are
// checked by range or by count over many draws.
class Whirl : public Fake_Program {
 protected:
  // A saver form with the state its load handler would give, without entering the loop.
  void Prepare(Vortan_S& saver, int width, int height) {
    fake.screen_width = width, fake.screen_height = height;
    saver.Scr_Width = width, saver.Scr_Height = height;
    saver.Block_Width = 40, saver.Block_Height = 30;
    // Has to follow the screen size, from which the eye gets its start: the middle of the width
    // and the full height.
    saver.Eye_To_Start();
    Vortan_B.Twirl_Rate = 200;
  }
};

TEST_F(Whirl, StepMovesTheBlockAlongItsCircleAndOnePixelIn) {
  // The angle a block turns by, per screen width; the eye where the storm stands.
  struct Case { int width; double step; int16_t eye_x; };
  // The step is 8 / width, so 1024 gives 0.0078125. The third case moves the eye to 300 and keeps
  // 0.01, since the eye's place must not change the angle.
  for (Case c : {Case{800, 0.01, 400}, {1600, 0.005, 800}, {800, 0.01, 300}, {1024, 0.0078125, 512}}) {
    SetUp();
    Vortan_S saver;
    Prepare(saver, c.width, 600);
    saver.Eye_X = c.eye_x;
    double farthest = 0;
    for (int draw = 0; draw < 50; ++draw) {
      saver.Render_Twirl();
      // Twirl_Move holds corners; adding 20 and 15, half of the 40 x 30 block, gives the centres.
      const auto& m = saver.Twirl_Move;
      // The blocks' centres, seen from the eye at the bottom edge.
      double from_x = m.Src_X + 20 - c.eye_x, from_y = m.Src_Y + 15 - 600;
      double to_x = m.Dst_X + 20 - c.eye_x, to_y = m.Dst_Y + 15 - 600;
      EXPECT_GE(m.Radius, 0);
      EXPECT_LT(m.Radius, c.eye_x * 1.6);
      EXPECT_NEAR(std::hypot(from_x, from_y), m.Radius, 1e-9);
      // Below radius 1 the block passes through the eye: from 0.4 it lands 0.6 away on the other
      // side, hence the absolute value.
      EXPECT_NEAR(std::hypot(to_x, to_y), std::fabs(m.Radius - 1), 1e-9);
      // Close to the eye the direction flips or is too unsteady to measure, so the angle is left
      // unchecked there.
      if (m.Radius > 2) {
        // The remainder folds the difference into half a turn either way: from 3.14 to -3.13 is
        // -6.27 raw, but about 0.013 turned.
        double turned = std::remainder(std::atan2(to_y, to_x) - std::atan2(from_y, from_x), 2 * std::numbers::pi);
        EXPECT_NEAR(turned, c.step, 1e-9);
      }
      farthest = std::max(farthest, m.Radius);
    }
    EXPECT_GT(farthest, c.eye_x) << "the blocks reach beyond the eye's distance from the edge";
  }
}

TEST_F(Whirl, EyeAtZeroPutsTheBlockDownOnePixelOpposite) {
  Vortan_S saver;
  Prepare(saver, 800, 600);
  saver.Eye_X = 0;
  saver.Render_Twirl();
  const auto& m = saver.Twirl_Move;
  // The radius is drawn below 1.6 times Eye_X, which leaves 0 here; the source is then centred on
  // the eye.
  EXPECT_EQ(m.Radius, 0);
  EXPECT_EQ(m.Src_X, -20);
  EXPECT_NEAR(std::hypot(m.Dst_X - m.Src_X, m.Dst_Y - m.Src_Y), 1.0, 1e-12);
}

TEST_F(Whirl, StormEndsInThePassThatBringsTheEyeToHalfAPixel) {
  Vortan_S saver;
  Prepare(saver, 1024, 768);
  // Quarters are exact in binary, so the floats can be compared for equality.
  saver.North_Step = 0.25f;
  saver.Eye_Y_Exact = 1.0f;
  saver.Eye_Y = 1;
  EXPECT_FALSE(saver.Storm_Pass());
  EXPECT_EQ(saver.Eye_Y_Exact, 0.75f);
  EXPECT_EQ(saver.Eye_Y, 1);
  EXPECT_TRUE(saver.Storm_Pass());
  EXPECT_EQ(saver.Eye_Y_Exact, 0.5f);
  // A half rounds to the even 0, while 0.75 above rounded to 1.
  EXPECT_EQ(saver.Eye_Y, 0);
}

TEST_F(Whirl, EachPassSwaysTheEyeByTheStepEitherWay) {
  Vortan_S saver;
  Prepare(saver, 1024, 768);
  // 200 passes lower the eye by 50 of its 768 pixels, so the storm cannot end during the count.
  saver.North_Step = 0.25f;
  saver.Sway_Step = 5;
  int left = 0, right = 0;
  for (int pass = 0; pass < 200; ++pass) {
    int16_t before = saver.Eye_X;
    saver.Storm_Pass();
    int moved = saver.Eye_X - before;
    ASSERT_TRUE(moved == 5 || moved == -5) << moved;
    (moved > 0 ? right : left)++;
  }
  EXPECT_GT(left, 60);
  EXPECT_GT(right, 60);
}

TEST_F(Whirl, NewStormsDrawBlocksAndSwayStepsInTheirRanges) {
  Vortan_S saver;
  Prepare(saver, 1024, 768);
  std::set<int> sways;
  int smallest = 1 << 30, largest = 0;
  for (int storm = 0; storm < 2000; ++storm) {
    saver.New_Block_Size();
    saver.New_Sway_Step();
    smallest = std::min(smallest, saver.Block_Width);
    largest = std::max(largest, saver.Block_Width);
    ASSERT_GE(saver.Block_Height, 768 / 49);
    ASSERT_LE(saver.Block_Height, 768 / 5 + 1);
    sways.insert(saver.Sway_Step);
  }
  EXPECT_EQ(smallest, 21);  // 1024 / 49
  EXPECT_EQ(largest, 205);  // 1024 / 5, rounded
  EXPECT_EQ(sways, (std::set<int>{3, 4, 5, 6, 7}));
}

// Halves go to the even number: 511.5 and 512.5 both become 512.
TEST_F(Whirl, OddWidthsPutTheEyeOnTheEvenMiddle) {
  for (int width : {1023, 1025}) {
    Vortan_S saver;
    Prepare(saver, width, 768);
    EXPECT_EQ(saver.Eye_X, 512);
    EXPECT_EQ(saver.Eye_Y, 768);
  }
}

// Mixes the pixels row by row, so their order counts as well as their colours. The multiplication
// wraps, which is defined for unsigned numbers.
uint64_t Screen_Hash() {
  const platform::Surface& screen = platform::Current_Session().screen;
  uint64_t hash = 1469598103934665603ull;
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x) hash = (hash ^ screen.At(x, y)) * 1099511628211ull;
  return hash;
}

TEST_F(Whirl, ScreenAfterAFixedRunIsPinned) {
  fake.Key_At(120, 'A');
  ASSERT_TRUE(Saver_Runs_To_End());
  // The storm has moved the desktop picture round the bottom centre.
  const platform::Surface& screen = platform::Current_Session().screen;
  int changed = 0;
  // Unlike the hash, this tells a storm that drew nothing from one that merely drew differently.
  for (int x = 312; x < 712; ++x) changed += screen.At(x, 700) != fake.desktop.At(x, 700);
  EXPECT_GT(changed, 100);
  EXPECT_EQ(Screen_Hash(), 17942078277271092716ull) << "pin this value when the whirl is meant to change";
}

}  // namespace
}  // namespace vortan::testing
