// The random table, the draws built on it, the integer distance and the bit flags.
#include "sprites/Random.h"

#include <algorithm>
#include <cmath>

#include "platform/PlatformRandom.h"

namespace morcel {

std::array<float, kRandomTableSize> RandomTable{};
int RandomCursor = 0;

namespace {
float NextTableEntry() {
    // The cursor is open to writes from outside; a stray value must not read past the table.
    if (RandomCursor < 0 || RandomCursor > kRandomTableSize - 1) RandomCursor = 0;
    const float r = RandomTable[RandomCursor];
    if (++RandomCursor > kRandomTableSize - 1) RandomCursor = 0;
    return r;
}
}  // namespace

void InitTables() {
    InitTables(ClockSeed());
}

void InitTables(std::uint32_t seed) {
    RandSeed(seed);
    for (int i = 0; i < kRandomTableSize; ++i) {
        // Rounding to single precision may carry a value just below 1 up to 1.0; such a value
        // would let RandomInt return its upper bound plus one, so it is kept below 1.
        float r = static_cast<float>(RandomUniform());
        if (r >= 1.0f) r = std::nextafter(1.0f, 0.0f);
        RandomTable[i] = r;
    }
    RandomCursor = 0;
}

float RandomReal(float a, float b) {
    const float lo = b < a ? b : a;
    const float hi = b < a ? a : b;
    const float r = NextTableEntry();
    // Computed in double and rounded to single once, when the result is stored.
    return static_cast<float>(double(lo) + double(r) * (double(hi) - double(lo)));
}

int RandomInt(int a, int b) {
    const int lo = b < a ? b : a;
    const int hi = b < a ? a : b;
    const float r = NextTableEntry();
    // The span is computed in 64 bits so that extreme bounds cannot overflow.
    const double span = double(std::int64_t(hi) - std::int64_t(lo) + 1);
    return int(std::int64_t(lo) + std::int64_t(std::trunc(double(r) * span)));
}

int Distance(int x1, int y1, int x2, int y2) {
    // 64-bit arithmetic: points farther apart than 32 767 on an axis would overflow 32 bits.
    // Within that range the results are those of the 32-bit iteration.
    // Axis differences beyond the int range are held there, so the sum of squares fits too.
    const std::int64_t dx = std::clamp<std::int64_t>(std::int64_t(x2) - x1, -INT32_MAX, INT32_MAX);
    const std::int64_t dy = std::clamp<std::int64_t>(std::int64_t(y2) - y1, -INT32_MAX, INT32_MAX);
    const std::int64_t d = dx * dx + dy * dy;
    std::int64_t r = (d + 1) / 2;
    for (int i = 0; i < 12; ++i) {
        if (r > 0) r = (d / r + r) / 2;
    }
    return int(std::min<std::int64_t>(r, INT32_MAX));
}

void SetBit(int bit, bool value, std::uint8_t& flags) {
    if (bit < 0 || bit > 7) return;
    const auto mask = std::uint8_t(1u << bit);
    flags = value ? std::uint8_t(flags | mask) : std::uint8_t(flags & ~mask);
}

bool TestBit(int bit, std::uint8_t flags) {
    if (bit < 0 || bit > 7) return false;
    return (flags >> bit) & 1u;
}

}  // namespace morcel
