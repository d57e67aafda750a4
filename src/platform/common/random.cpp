// The generator: a 64-bit state stepped by splitmix64. Re-seeding mixes the clock into the
// state instead of replacing it, so draws stay independent when the clock has not moved.
#include "platform/random.h"
#include "platform/port/backend.h"
#include "session.h"

namespace platform {
namespace {

uint64_t Split_Mix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

float Random_Generator::Next() {
  return float(Split_Mix(state_) >> 40) * (1.0f / 16777216.0f);
}

void Random_Generator::Mix_Clock(uint64_t clock_reading) {
  uint64_t mixed = state_ ^ (clock_reading * 0xD6E8FEB86659FD93ull);
  state_ = Split_Mix(mixed);
}

float Rnd() { return Generator().Next(); }

void Randomize() { Generator().Mix_Clock(Current_Backend().Clock_Ns()); }

}  // namespace platform
