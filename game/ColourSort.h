// Sorting pieces by their colours: each piece's own pixels in the Oklab space, a few dominant
// colours per piece, those clustered over all pieces into k groups, and each piece given to
// the group that holds most of its pixels. Pure: it reads bitmaps and gives numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Bitmap.h"

namespace morcel {

// A colour in Oklab: lightness 0..1, and the two opponent axes (green-red, blue-yellow).
struct Oklab {
    float L = 0;
    float a = 0;
    float b = 0;
};

Oklab ToOklab(std::uint32_t rgb);

// One piece to sort: its image, whose black pixels are transparent.
struct ColourItem {
    const Bitmap* image = nullptr;
};

// What a colour's name says of it: its hue, or for a colour with hardly any, its lightness.
enum class ColourFamily {
    Reds,
    Oranges,
    Browns,
    Yellows,
    Greens,
    Cyans,
    Blues,
    Purples,
    Pinks,
    Lights,
    Greys,
    Darks
};

struct ColourSortResult {
    // By item: its group, 0..groups - 1, or -1 for an item without an opaque pixel.
    std::vector<int> group;
    // By group: its centre and the family that names it, groups ordered from light to dark.
    std::vector<Oklab> centres;
    std::vector<ColourFamily> families;
};

// Sorts items into k groups (clamped to 1..the items' count); `skip` is a colour left out of
// every piece (the cut outline drawn round it), none when 0. Deterministic.
ColourSortResult SortByColour(const std::vector<ColourItem>& items, int k, std::uint32_t skip);

// The family of a colour.
ColourFamily FamilyOf(const Oklab& colour);

}  // namespace morcel
