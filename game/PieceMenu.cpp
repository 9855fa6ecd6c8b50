// The "&Pièces" menu: joining neighbours on or off, placed pieces fixed or not, and spreading
// the loose pieces over the free parts of the board.
#include <vector>

#include "game/Game.h"
#include "game/Pieces.h"
#include "game/Spread.h"

namespace morcel {

void Game::ShowPieceMenuOptions() {
    SetMenuChecked(MenuItem::Assembler, PiecesMenu.JoinNeighbours);
    SetMenuChecked(MenuItem::Fixer, PiecesMenu.LockPlaced);
    ShowAidMenus();
}

void Game::RegroupFromBoard() {
    if (table_.Pool == nullptr) {
        table_.Groups.Reset(0, 1);
        return;
    }
    table_.Groups.Reset(table_.Pool->Capacity, layout_.Columns);
    if (!PiecesMenu.JoinNeighbours) return;
    ReadPoses();
    RebuildGroups(table_.Groups, frames_, poses_);
}

// "&Assembler les pièces voisines": on, pieces already lying exactly together join; off,
// every group falls apart and each piece moves alone again.
void Game::AssemblerClick() {
    if (pause_.paused) return;
    PiecesMenu.JoinNeighbours = !PiecesMenu.JoinNeighbours;
    ShowPieceMenuOptions();
    // A drag in progress keeps the pieces it took up; the next press sees the change.
    if (!drag_) RegroupFromBoard();
}

// "&Fixer les pièces placées": the next presses pass over placed pieces, or pick them again.
void Game::FixerClick() {
    PiecesMenu.LockPlaced = !PiecesMenu.LockPlaced;
    ShowPieceMenuOptions();
}

// "&Étaler les pièces": every loose piece that is alone moves to a slot of its own outside the
// picture's frame, in every free band of the part of the table in view (above, below and
// beside the frame); groups and placed pieces stay where they lie. Not while the game moves
// pieces itself or one is being dragged.
Rect Game::RoomInView() const {
    const Rect table{0, 0, BoardWidth(), BoardHeight()};
    const Rect board = IntersectRect(window_.VisibleTable(), table);
    return board.IsEmpty() ? table : board;
}

void Game::EtalerClick() {
    if (!HasPieces(phase_) || table_.Pool == nullptr || !pictures_.BoardPicture) return;
    if (gliding_ != 0 || solving_ || drag_ || pause_.paused) return;

    TPool& pool = *table_.Pool;
    const int count = pool.Capacity;
    std::vector<int> pieces;
    std::vector<SpreadItem> items;
    std::vector<Rect> obstacles;
    for (int n = 1; n <= count; ++n) {
        const Rect r = FrameRectOf(&pool, n);
        if (r.IsEmpty() || IsPlaced(&pool, n)) continue;
        if (InGroup(n)) {
            // One obstacle per group, made when its first member comes by.
            if (table_.Groups.Members(n).front() != n) continue;
            Rect bounds;
            for (int m : table_.Groups.Members(n))
                bounds = UnionRect(bounds, FrameRectOf(&pool, m));
            obstacles.push_back(bounds);
            continue;
        }
        pieces.push_back(n);
        items.push_back({r.Width(), r.Height(), {r.left, r.top}});
    }
    if (items.empty()) return;

    BeginMove(0);
    // Over the part of the table the player sees, all of it unless the view shows less.
    const SpreadPlan plan =
        PlanSpread(RoomInView(), PictureFrameRect(), obstacles, items, layout_.TabSize);
    for (int i : plan.order) {
        const int n = pieces[std::size_t(i)];
        const Point at = plan.places[std::size_t(i)];
        pool.SetPosition(n, at.x, at.y);
        // Stacked in slot order, so that every slot's top-left corner stays in view.
        ++table_.TopLayer;
        pool.BringToTop(n, table_.TopLayer);
    }
    pool.Update();
    CommitMove();
}

}  // namespace morcel
