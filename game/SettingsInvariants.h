// What the settings reader guarantees, whatever the file held: every value it fills lies in
// the range that the rest of the game relies on. The settings tests and the settings fuzzer
// both check a game against it.
#pragma once

#include <string>

#include "game/Game.h"

namespace morcel {

// The scan covers the whole piece table; a fuzzer leaves it out of its coverage feedback,
// where it would cost more than the reader itself.
#if defined(__clang__)
#define MORCEL_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define MORCEL_NO_COVERAGE
#endif

// The first invariant that the game breaks, or an empty text when it keeps them all.
MORCEL_NO_COVERAGE inline std::string BrokenSettingsInvariant(const Game& g) {
    auto within = [](int v, int low, int high) { return v >= low && v <= high; };
    if (!within(g.SavedColumns, 0, kMaxSavedGrid)) return "SavedColumns out of range";
    if (!within(g.SavedRows, 0, kMaxSavedGrid)) return "SavedRows out of range";
    for (const auto& row : g.Pieces) {
        for (const PieceCell& cell : row) {
            if (cell.LeftSide > 2 || cell.TopSide > 2 || cell.RightSide > 2 || cell.BottomSide > 2)
                return "a side code above 2";
            if (!within(cell.Rotation, 0, 3)) return "a turn out of 0..3";
            if (!within(cell.StartRotation, 0, 3)) return "a start turn out of 0..3";
            if (cell.SavedPlaced != 0 && cell.SavedPlaced != 1) return "a placed tag not 0 or 1";
        }
    }
    if (!within(g.Form4.PictureDisplay, 0, 2)) return "PictureDisplay out of range";
    if (!within(g.Form4.MagneticGrid, 0, 1)) return "MagneticGrid out of range";
    if (!within(g.Form4.Speed, 0, 3)) return "Speed out of range";
    if (!within(g.Form4.RotationItem, 0, 1)) return "RotationItem out of range";
    if (g.SolutionSpeed != g.Form4.Speed) return "SolutionSpeed differs from Speed";
    if (!within(g.Form2.PieceSize, 0, 3)) return "PieceSize out of range";
    if (!within(g.Form2.CutShade, 0, 1)) return "CutShade out of range";
    if (g.SnapDistance != 12) return "SnapDistance changed";
    return {};
}

#undef MORCEL_NO_COVERAGE

}  // namespace morcel
