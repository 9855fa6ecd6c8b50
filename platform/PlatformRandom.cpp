// The platform generator: a 64-bit permuted congruential generator, seeded once.
#include "platform/PlatformRandom.h"

#include <chrono>
#include <ctime>

namespace morcel {

namespace {
// One 64-bit word carries the whole sequence: Next32 steps it and scrambles the old value into 32
// bits, and RandomUniform and RandomBelow both draw from it, so each call shifts what the other
// returns next. Nothing here locks it. Without RandSeed the sequence starts from this fixed value.
std::uint64_t state = 0x853C49E6748FEA9BULL;
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;

std::uint32_t Next32() {
    const std::uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    const auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
    const auto rot = std::uint32_t(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}
}  // namespace

void RandSeed(std::uint32_t seed) {
    state = 0;
    Next32();
    state += 0x853C49E6748FEA9BULL + seed;
    Next32();
}

std::uint32_t ClockSeed() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // 01:02:03.004 gives 3723004; a whole day stays far below 32 bits.
    return std::uint32_t(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + ms);
}

double RandomUniform() {
    // 53 random bits: a double in [0, 1).
    const std::uint64_t hi = Next32() >> 5;
    const std::uint64_t lo = Next32() >> 6;
    return double(hi * 67108864ULL + lo) / 9007199254740992.0;
}

int RandomBelow(int range) {
    if (range <= 0) return 0;
    // Scales the draw instead of taking a remainder: range 6 and draw 0x80000000 give 3.
    return int((std::uint64_t(Next32()) * std::uint64_t(range)) >> 32);
}

}  // namespace morcel
