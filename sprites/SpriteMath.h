// Overflow-free integer helpers shared by the sprite engine's sources.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/Geometry.h"

namespace morcel::sprite_math {

// Integer positions are kept within this range so that a position plus a frame side fits.
inline constexpr int kMaxPosition = 1 << 29;

// f truncated toward zero; NaN reads as 0 and values beyond the position range are held at it.
inline int Truncate(float f) {
    if (!(f == f)) return 0;
    const float limit = float(kMaxPosition);
    return int(std::clamp(f, -limit, limit));
}

inline int SaturatingAdd(int a, int b) {
    return int(std::clamp<std::int64_t>(std::int64_t(a) + b, INT_MIN, INT_MAX));
}

inline int SaturatingSub(int a, int b) {
    return int(std::clamp<std::int64_t>(std::int64_t(a) - b, INT_MIN, INT_MAX));
}

// The rectangle of a w x h frame with its top-left corner at (left, top).
inline Rect FrameRect(int left, int top, int w, int h) {
    return {left, top, SaturatingAdd(left, w), SaturatingAdd(top, h)};
}

}  // namespace morcel::sprite_math
