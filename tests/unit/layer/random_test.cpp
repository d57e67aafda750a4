// The generator: values in [0, 1), and re-seeding that never repeats itself on a still clock.
#include <gtest/gtest.h>
#include <set>
#include "platform/random.h"

using namespace platform;

TEST(Random, ValuesLieInTheUnitInterval) {
  Random_Generator generator;
  double sum = 0;
  for (int i = 0; i < 100000; ++i) {
    float r = generator.Next();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    sum += r;
  }
  // The mean of 100000 even draws strays by about 0.0009, so 0.01 leaves ample room.
  EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

TEST(Random, ReseedingFromAFrozenClockStillGivesFreshDraws) {
  Random_Generator generator;
  std::set<float> draws;
  for (int i = 0; i < 1000; ++i) {
    generator.Mix_Clock(42);
    draws.insert(generator.Next());
  }
  // Seeding from the clock alone would leave a single value in the set; the slack of a few allows
  // chance repeats among the floats.
  EXPECT_GT(draws.size(), 990u);
}

TEST(Random, AnUnseededGeneratorRepeatsItsSequence) {
  Random_Generator a, b;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Next(), b.Next());
}
