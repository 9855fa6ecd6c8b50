// What the settings reader guarantees, whatever the file held: every value it gives lies in
// the range that the rest of the game relies on. The settings tests and the settings fuzzer
// both check a parsed file against it.
#pragma once

#include <string>

#include "game/Layout.h"
#include "game/Pieces.h"
#include "game/SavedGame.h"
#include "game/Tiling.h"

namespace morcel {

// The first invariant that the parsed file breaks, or an empty text when it keeps them all.
inline std::string BrokenSettingsInvariant(const SavedGame& g) {
    auto within = [](int v, int low, int high) { return v >= low && v <= high; };
    if (g.pictureFile.size() > 4096) return "a picture path longer than any path";
    if (g.grid) {
        if (!within(g.grid->columns, 1, kMaxSavedGrid)) return "columns out of range";
        if (!within(g.grid->rows, 1, kMaxSavedGrid)) return "rows out of range";
    } else if (!g.pieces.empty()) {
        return "piece lines without a grid";
    } else if (g.cut) {
        return "a game's cut without a grid";
    }
    for (const SavedPiece& p : g.pieces) {
        if (p.number < 1 || !g.grid || PlaceOf(p.number, g.grid->columns).row >= kMaxGrid)
            return "a piece without a cell";
        for (const std::uint8_t side : p.sides)
            if (side > 2) return "a side code above 2";
        if (!within(p.turn, 0, 3)) return "a turn out of 0..3";
        if (!within(p.tray, 0, int(g.trays.size()))) return "a piece in a tray the file lacks";
        if (p.rank < 0 || (p.tray == 0 && p.rank != 0)) return "a rank without a tray";
    }
    if (g.trays.size() > std::size_t(kMaxTrays)) return "more trays than a game holds";
    for (const SavedTray& t : g.trays) {
        if (t.name.size() > kMaxTrayNameBytes) return "a tray name too long";
        for (const char c : t.name)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                return "a control character in a tray name";
    }
    if (g.elapsed) {
        const SavedTime& t = *g.elapsed;
        if (!within(t.hours, 0, 23) || !within(t.minutes, 0, 59) || !within(t.seconds, 0, 59))
            return "a time that is no time of day";
    }
    if (g.options) {
        const SavedOptions& o = *g.options;
        if (!within(o.PictureDisplay, 0, 2)) return "PictureDisplay out of range";
        if (!within(o.MagneticGrid, 0, 1)) return "MagneticGrid out of range";
        if (!within(o.Speed, 0, 3)) return "Speed out of range";
        if (!within(o.RotationItem, 0, 1)) return "RotationItem out of range";
        if (!within(o.PieceSize, 0, kChosenCountItem)) return "PieceSize out of range";
        if (o.ChosenCount != 0 && !within(o.ChosenCount, kMinChosenCount, kMaxChosenCount))
            return "ChosenCount out of range";
        if (!within(o.CutShade, 0, 1)) return "CutShade out of range";
        if (!within(o.Cut, 0, kCutCount - 1)) return "Cut out of range";
    }
    return {};
}

}  // namespace morcel
