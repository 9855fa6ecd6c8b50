// Aids at the table: the outline that flashes when a piece snaps home or a group joins, the
// sounds of play, several pieces selected and moved at once, the edge pieces sorted apart or
// shown alone, the ghost of the picture in its frame, and the table's colour.
#include "game/TableAids.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "game/Dealer.h"
#include "game/Moves.h"
#include "game/Pieces.h"
#include "game/Spread.h"
#include "game/WindowModel.h"
#include "sprites/Sprite.h"
#include "sprites/Toon.h"

namespace morcel {

namespace {

constexpr int kFlashMs = 300;

}  // namespace

TableAids::TableAids(GameWindow& window, const Clock& clock, GameState& state, WindowModel& model,
                     OptionValues& options, Moves& moves, Dealer& dealer)
    : window_(window),
      clock_(clock),
      state_(state),
      model_(model),
      options_(options),
      moves_(moves),
      dealer_(dealer) {}

int TableAids::OutlineWidth() const {
    return model_.DeviceLength(2);
}

// ---- Feedback.

void TableAids::Sound(GameSound sound) {
    if (options_.Form4.Sounds) window_.PlaySound(sound);
}

void TableAids::FlashOutlines(const std::vector<int>& pieces) {
    if (pieces.empty()) return;
    TPool* pool = state_.table.Pool;
    // A flash still showing ends first, so that each piece flashes from its own pixels.
    EndFlash();
    for (int n : pieces) marks_.Mark(*pool, n, kFlashOutline, OutlineWidth());
    flashing_ = pieces;
    pool->MoveSprites(flashing_);
    flashEnds_ = clock_.Now() + kFlashMs / kMillisecondsPerDay;
    window_.RequestFeedbackTick(kFlashMs);
}

void TableAids::EndFlash() {
    if (flashing_.empty()) return;
    // Flashing pieces are forgotten with their pool.
    TPool& pool = *state_.table.Pool;
    for (int n : flashing_) {
        if (selection_.Contains(n))
            marks_.Mark(pool, n, kSelectionOutline, OutlineWidth());
        else
            marks_.Unmark(pool, n);
    }
    pool.MoveSprites(flashing_);
    flashing_.clear();
}

void TableAids::FeedbackTimer() {
    if (flashing_.empty()) return;
    const double left = (flashEnds_ - clock_.Now()) * kMillisecondsPerDay;
    if (left > 0.5) {
        window_.RequestFeedbackTick(int(std::ceil(left)));
        return;
    }
    EndFlash();
}

// ---- Several pieces at once.

void TableAids::SelectWithGroup(int n, bool selected) {
    TPool* pool = state_.table.Pool;
    if (pool == nullptr) return;
    std::vector<int> pieces =
        InGroup(state_.table, n) ? state_.table.Groups.Members(n) : std::vector<int>{n};
    for (int m : pieces) {
        if (selected) {
            selection_.Add(m);
            marks_.Mark(*pool, m, kSelectionOutline, OutlineWidth());
        } else {
            selection_.Remove(m);
            marks_.Unmark(*pool, m);
        }
    }
    pool->MoveSprites(pieces);
}

void TableAids::ClearSelection() {
    if (selection_.Empty()) return;
    const std::vector<int> pieces = selection_.Pieces();
    selection_.Clear();
    // Selected pieces are forgotten with their pool.
    TPool& pool = *state_.table.Pool;
    for (int n : pieces)
        if (std::find(flashing_.begin(), flashing_.end(), n) == flashing_.end())
            marks_.Unmark(pool, n);
    pool.MoveSprites(pieces);
}

void TableAids::EscapePressed(bool dragging) {
    if (selection_.Banding()) {
        ShowBand(selection_.BandRect(), false);
        selection_.EndBand();
    }
    if (!dragging) ClearSelection();
}

bool TableAids::DragsSelection(int n) const {
    if (!selection_.Contains(n) || selection_.Size() < 2) return false;
    // One group selected whole moves as a group does, and may snap and join.
    const std::vector<int>& pieces = selection_.Pieces();
    const bool oneGroup = std::all_of(pieces.begin(), pieces.end(),
                                      [&](int m) { return state_.table.Groups.Together(m, n); }) &&
                          state_.table.Groups.Size(n) == int(pieces.size());
    return !oneGroup;
}

void TableAids::ShowBand(const Rect& band, bool show) {
    Bitmap* board = state_.table.Board.get();
    if (board == nullptr || !state_.table.Album || band.IsEmpty()) return;
    const int w = std::max(1, model_.DeviceLength(1));
    const Rect sides[] = {{band.left, band.top, band.right, band.top + w},
                          {band.left, band.bottom - w, band.right, band.bottom},
                          {band.left, band.top, band.left + w, band.bottom},
                          {band.right - w, band.top, band.right, band.bottom}};
    Canvas& canvas = board->GetCanvas();
    const CopyMode mode = canvas.Mode;
    canvas.Mode = SRCCOPY;
    for (const Rect& side : sides) {
        const Rect r = IntersectRect(side, board->Bounds());
        if (r.IsEmpty()) continue;
        if (show) {
            canvas.BrushColor = kSelectionOutline;
            canvas.FillRect(r);
        } else {
            // The album's work bitmap holds what the board shows under the band.
            canvas.CopyRect(r, state_.table.Album->Work().GetCanvas(), r);
        }
    }
    canvas.Mode = mode;
}

void TableAids::StretchBand(int x, int y) {
    ShowBand(selection_.BandRect(), false);
    selection_.StretchBand({x, y});
    if (selection_.BandStretched()) ShowBand(selection_.BandRect(), true);
}

void TableAids::FinishBand(ShiftState shift) {
    const Rect band = selection_.BandRect();
    const bool stretched = selection_.BandStretched();
    ShowBand(band, false);
    selection_.EndBand();
    // A click on the empty table clears the selection; a band with Ctrl adds to it.
    if (!shift.ctrl) ClearSelection();
    TPool* pool = state_.table.Pool;
    if (!stretched) return;
    for (int n = 1; n <= pool->Capacity; ++n) {
        if (IsPlaced(pool, n) || Hidden(n) || selection_.Contains(n)) continue;
        const Rect frame = FrameRectOf(pool, n);
        const Rect meet = IntersectRect(frame, band);
        if (meet.IsEmpty()) continue;
        // The band touches the piece where it meets one of its own pixels.
        const Bitmap& image = *pool->Sprite(n)->Strip->Frames.front();
        bool touches = false;
        for (int y = meet.top; y < meet.bottom && !touches; ++y) {
            const std::uint32_t* row = image.Row(y - frame.top);
            for (int x = meet.left; x < meet.right && !touches; ++x)
                touches = (row[x - frame.left] & 0xFFFFFFu) != 0;
        }
        if (touches) SelectWithGroup(n, true);
    }
}

void TableAids::Unmark(int n) {
    selection_.Remove(n);
    marks_.Unmark(*state_.table.Pool, n);
}

void TableAids::Forget() {
    selection_ = {};
    marks_.Forget();
    flashing_.clear();
}

void TableAids::ClearMarks() {
    EndFlash();
    ClearSelection();
    marks_.UnmarkAll(*state_.table.Pool);
}

// ---- Edges apart.

bool TableAids::Hidden(int n) const {
    const TSprite* s = state_.table.Pool != nullptr ? state_.table.Pool->Sprite(n) : nullptr;
    return s != nullptr && s->Strip == nullptr;
}

void TableAids::ShowPiece(int n) {
    if (Hidden(n)) state_.table.Pool->SetStrip(n, StripName(n));
}

bool TableAids::EdgeOrEdgeGroup(int n) const {
    if (state_.IsBorderPiece(n)) return true;
    if (!InGroup(state_.table, n)) return false;
    const std::vector<int>& members = state_.table.Groups.Members(n);
    return std::any_of(members.begin(), members.end(),
                       [this](int m) { return state_.IsBorderPiece(m); });
}

bool TableAids::ApplyEdgeFilter(MovingPieces moving) {
    TPool* pool = state_.table.Pool;
    bool changed = false;
    for (int n = 1; n <= pool->Capacity; ++n) {
        if (pool->Sprite(n) == nullptr) continue;
        // A piece in a tray stays off the board whatever the filter says.
        const bool hide = TrayHolding(state_.table, n) != 0 ||
                          (options_.PiecesMenu.EdgesOnly && !IsPlaced(pool, n) &&
                           !EdgeOrEdgeGroup(n) && n != moving.gliding && n != moving.dragged);
        if (hide == Hidden(n)) continue;
        changed = true;
        if (hide) {
            selection_.Remove(n);
            marks_.Unmark(*pool, n);
            pool->SetStrip(n, "");
        } else {
            ShowPiece(n);
        }
    }
    return changed;
}

void TableAids::MontrerBordsClick(MovingPieces moving) {
    options_.PiecesMenu.EdgesOnly = !options_.PiecesMenu.EdgesOnly;
    ShowAidMenus();
    if (!state_.InPlay()) return;
    if (!ApplyEdgeFilter(moving)) return;
    dealer_.PaintBox1Paint();
}

void TableAids::MovePiecesTo(const std::vector<int>& pieces, const std::vector<Point>& places,
                             const std::vector<int>& order) {
    TPool& pool = *state_.table.Pool;
    // One step of the history, undone as a whole.
    MoveRecord move = moves_.Record(0);
    for (int i : order) {
        const int n = pieces[std::size_t(i)];
        const Point at = places[std::size_t(i)];
        pool.SetPosition(n, at.x, at.y);
        ++state_.table.TopLayer;
        pool.BringToTop(n, state_.table.TopLayer);
    }
    pool.Update();
    move.Commit();
}

// "&Trier les bords": the loose pieces that are alone are laid apart over every free band of the
// part of the table in view (above, below and beside the frame) as "&Étaler les pièces" lays
// them, the edge pieces on the slots nearest its left (its top on a table taller than wide) and
// the others on the rest.
void TableAids::TrierBordsClick(bool busy) {
    if (!state_.InPlay() || !state_.pictures.BoardPicture) return;
    if (busy) return;

    TPool& pool = *state_.table.Pool;
    std::vector<int> edges, inner;
    std::vector<SpreadItem> edgeItems, innerItems;
    std::vector<Rect> obstacles;
    for (int n = 1; n <= pool.Capacity; ++n) {
        const TSprite* s = pool.Sprite(n);
        if (s == nullptr || IsPlaced(&pool, n) || TrayHolding(state_.table, n) != 0) continue;
        if (InGroup(state_.table, n)) {
            if (state_.table.Groups.Members(n).front() != n) continue;
            Rect bounds;
            for (int m : state_.table.Groups.Members(n))
                bounds = UnionRect(bounds, FrameRectOf(&pool, m));
            obstacles.push_back(bounds);
            continue;
        }
        // A hidden piece keeps its frame's size in its strip.
        const TToon* strip = state_.table.Album->FindStrip(StripName(n));
        if (strip == nullptr) continue;
        const SpreadItem item{
            strip->FrameWidth, strip->FrameHeight, {pool.PositionX(n), pool.PositionY(n)}};
        const bool edge = state_.IsBorderPiece(n);
        (edge ? edges : inner).push_back(n);
        (edge ? edgeItems : innerItems).push_back(item);
    }

    // One plan over every free band of the view, the edges on the slots nearest its left
    // (its top on a table taller than wide).
    const Rect room = model_.RoomInView();
    std::vector<int> pieces = edges;
    pieces.insert(pieces.end(), inner.begin(), inner.end());
    std::vector<SpreadItem> items = edgeItems;
    items.insert(items.end(), innerItems.begin(), innerItems.end());
    const SpreadPlan plan =
        PlanSpreadApart(room, dealer_.PictureFrameRect(), obstacles, items, state_.layout.TabSize,
                        edges.size(), room.Width() < room.Height());
    if (pieces.empty()) return;
    MovePiecesTo(pieces, plan.places, plan.order);
}

// ---- The ghost of the picture and the table's colour.

TColor TableAids::TableColour() const {
    return TableColourOf(options_.Form4, window_.ButtonFace());
}

void TableAids::FantomeClick() {
    options_.PiecesMenu.Ghost = !options_.PiecesMenu.Ghost;
    ShowAidMenus();
    if (!HasPieces(state_.phase) || !state_.table.Album) return;
    dealer_.DrawPictureFrame();
    dealer_.PaintBox1Paint();
}

void TableAids::ApplyTableColour() {
    if (!state_.table.Album) return;
    // Before the first picture the board shows a small square in the table's own colour.
    if (state_.phase == morcel::Phase::NoGame && state_.pictures.BoardPicture &&
        state_.pictures.BoardPicture->Width() == 8 && state_.pictures.BoardPicture->Height() == 8) {
        state_.pictures.BoardPicture->GetCanvas().BrushColor = TableColour();
        state_.pictures.BoardPicture->GetCanvas().FillRect(state_.pictures.BoardPicture->Bounds());
    }
    dealer_.ClearBackground();
    if (HasPieces(state_.phase)) dealer_.DrawPictureFrame();
    dealer_.PaintBox1Paint();
}

void TableAids::ShowAidMenus() {
    model_.SetMenuChecked(MenuItem::MontrerBords, options_.PiecesMenu.EdgesOnly);
    model_.SetEdgeFilterOn(options_.PiecesMenu.EdgesOnly);
    model_.SetMenuChecked(MenuItem::Fantome, options_.PiecesMenu.Ghost);
}

}  // namespace morcel
