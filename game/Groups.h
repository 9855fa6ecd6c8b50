// Pieces joined into groups: which loose pieces move together, where a neighbour lies beside
// a piece when both show the same turn, and the joins made at a drop or found on the board.
#pragma once

#include <vector>

#include "platform/Geometry.h"

namespace morcel {

// A piece's image as the cutting made it: unturned, at its home on the board.
struct PieceFrame {
    int homeX = 0;
    int homeY = 0;
    int width = 0;
    int height = 0;
};

// Where a piece lies on the board now and how it is turned; placed pieces join no group.
struct PiecePose {
    int x = 0;
    int y = 0;
    int turn = 0;  // quarter turns clockwise, 0..3
    bool loose = true;
};

// Where b's top-left corner lies relative to a's when both show `turn` quarter turns and sit
// as they do in the picture turned the same way.
Point RelativePlace(const PieceFrame& a, const PieceFrame& b, int turn);

// The most neighbours a piece has that joins look at: four in a grid, six for a hexagon, and
// rarely more than ten for an irregular cell.
inline constexpr int kMaxNeighbours = 32;

// The pieces 1..count of a grid `columns` wide, each in exactly one group; a piece alone is a
// group of one. Groups are connected: every member touches another one by a cell edge.
// Neighbours are the grid's unless a list by piece number is given (a cut whose pieces are not
// the cells of a grid).
class PieceGroups {
  public:
    // Every piece alone.
    void Reset(int count, int columns, std::vector<std::vector<int>> neighbours = {});
    int Count() const { return count_; }
    int Columns() const { return columns_; }

    // The members of n's group (n itself when alone); empty for a number outside 1..count.
    const std::vector<int>& Members(int n) const;
    int Size(int n) const { return int(Members(n).size()); }
    bool Together(int a, int b) const;
    // The pieces whose cells share an edge with n's: for the grid in the order left, up,
    // right, down; at most kMaxNeighbours.
    int Neighbours(int n, int out[kMaxNeighbours]) const;

    // Merges the groups of a and b.
    void Join(int a, int b);
    // Takes n out of its group; the rest splits into its connected parts.
    void Leave(int n);
    // Every member of n's group alone, in time proportional to the group's size.
    void Break(int n);
    // Every piece alone again.
    void Dissolve();

  private:
    bool Valid(int n) const { return n >= 1 && n <= count_; }

    int count_ = 0;
    int columns_ = 1;
    std::vector<int> groupOf_;                  // by piece, the index of its group
    std::vector<std::vector<int>> members_;     // by group index; unused ones are empty
    std::vector<int> spare_;                    // unused group indexes
    std::vector<std::vector<int>> neighbours_;  // by piece; empty: the grid's
};

// Joins the neighbours lying exactly at their relative place, with the same turn, both
// loose: what the board shows is taken back as groups. frames and poses are indexed by
// piece number (entry 0 unused) and hold groups.Count() + 1 entries.
void RebuildGroups(PieceGroups& groups, const std::vector<PieceFrame>& frames,
                   const std::vector<PiecePose>& poses);

// After a drop of `dropped`'s group: every loose neighbour of a member, with the member's
// turn, whose place relative to that member is less than `snap` pixels off on both axes
// joins. The dropped group moves onto the exact place of the first neighbour that joins;
// a group joined after that moves onto the exact place beside the grown group. poses are
// updated; returns whether anything joined.
bool JoinAtDrop(PieceGroups& groups, const std::vector<PieceFrame>& frames,
                std::vector<PiecePose>& poses, int dropped, int snap);

// A quarter turn of `pivot`'s group: every member turns once more, `pivot` keeps its place
// and the others take their places beside it for the new turn. poses are updated.
void TurnGroup(const PieceGroups& groups, const std::vector<PieceFrame>& frames,
               std::vector<PiecePose>& poses, int pivot);

}  // namespace morcel
