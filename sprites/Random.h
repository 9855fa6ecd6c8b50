// The engine's shared random table, random draws, integer distance and bit flags.
#pragma once

#include <array>
#include <cstdint>

namespace morcel {

inline constexpr int kRandomTableSize = 1024;

// Uniform reals in [0, 1) rounded to single precision (always below 1), consumed cyclically.
extern std::array<float, kRandomTableSize> RandomTable;
// Index of the next entry to use, 0..1023.
extern int RandomCursor;

// Seeds the platform generator from the time of day (ClockSeed), fills the table, cursor 0.
void InitTables();
// The same with a given seed, for tests and benchmarks.
void InitTables(std::uint32_t seed);

// A single between A and B (in either order); uses one table entry.
float RandomReal(float a, float b);
// An integer between A and B (in either order), both included; uses one table entry.
int RandomInt(int a, int b);
// Integer Newton square root of the squared distance, 12 iterations, not corrected.
int Distance(int x1, int y1, int x2, int y2);

void SetBit(int bit, bool value, std::uint8_t& flags);
bool TestBit(int bit, std::uint8_t flags);

}  // namespace morcel
