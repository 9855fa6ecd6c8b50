// The "&Pièces" menu: joining neighbours on or off, placed pieces fixed or not, and spreading
// the loose pieces over the free parts of the board.
#include <vector>

#include "game/AutoPlace.h"
#include "game/Chronometer.h"
#include "game/Dealer.h"
#include "game/Pieces.h"
#include "game/Play.h"
#include "game/Spread.h"
#include "game/TableAids.h"
#include "game/WindowModel.h"

namespace morcel {

void Play::ShowPieceMenuOptions() {
    model_.SetMenuChecked(MenuItem::Assembler, options_.PiecesMenu.JoinNeighbours);
    model_.SetMenuChecked(MenuItem::Fixer, options_.PiecesMenu.LockPlaced);
    aids_.ShowAidMenus();
}

void Play::RegroupFromBoard() {
    if (state_.table.Pool == nullptr) {
        state_.table.Groups.Reset(0, 1);
        return;
    }
    state_.table.Groups.Reset(state_.table.Pool->Capacity, state_.layout.Columns,
                              state_.table.Cut.Adjacency());
    if (!options_.PiecesMenu.JoinNeighbours) return;
    ReadPoses();
    RebuildGroups(state_.table.Groups, frames_, poses_);
}

// "&Assembler les pièces voisines": on, pieces already lying exactly together join; off,
// every group falls apart and each piece moves alone again.
void Play::AssemblerClick() {
    if (chronometer_.Paused()) return;
    options_.PiecesMenu.JoinNeighbours = !options_.PiecesMenu.JoinNeighbours;
    ShowPieceMenuOptions();
    // A drag in progress keeps the pieces it took up; the next press sees the change.
    if (!drag_) RegroupFromBoard();
}

// "&Fixer les pièces placées": the next presses pass over placed pieces, or pick them again.
void Play::FixerClick() {
    options_.PiecesMenu.LockPlaced = !options_.PiecesMenu.LockPlaced;
    ShowPieceMenuOptions();
}

// "&Étaler les pièces": every loose piece that is alone moves to a slot of its own outside the
// picture's frame, in every free band of the part of the table in view (above, below and
// beside the frame); groups and placed pieces stay where they lie. Not while the game moves
// pieces itself or one is being dragged.
void Play::EtalerClick() {
    if (!state_.InPlay() || !state_.pictures.BoardPicture) return;
    if (autoPlace_.Busy() || drag_ || chronometer_.Paused()) return;

    TPool& pool = *state_.table.Pool;
    const int count = pool.Capacity;
    std::vector<int> pieces;
    std::vector<SpreadItem> items;
    std::vector<Rect> obstacles;
    for (int n = 1; n <= count; ++n) {
        const Rect r = FrameRectOf(&pool, n);
        if (r.IsEmpty() || IsPlaced(&pool, n)) continue;
        if (InGroup(n)) {
            // One obstacle per group, made when its first member comes by.
            if (state_.table.Groups.Members(n).front() != n) continue;
            Rect bounds;
            for (int m : state_.table.Groups.Members(n))
                bounds = UnionRect(bounds, FrameRectOf(&pool, m));
            obstacles.push_back(bounds);
            continue;
        }
        pieces.push_back(n);
        items.push_back({r.Width(), r.Height(), {r.left, r.top}});
    }
    if (items.empty()) return;

    MoveRecord move = moves_.Record(0);
    // Over the part of the table the player sees, all of it unless the view shows less.
    const SpreadPlan plan = PlanSpread(model_.RoomInView(), dealer_.PictureFrameRect(), obstacles,
                                       items, state_.layout.TabSize);
    for (int i : plan.order) {
        const int n = pieces[std::size_t(i)];
        const Point at = plan.places[std::size_t(i)];
        pool.SetPosition(n, at.x, at.y);
        // Stacked in slot order, so that every slot's top-left corner stays in view.
        ++state_.table.TopLayer;
        pool.BringToTop(n, state_.table.TopLayer);
    }
    pool.Update();
    move.Commit();
}

}  // namespace morcel
