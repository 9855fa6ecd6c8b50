// What a player who cannot see the table is told of a piece: whether it is a corner, an edge
// or an inner piece, how it is turned, the colours that dominate its own pixels and the group
// it lies in. Never where it belongs.
#pragma once

#include <string>
#include <vector>

#include "platform/Bitmap.h"

namespace morcel {

enum class PieceKind { Corner, Edge, Inner };

// The kind of piece n of a grid of `columns` columns and `rows` rows.
PieceKind KindOfPiece(int n, int columns, int rows);

// The plain name of one colour, as its French source text ("bleu clair", "vert foncé",
// "gris"); translate it with ColourText.
std::string ColourNameOf(TColor colour);
// A colour name from ColourNameOf in the player's language.
std::string ColourText(const std::string& name);

// The names of the colours that cover most of a frame's opaque pixels (where the mask is
// black), the largest share first: one name, or two when the second covers a fifth of the
// piece or more. Empty for a frame without opaque pixels.
std::vector<std::string> DominantColourNames(const Bitmap& frame, const Bitmap& mask, int width,
                                             int height);

struct PieceTraits {
    PieceKind kind = PieceKind::Inner;
    int turns = 0;            // quarter turns, 0..3
    bool turnsShown = false;  // with rotation on an upright piece says so
    bool placed = false;
    int groupSize = 1;
    std::vector<std::string> colours;  // from DominantColourNames
};

// The sentence a screen reader says of a piece, in the player's language.
std::string DescribePiece(const PieceTraits& piece);

}  // namespace morcel
