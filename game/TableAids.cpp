// Aids at the table: the outline that flashes when a piece snaps home or a group joins, the
// sounds of play, several pieces selected and moved at once, the edge pieces sorted apart or
// shown alone, the ghost of the picture in its frame, and the table's colour.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/Pieces.h"
#include "game/Spread.h"
#include "sprites/Sprite.h"
#include "sprites/Toon.h"

namespace morcel {

namespace {

constexpr int kFlashMs = 300;

}  // namespace

// ---- Feedback.

void Game::Sound(GameSound sound) {
    if (Form4.Sounds) Window().PlaySound(sound);
}

void Game::FlashOutlines(const std::vector<int>& pieces) {
    TPool* pool = table_.Pool;
    if (pool == nullptr || pieces.empty()) return;
    // A flash still showing ends first, so that each piece flashes from its own pixels.
    EndFlash();
    for (int n : pieces) marks_.Mark(*pool, n, kFlashOutline, OutlineWidth());
    flashing_ = pieces;
    pool->MoveSprites(flashing_);
    flashEnds_ = GetClock().Now() + kFlashMs / kMillisecondsPerDay;
    Window().RequestFeedbackTick(kFlashMs);
}

void Game::EndFlash() {
    if (flashing_.empty()) return;
    TPool* pool = table_.Pool;
    if (pool != nullptr) {
        for (int n : flashing_) {
            if (selection_.Contains(n))
                marks_.Mark(*pool, n, kSelectionOutline, OutlineWidth());
            else
                marks_.Unmark(*pool, n);
        }
        pool->MoveSprites(flashing_);
    }
    flashing_.clear();
}

void Game::FeedbackTimer() {
    if (flashing_.empty()) return;
    const double left = (flashEnds_ - GetClock().Now()) * kMillisecondsPerDay;
    if (left > 0.5) {
        Window().RequestFeedbackTick(int(std::ceil(left)));
        return;
    }
    EndFlash();
}

// ---- Several pieces at once.

void Game::SelectWithGroup(int n, bool selected) {
    TPool* pool = table_.Pool;
    if (pool == nullptr) return;
    std::vector<int> pieces = InGroup(n) ? table_.Groups.Members(n) : std::vector<int>{n};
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

void Game::ClearSelection() {
    if (selection_.Empty()) return;
    const std::vector<int> pieces = selection_.Pieces();
    selection_.Clear();
    TPool* pool = table_.Pool;
    if (pool == nullptr) return;
    for (int n : pieces)
        if (std::find(flashing_.begin(), flashing_.end(), n) == flashing_.end())
            marks_.Unmark(*pool, n);
    pool->MoveSprites(pieces);
}

void Game::EscapePressed() {
    if (selection_.Banding()) {
        ShowBand(selection_.BandRect(), false);
        selection_.EndBand();
    }
    if (!drag_) ClearSelection();
}

bool Game::DragsSelection(int n) const {
    if (!selection_.Contains(n) || selection_.Size() < 2) return false;
    // One group selected whole moves as a group does, and may snap and join.
    const std::vector<int>& pieces = selection_.Pieces();
    const bool oneGroup = std::all_of(pieces.begin(), pieces.end(),
                                      [&](int m) { return table_.Groups.Together(m, n); }) &&
                          table_.Groups.Size(n) == int(pieces.size());
    return !oneGroup;
}

void Game::StartSelectionDrag(int n, int x, int y) {
    TPool& pool = *table_.Pool;
    RaiseWith(n, [this](int m) { return selection_.Contains(m); });

    drag_ = DragOf(n, x, y, selection_.Pieces(), true);
    pool.MoveSprites(drag_->members);
}

void Game::TurnSelection() {
    // Each piece turns in place, each group about itself, once.
    const std::vector<int> pieces = selection_.Pieces();
    std::vector<int> turned;
    for (int n : pieces) {
        if (std::find(turned.begin(), turned.end(), n) != turned.end()) continue;
        if (InGroup(n)) {
            const std::vector<int> members = table_.Groups.Members(n);
            turned.insert(turned.end(), members.begin(), members.end());
        } else {
            turned.push_back(n);
        }
        TurnPiece(n);
    }
}

void Game::ShowBand(const Rect& band, bool show) {
    Bitmap* board = table_.Board.get();
    if (board == nullptr || !table_.Album || band.IsEmpty()) return;
    const int w = std::max(1, DeviceLength(1));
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
            canvas.CopyRect(r, table_.Album->Work().GetCanvas(), r);
        }
    }
    canvas.Mode = mode;
}

void Game::StretchBand(int x, int y) {
    ShowBand(selection_.BandRect(), false);
    selection_.StretchBand({x, y});
    if (selection_.BandStretched()) ShowBand(selection_.BandRect(), true);
}

void Game::FinishBand(ShiftState shift) {
    const Rect band = selection_.BandRect();
    const bool stretched = selection_.BandStretched();
    ShowBand(band, false);
    selection_.EndBand();
    // A click on the empty table clears the selection; a band with Ctrl adds to it.
    if (!shift.ctrl) ClearSelection();
    TPool* pool = table_.Pool;
    if (!stretched || pool == nullptr) return;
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

// ---- Edges apart.

bool Game::Hidden(int n) const {
    const TSprite* s = table_.Pool != nullptr ? table_.Pool->Sprite(n) : nullptr;
    return s != nullptr && s->Strip == nullptr;
}

void Game::ShowPiece(int n) {
    if (Hidden(n)) table_.Pool->SetStrip(n, StripName(n));
}

bool Game::EdgeOrEdgeGroup(int n) const {
    if (IsBorderPiece(n)) return true;
    if (!InGroup(n)) return false;
    const std::vector<int>& members = table_.Groups.Members(n);
    return std::any_of(members.begin(), members.end(), [this](int m) { return IsBorderPiece(m); });
}

bool Game::ApplyEdgeFilter() {
    TPool* pool = table_.Pool;
    if (pool == nullptr) return false;
    trays_.Refilter();
    bool changed = false;
    for (int n = 1; n <= pool->Capacity; ++n) {
        if (pool->Sprite(n) == nullptr) continue;
        // A piece in a tray stays off the board whatever the filter says.
        const bool hide = trays_.Holding(n) != 0 ||
                          (PiecesMenu.EdgesOnly && !IsPlaced(pool, n) && !EdgeOrEdgeGroup(n) &&
                           n != gliding_ && !(drag_ && drag_->piece == n));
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

void Game::MontrerBordsClick() {
    PiecesMenu.EdgesOnly = !PiecesMenu.EdgesOnly;
    ShowAidMenus();
    if (!HasPieces(phase_) || table_.Pool == nullptr) return;
    if (!ApplyEdgeFilter()) return;
    PaintBox1Paint();
}

void Game::MovePiecesTo(const std::vector<int>& pieces, const std::vector<Point>& places,
                        const std::vector<int>& order) {
    TPool& pool = *table_.Pool;
    // One step of the history, undone as a whole.
    BeginMove(0);
    for (int i : order) {
        const int n = pieces[std::size_t(i)];
        const Point at = places[std::size_t(i)];
        pool.SetPosition(n, at.x, at.y);
        ++table_.TopLayer;
        pool.BringToTop(n, table_.TopLayer);
    }
    pool.Update();
    CommitMove();
}

// "&Trier les bords": the loose pieces that are alone are laid apart over every free band of the
// part of the table in view (above, below and beside the frame) as "&Étaler les pièces" lays
// them, the edge pieces on the slots nearest its left (its top on a table taller than wide) and
// the others on the rest.
void Game::TrierBordsClick() {
    if (!HasPieces(phase_) || table_.Pool == nullptr || !pictures_.BoardPicture) return;
    if (gliding_ != 0 || solving_ || drag_) return;

    TPool& pool = *table_.Pool;
    std::vector<int> edges, inner;
    std::vector<SpreadItem> edgeItems, innerItems;
    std::vector<Rect> obstacles;
    for (int n = 1; n <= pool.Capacity; ++n) {
        const TSprite* s = pool.Sprite(n);
        if (s == nullptr || IsPlaced(&pool, n) || trays_.Holding(n) != 0) continue;
        if (InGroup(n)) {
            if (table_.Groups.Members(n).front() != n) continue;
            Rect bounds;
            for (int m : table_.Groups.Members(n))
                bounds = UnionRect(bounds, FrameRectOf(&pool, m));
            obstacles.push_back(bounds);
            continue;
        }
        // A hidden piece keeps its frame's size in its strip.
        const TToon* strip = table_.Album->FindStrip(StripName(n));
        if (strip == nullptr) continue;
        const SpreadItem item{
            strip->FrameWidth, strip->FrameHeight, {pool.PositionX(n), pool.PositionY(n)}};
        (IsBorderPiece(n) ? edges : inner).push_back(n);
        (IsBorderPiece(n) ? edgeItems : innerItems).push_back(item);
    }

    // One plan over every free band of the view, the edges on the slots nearest its left
    // (its top on a table taller than wide).
    const Rect room = RoomInView();
    std::vector<int> pieces = edges;
    pieces.insert(pieces.end(), inner.begin(), inner.end());
    std::vector<SpreadItem> items = edgeItems;
    items.insert(items.end(), innerItems.begin(), innerItems.end());
    const SpreadPlan plan =
        PlanSpreadApart(room, PictureFrameRect(), obstacles, items, layout_.TabSize, edges.size(),
                        room.Width() < room.Height());
    if (pieces.empty()) return;
    MovePiecesTo(pieces, plan.places, plan.order);
}

// ---- The ghost of the picture and the table's colour.

TColor Game::TableColour() const {
    return Form4.CustomTableColour ? Form4.TableColour : window_.ButtonFace();
}

void Game::DrawGhost() {
    if (!PiecesMenu.Ghost || !table_.Album || !pictures_.BoardPicture) return;
    Bitmap& background = table_.Album->Background();
    const Bitmap& picture = *pictures_.BoardPicture;
    const std::uint32_t table = ColourToPixel(TableColour());
    const Rect r = IntersectRect(
        {layout_.PictureLeft, layout_.PictureTop, layout_.PictureLeft + picture.Width(),
         layout_.PictureTop + picture.Height()},
        background.Bounds());
    // A quarter of the picture over three quarters of the table, channel by channel.
    const auto blend = [table](std::uint32_t p, int shift) {
        const std::uint32_t a = (p >> shift) & 0xFF;
        const std::uint32_t b = (table >> shift) & 0xFF;
        return ((a + 3 * b + 2) / 4) << shift;
    };
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* to = background.Row(y);
        const std::uint32_t* from = picture.Row(y - layout_.PictureTop);
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t p = from[x - layout_.PictureLeft];
            to[x] = blend(p, 16) | blend(p, 8) | blend(p, 0);
        }
    }
}

void Game::FantomeClick() {
    PiecesMenu.Ghost = !PiecesMenu.Ghost;
    ShowAidMenus();
    if (!HasPieces(phase_) || !table_.Album) return;
    DrawPictureFrame();
    PaintBox1Paint();
}

void Game::ApplyTableColour() {
    if (!table_.Album) return;
    // Before the first picture the board shows a small square in the table's own colour.
    if (phase_ == morcel::Phase::NoGame && pictures_.BoardPicture &&
        pictures_.BoardPicture->Width() == 8 && pictures_.BoardPicture->Height() == 8) {
        pictures_.BoardPicture->GetCanvas().BrushColor = TableColour();
        pictures_.BoardPicture->GetCanvas().FillRect(pictures_.BoardPicture->Bounds());
    }
    ClearBackground();
    if (HasPieces(phase_)) DrawPictureFrame();
    PaintBox1Paint();
}

void Game::ShowAidMenus() {
    SetMenuChecked(MenuItem::MontrerBords, PiecesMenu.EdgesOnly);
    SetMenuChecked(MenuItem::Fantome, PiecesMenu.Ghost);
}

}  // namespace morcel
