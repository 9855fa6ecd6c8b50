// The classic cut's four edge curves: ten Bezier control points each, in units of the size
// level, the horizontal ones from (0, 0) to (15, 0), the vertical ones to (0, 15).
#pragma once

#include <array>

#include "platform/Geometry.h"

namespace morcel {

using EdgeCurve = std::array<Point, 10>;
inline constexpr EdgeCurve EdgeCurveH1{
    {{0, 0}, {1, -2}, {6, 2}, {6, 0}, {4, -6}, {11, -4}, {9, 0}, {9, 1}, {15, -1}, {15, 0}}};
inline constexpr EdgeCurve EdgeCurveV1{
    {{0, 0}, {0, 2}, {0, 4}, {0, 6}, {6, 4}, {5, 11}, {0, 9}, {0, 12}, {0, 13}, {0, 15}}};
inline constexpr EdgeCurve EdgeCurveH2{
    {{0, 0}, {0, 1}, {6, -2}, {6, 0}, {3, 6}, {10, 5}, {9, 0}, {9, -2}, {15, 0}, {15, 0}}};
inline constexpr EdgeCurve EdgeCurveV2{
    {{0, 0}, {0, 2}, {0, 3}, {0, 6}, {-6, 4}, {-5, 11}, {0, 9}, {0, 10}, {0, 13}, {0, 15}}};

}  // namespace morcel
