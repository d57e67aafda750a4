// The runtime's pseudo-random generator: uniform values in [0, 1), re-seeded from the clock.
#pragma once
#include <cstdint>

namespace platform {

class Random_Generator {
 public:
  explicit Random_Generator(uint64_t seed = 0x5EED5EED5EED5EEDull) : state_(seed) {}
  float Next();                           // uniform in [0, 1), 24 significant bits
  void Mix_Clock(uint64_t clock_reading); // the clock is mixed in, never replaces the state

 private:
  uint64_t state_;
};

// The program's one generator; Randomize mixes in a fine clock reading from the backend.
float Rnd();
void Randomize();
Random_Generator& Generator();

}  // namespace platform
