// The group model: membership, splitting, neighbour geometry in a turned picture, the joins
// made at a drop and the groups found again on the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/Groups.h"

namespace morcel {
namespace {

std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// A 3 x 2 grid of pieces of different sizes, as knobs make them, at their homes.
struct Grid {
    static constexpr int kColumns = 3;
    static constexpr int kCount = 6;
    PieceGroups groups;
    std::vector<PieceFrame> frames;
    std::vector<PiecePose> poses;

    Grid() {
        groups.Reset(kCount, kColumns);
        frames.resize(kCount + 1);
        poses.resize(kCount + 1);
        for (int n = 1; n <= kCount; ++n) {
            const int r = (n - 1) / kColumns, c = (n - 1) % kColumns;
            frames[n] = {300 + 40 * c - (c % 2) * 6, 200 + 40 * r - r * 5, 46 + (n % 3) * 4,
                         44 + (n % 2) * 7};
        }
    }
    // Pieces at the places of the picture turned `turn` times, moved by (dx, dy).
    void Lay(int turn, int dx, int dy) {
        for (int n = 1; n <= kCount; ++n) {
            const Point rel = RelativePlace(frames[1], frames[n], turn);
            poses[n] = {1000 + dx + rel.x, 500 + dy + rel.y, turn, true};
        }
    }
};

TEST(GroupsTest, JoinMergesAndLeaveSplitsIntoConnectedParts) {
    PieceGroups g;
    g.Reset(6, 3);  // 1 2 3 / 4 5 6
    EXPECT_EQ(g.Members(4), std::vector<int>{4});
    EXPECT_TRUE(g.Members(0).empty());
    EXPECT_TRUE(g.Members(7).empty());
    g.Join(1, 2);
    g.Join(2, 3);
    g.Join(5, 2);
    EXPECT_EQ(Sorted(g.Members(3)), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_TRUE(g.Together(1, 5));
    EXPECT_FALSE(g.Together(1, 4));

    g.Leave(2);  // 1, 3 and 5 touched only through 2
    EXPECT_EQ(g.Size(2), 1);
    EXPECT_EQ(g.Size(1), 1);
    EXPECT_EQ(g.Size(3), 1);
    EXPECT_EQ(g.Size(5), 1);

    g.Join(1, 2);
    g.Join(2, 3);
    g.Join(4, 1);
    g.Join(5, 4);
    g.Leave(3);  // the rest stays connected
    EXPECT_EQ(Sorted(g.Members(5)), (std::vector<int>{1, 2, 4, 5}));
    g.Break(4);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(g.Members(n), std::vector<int>{n});
    g.Join(1, 2);  // group indexes freed by the break serve again
    g.Join(2, 3);
    EXPECT_EQ(g.Size(3), 3);
    g.Dissolve();
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(g.Size(n), 1);
}

TEST(GroupsTest, NeighboursStayInsideTheGrid) {
    PieceGroups g;
    g.Reset(6, 3);
    int near[kMaxNeighbours];
    ASSERT_EQ(g.Neighbours(1, near), 2);
    EXPECT_EQ(near[0], 2);
    EXPECT_EQ(near[1], 4);
    ASSERT_EQ(g.Neighbours(6, near), 2);
    EXPECT_EQ(near[0], 5);
    EXPECT_EQ(near[1], 3);
    EXPECT_EQ(g.Neighbours(5, near), 3);
}

// A cut whose pieces are no grid's cells gives its own neighbours: joins and the groups found
// again on the board follow them, and dissolving the groups keeps them.
TEST(GroupsTest, GivenNeighboursReplaceTheGrids) {
    PieceGroups g;
    // Three pieces in a row, 1 | 2 | 3, each 10 wide, homes at x 0, 10, 20; given as a grid
    // of one column, which would make 1 and 2 no neighbours across.
    g.Reset(3, 1, {{}, {2}, {1, 3}, {2}});
    int near[kMaxNeighbours];
    ASSERT_EQ(g.Neighbours(2, near), 2);
    EXPECT_EQ(near[0], 1);
    EXPECT_EQ(near[1], 3);
    const std::vector<PieceFrame> frames{{}, {0, 0, 10, 10}, {10, 0, 10, 10}, {20, 0, 10, 10}};
    std::vector<PiecePose> poses{{}, {100, 100, 0, true}, {112, 101, 0, true}, {300, 0, 0, true}};
    EXPECT_TRUE(JoinAtDrop(g, frames, poses, 2, 5));
    EXPECT_TRUE(g.Together(1, 2));
    EXPECT_EQ(poses[2].x, 110);
    EXPECT_EQ(poses[2].y, 100);
    g.Dissolve();
    poses[3] = {120, 100, 0, true};
    RebuildGroups(g, frames, poses);
    EXPECT_TRUE(g.Together(1, 3));
    ASSERT_EQ(g.Neighbours(3, near), 1);
}

// Turning the picture turns every piece about its own corner and moves it: four turns give
// the unturned places back, and each turn maps a piece's rectangle as the pixels turn.
TEST(GroupsTest, RelativePlaceFollowsTheTurnedPicture) {
    const PieceFrame a{100, 50, 40, 30};
    const PieceFrame b{130, 50, 36, 44};  // its right neighbour
    EXPECT_EQ(RelativePlace(a, b, 0), (Point{30, 0}));
    // A quarter turn clockwise: what lay to the right lies below; x = -(y + h).
    EXPECT_EQ(RelativePlace(a, b, 1), (Point{-(50 + 44) + (50 + 30), 30}));
    EXPECT_EQ(RelativePlace(a, b, 2), (Point{-(130 + 36) + (100 + 40), -(50 + 44) + (50 + 30)}));
    EXPECT_EQ(RelativePlace(a, b, 3), (Point{0, -(130 + 36) + (100 + 40)}));
    EXPECT_EQ(RelativePlace(a, b, 4), RelativePlace(a, b, 0));
}

TEST(GroupsTest, RebuildJoinsExactNeighboursOfTheSameTurnOnly) {
    for (int turn = 0; turn < 4; ++turn) {
        Grid grid;
        grid.Lay(turn, 0, 0);
        grid.poses[3].x += 1;         // one pixel off
        grid.poses[4].loose = false;  // placed
        grid.poses[6].turn = (turn + 1) % 4;
        RebuildGroups(grid.groups, grid.frames, grid.poses);
        EXPECT_EQ(Sorted(grid.groups.Members(1)), (std::vector<int>{1, 2, 5})) << turn;
        EXPECT_EQ(grid.groups.Size(3), 1);
        EXPECT_EQ(grid.groups.Size(4), 1);
        EXPECT_EQ(grid.groups.Size(6), 1);
    }
}

TEST(GroupsTest, DropJoinsWithinTheSnapDistanceAndAlignsExactly) {
    struct Case {
        int dx, dy, turn, otherTurn;
        bool joins;
    };
    const Case cases[] = {{11, -11, 0, 0, true}, {12, 0, 0, 0, false}, {0, -12, 0, 0, false},
                          {-5, 7, 2, 2, true},   {3, 3, 1, 3, false},  {0, 0, 3, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " turn " << c.turn);
        Grid grid;
        grid.Lay(c.turn, 0, 0);
        for (int n = 3; n <= Grid::kCount; ++n) grid.poses[n].x += 500;  // out of reach
        grid.poses[2].turn = c.otherTurn;
        grid.poses[2].x += c.dx;  // piece 2 dropped near piece 1
        grid.poses[2].y += c.dy;
        const PiecePose before = grid.poses[1];
        EXPECT_EQ(JoinAtDrop(grid.groups, grid.frames, grid.poses, 2, 12), c.joins);
        EXPECT_EQ(grid.groups.Together(1, 2), c.joins);
        EXPECT_EQ(grid.poses[1].x, before.x);  // the neighbour stays
        if (c.joins) {
            const Point rel = RelativePlace(grid.frames[1], grid.frames[2], c.turn);
            EXPECT_EQ(grid.poses[2].x, before.x + rel.x);
            EXPECT_EQ(grid.poses[2].y, before.y + rel.y);
        }
    }
}

TEST(GroupsTest, ADropJoinsEveryQualifyingNeighbourAndGroupsMerge) {
    Grid grid;
    grid.Lay(0, 0, 0);
    // Groups 1-2-4 and 3-6; piece 5, between them, is dropped near its place.
    grid.groups.Join(1, 2);
    grid.groups.Join(1, 4);
    grid.groups.Join(3, 6);
    for (int n : {3, 6}) grid.poses[n].x += 3;  // that group lies 3 pixels off
    grid.poses[5].x -= 8;
    grid.poses[5].y += 6;
    ASSERT_TRUE(JoinAtDrop(grid.groups, grid.frames, grid.poses, 5, 12));
    EXPECT_EQ(grid.groups.Size(5), 6);
    // Everyone ends at the exact places of the picture, the first group unmoved.
    Grid exact;
    exact.Lay(0, 0, 0);
    for (int n = 1; n <= Grid::kCount; ++n) {
        EXPECT_EQ(grid.poses[n].x, exact.poses[n].x) << n;
        EXPECT_EQ(grid.poses[n].y, exact.poses[n].y) << n;
    }
}

TEST(GroupsTest, TurningAGroupKeepsThePivotAndTurnsTheRelativePlaces) {
    Grid grid;
    grid.Lay(0, 0, 0);
    for (int n = 2; n <= Grid::kCount; ++n) grid.groups.Join(1, n);
    grid.groups.Leave(6);
    const PiecePose pivot = grid.poses[5];
    for (int turn = 1; turn <= 4; ++turn) {
        TurnGroup(grid.groups, grid.frames, grid.poses, 5);
        EXPECT_EQ(grid.poses[5].x, pivot.x);
        EXPECT_EQ(grid.poses[5].y, pivot.y);
        for (int n = 1; n <= 5; ++n) {
            EXPECT_EQ(grid.poses[n].turn, turn % 4);
            const Point rel = RelativePlace(grid.frames[5], grid.frames[n], turn % 4);
            EXPECT_EQ(grid.poses[n].x, pivot.x + rel.x);
            EXPECT_EQ(grid.poses[n].y, pivot.y + rel.y);
        }
        EXPECT_EQ(grid.poses[6].turn, 0);  // not a member
    }
}

}  // namespace
}  // namespace morcel
