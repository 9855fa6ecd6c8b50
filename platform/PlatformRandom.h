// The platform's pseudo-random generator: seeded once, shared by the whole program.
#pragma once

#include <cstdint>

namespace morcel {

// Seeds the generator. The program does this once at start, from the time of day in ms.
void RandSeed(std::uint32_t seed);
// The time of day in milliseconds, the seed of a normal start.
std::uint32_t ClockSeed();
// The next uniform real in [0, 1).
double RandomUniform();
// The next integer in [0, range) (0 when range <= 0).
int RandomBelow(int range);

}  // namespace morcel
