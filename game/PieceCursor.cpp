// The piece cursor and the click mode.
#include "game/PieceCursor.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <tuple>

#include "game/Announcements.h"
#include "game/GameWindow.h"
#include "game/PieceDescription.h"
#include "game/Pieces.h"
#include "game/Selection.h"

namespace morcel {

namespace {

// A lifted piece moves this many logical pixels an arrow, one cell with Shift.
constexpr int kStep = 16;
// A press and release closer than this, in logical pixels, is a click.
constexpr int kClickSlop = 4;

// An empty rectangle adds nothing, so GroupArea can start from a default Rect: joined with {100,
// 50, 140, 90} it gives that same rectangle, not one stretched to the origin.
Rect Union(const Rect& a, const Rect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

Point Centre(const Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

// Depends on its arguments alone. `lifted` changes the arrows and nothing else: Shift+Left is
// CellLeft with a piece lifted and None without, while Alt+Left is TowardLeft without one and a
// plain StepLeft with one.
CursorCommand CursorCommandFor(BoardKey key, KeyModifiers m, bool lifted) {
    auto arrow = [&](CursorCommand toward, CursorCommand step, CursorCommand cell) {
        if (lifted) return m.shift ? cell : step;
        return m.alt ? toward : CursorCommand::None;
    };
    switch (key) {
        case BoardKey::Tab:
            // Ctrl is tested before Shift, so Ctrl+Shift+Tab is NextEdge too.
            if (m.ctrl) return CursorCommand::NextEdge;
            return m.shift ? CursorCommand::Previous : CursorCommand::Next;
        case BoardKey::Backtab:
            return CursorCommand::Previous;
        case BoardKey::Home:
            return CursorCommand::Nearest;
        case BoardKey::Left:
            return arrow(CursorCommand::TowardLeft, CursorCommand::StepLeft,
                         CursorCommand::CellLeft);
        case BoardKey::Right:
            return arrow(CursorCommand::TowardRight, CursorCommand::StepRight,
                         CursorCommand::CellRight);
        case BoardKey::Up:
            return arrow(CursorCommand::TowardUp, CursorCommand::StepUp, CursorCommand::CellUp);
        case BoardKey::Down:
            return arrow(CursorCommand::TowardDown, CursorCommand::StepDown,
                         CursorCommand::CellDown);
        case BoardKey::Space:
            return m.ctrl ? CursorCommand::ToggleSelect : CursorCommand::LiftOrDrop;
        case BoardKey::Enter:
            return CursorCommand::LiftOrDrop;
        case BoardKey::Turn:
            return CursorCommand::Turn;
    }
    return CursorCommand::None;
}

PieceCursor::PieceCursor(const Table& table, const BoardLayout& layout, const PlayOptions& options,
                         const PieceMenuOptions& pieceMenu, GameWindow& window, PlayActions& play,
                         Announcements& announcements)
    : table_(table),
      layout_(layout),
      options_(options),
      pieceMenu_(pieceMenu),
      window_(window),
      play_(play),
      announcements_(announcements) {}

// The cursor keeps a bare piece number, which means something in one pool generation only. The
// methods that answer or act on the focus or the lift call this first, so that a number from an
// earlier pool is dropped before it is looked up.
void PieceCursor::Revalidate() {
    const TPool* pool = table_.Pool;
    if (pool == nullptr || table_.PoolGeneration != generation_ || focused_ > pool->Capacity) {
        // The window is told once: with no pool this branch runs at each call, but focused_ is 0
        // from the second on.
        if (focused_ != 0) window_.ShowPieceCursor(0, {}, "");
        focused_ = 0;
        lift_ = Lift::None;
        generation_ = table_.PoolGeneration;
    }
    // A lift can end without passing through this class, and LiftedPiece() then overrides lift_.
    // This comes before the strip test below, which spares a lifted piece, so that one call can
    // end the lift and drop the focus.
    if (lift_ != Lift::None && play_.LiftedPiece() == 0) lift_ = Lift::None;
    // A piece that left the board (into a tray) takes the cursor with it.
    if (focused_ != 0 && pool != nullptr && pool->Sprite(focused_) != nullptr &&
        pool->Sprite(focused_)->Strip == nullptr && lift_ == Lift::None) {
        // The edge filter takes the strip away as well, so a piece it hides loses the cursor here
        // too.
        window_.ShowPieceCursor(0, {}, "");
        focused_ = 0;
    }
}

int PieceCursor::Focused() {
    Revalidate();
    return focused_;
}

// Compares rectangles, so it costs little when nothing moved. A change that leaves the group's
// area as it was is not seen here; the commands that make one, such as ToggleSelect, call
// ShowFocus themselves.
void PieceCursor::Refresh() {
    Revalidate();
    if (focused_ != 0 && GroupArea(focused_) != shownArea_) ShowFocus();
}

bool PieceCursor::Lifted() {
    Revalidate();
    return lift_ != Lift::None;
}

bool PieceCursor::Loose(int n) const {
    const TPool* pool = table_.Pool;
    const TSprite* s = pool != nullptr ? pool->Sprite(n) : nullptr;
    // A piece the edge filter hides has no strip.
    return s != nullptr && s->Strip != nullptr && !IsPlaced(pool, n);
}

// Covers the frames of the whole group of n, not n alone; the result is empty when there is no
// pool.
Rect PieceCursor::GroupArea(int n) const {
    Rect area;
    if (table_.Pool == nullptr) return area;
    for (int m : table_.Groups.Members(n)) area = Union(area, FrameRectOf(table_.Pool, m));
    return area;
}

// In table coordinates: a piece at (200, 120) with its hot spot at (30, 25) gives (230, 145).
// Needs a pool, which a non-zero focused_ ensures after Revalidate.
Point PieceCursor::HotSpot(int n) const {
    const TPool& pool = *table_.Pool;
    return {pool.PositionX(n) + pool.HotSpotX(n), pool.PositionY(n) + pool.HotSpotY(n)};
}

// Built afresh at each call, since pieces move, join and get placed between commands. Piece
// numbers run from 1 to Capacity, which leaves 0 free to mean "no piece".
std::vector<PieceCursor::Stop> PieceCursor::Stops(bool edgesOnly) const {
    std::vector<Stop> stops;
    const TPool* pool = table_.Pool;
    if (pool == nullptr) return stops;
    for (int n = 1; n <= pool->Capacity; ++n) {
        if (!Loose(n)) continue;
        // In a group of 4, 7 and 9, piece 4 makes the stop and 7 and 9 are skipped.
        const std::vector<int>& members = table_.Groups.Members(n);
        // A group is one stop, at its lowest number.
        if (!members.empty() && *std::min_element(members.begin(), members.end()) != n) continue;
        // One member that is not Inner is enough to keep the whole group among the edge stops.
        if (edgesOnly && std::none_of(members.begin(), members.end(), [this](int m) {
                return KindOfPiece(m, layout_.Columns, layout_.Rows) != PieceKind::Inner;
            }))
            continue;
        const Rect area = GroupArea(n);
        stops.push_back({n, area, Centre(area)});
    }
    // Move relies on this order twice: to step to a neighbour by index, and for the binary search
    // that places a focused piece outside the list.
    std::sort(stops.begin(), stops.end(),
              [this](const Stop& a, const Stop& b) { return ReadsBefore(a, b); });
    return stops;
}

// With a CellSize of 50, centres at y 60 and y 98 share band 1 and x decides between them, while y
// 101 falls in band 2 and comes later whatever its x. The piece number settles equal places, so
// the order is the same at each call. The minimum of 1 keeps the division valid before a layout
// has a cell size.
bool PieceCursor::ReadsBefore(const Stop& a, const Stop& b) const {
    // Reading order: rows of a cell's height from the top, each from the left.
    const int band = std::max(1, layout_.CellSize);
    return std::tuple(a.centre.y / band, a.centre.x, a.piece) <
           std::tuple(b.centre.y / band, b.centre.x, b.piece);
}

std::string PieceCursor::Describe(int n) const {
    const TPool* pool = table_.Pool;
    const TSprite* s = pool != nullptr ? pool->Sprite(n) : nullptr;
    if (s == nullptr) return {};
    PieceTraits traits;
    traits.kind = KindOfPiece(n, layout_.Columns, layout_.Rows);
    const PieceCell* cell = FindCell(table_.Pieces, layout_.Columns, n);
    traits.turns = cell != nullptr ? cell->Rotation : 0;
    traits.circle = table_.Cut.TurnsInCircle();
    // The same test lets Run turn a piece, so the turn is told exactly when the player can change
    // it.
    traits.turnsShown = options_.RotationItem == 1;
    traits.placed = IsPlaced(pool, n);
    traits.groupSize = table_.Groups.Size(n);
    // The colours come from the first frame and its mask; without both, the description goes out
    // with no colours set.
    if (s->Strip != nullptr && !s->Strip->Frames.empty() && !s->Strip->Masks.empty())
        traits.colours = DominantColourNames(*s->Strip->Frames[0], *s->Strip->Masks[0],
                                             s->Strip->FrameWidth, s->Strip->FrameHeight);
    return DescribePiece(traits);
}

void PieceCursor::FocusOn(int n) {
    focused_ = n;
    generation_ = table_.PoolGeneration;
    ShowFocus();
}

// Also takes the cursor away: with focused_ at 0 the window gets piece 0, an empty area and no
// text. What is kept here serves later calls: Refresh compares with shownArea_, and PointerMoved
// sends description_ again.
void PieceCursor::ShowFocus() {
    description_ = focused_ != 0 ? Describe(focused_) : std::string();
    shownArea_ = focused_ != 0 ? GroupArea(focused_) : Rect{};
    window_.ShowPieceCursor(focused_, shownArea_, description_);
}

// Following the pointer changes the place and not the text, so description_ is reused rather than
// having Describe work out the colours at each move.
void PieceCursor::PointerMoved() {
    // A piece a click took up follows the pointer, and its outline with it.
    if (lift_ == Lift::Clicks && play_.LiftedPiece() != 0) {
        shownArea_ = GroupArea(focused_);
        window_.ShowPieceCursor(focused_, shownArea_, description_);
    }
}

bool PieceCursor::Key(BoardKey key, KeyModifiers modifiers) {
    return Run(CursorCommandFor(key, modifiers, Lifted()));
}

// True means the command was consumed, even when it changed nothing, such as Turn with no piece
// focused; false leaves the key to the caller.
bool PieceCursor::Run(CursorCommand command) {
    Revalidate();
    // During a pause a key only ends it, and while the game moves pieces itself keys wait.
    if (command == CursorCommand::None || !play_.CanMovePieces()) return false;
    switch (command) {
        case CursorCommand::LiftOrDrop:
            LiftOrDrop();
            break;
        case CursorCommand::StepLeft:
        case CursorCommand::CellLeft:
            Step(-1, 0, command == CursorCommand::CellLeft);
            break;
        case CursorCommand::StepRight:
        case CursorCommand::CellRight:
            Step(1, 0, command == CursorCommand::CellRight);
            break;
        case CursorCommand::StepUp:
        case CursorCommand::CellUp:
            Step(0, -1, command == CursorCommand::CellUp);
            break;
        case CursorCommand::StepDown:
        case CursorCommand::CellDown:
            Step(0, 1, command == CursorCommand::CellDown);
            break;
        case CursorCommand::Turn:
            if (options_.RotationItem == 1 && focused_ != 0) {
                // A lifted piece turns about the point that holds it, a resting one about its own
                // hot spot.
                play_.TurnPiece(focused_, lift_ != Lift::None ? pointer_ : HotSpot(focused_));
                // The turn can shift the piece's position under an unmoved pointer, and Step
                // rebuilds pointer_ from this offset. With the pointer at (300, 200) and the piece
                // going from (280, 170) to (270, 180), the offset goes from (20, 30) to (30, 20).
                if (lift_ != Lift::None)
                    liftOffset_ = {pointer_.x - table_.Pool->PositionX(focused_),
                                   pointer_.y - table_.Pool->PositionY(focused_)};
                ShowFocus();
            }
            break;
        case CursorCommand::ToggleSelect:
            if (lift_ == Lift::None && focused_ != 0 && Loose(focused_)) {
                play_.ToggleSelected(focused_);
                ShowFocus();
            }
            break;
        default:
            // Moving the cursor leaves what is taken up where it is.
            if (lift_ == Lift::None) Move(command);
            break;
    }
    return true;
}

// Moves the focus from stop to stop and leaves the pieces where they are; Run calls it with
// nothing lifted.
void PieceCursor::Move(CursorCommand command) {
    switch (command) {
        case CursorCommand::Next:
        case CursorCommand::Previous:
        case CursorCommand::NextEdge: {
            const std::vector<Stop> stops = Stops(command == CursorCommand::NextEdge);
            if (stops.empty()) return;
            // Matched by group, because the focused piece need not be the lowest number, which is
            // the one its stop carries.
            const auto at = std::find_if(stops.begin(), stops.end(), [this](const Stop& s) {
                return focused_ != 0 && table_.Groups.Together(s.piece, focused_);
            });
            // A focused piece that is no stop (placed since, say) is passed where it lies.
            std::size_t from = std::size_t(at - stops.begin());
            bool on = at != stops.end();
            // This also serves NextEdge from an inner piece, which the edge list does not hold:
            // the search finds the first edge stop after its place.
            if (!on && focused_ != 0) {
                const Rect area = GroupArea(focused_);
                const Stop here{focused_, area, Centre(area)};
                from = std::size_t(std::upper_bound(stops.begin(), stops.end(), here,
                                                    [this](const Stop& a, const Stop& b) {
                                                        return ReadsBefore(a, b);
                                                    }) -
                                   stops.begin());
            }
            // With five stops and the focus on index 3, Next gives 4 and Previous 2. With the
            // focus lying between 2 and 3, `from` is 3 and `on` false, so Next gives 3 and
            // Previous 2. With no focus `from` is 5: Next wraps to the first stop, Previous to the
            // last.
            std::size_t next = 0;
            if (command == CursorCommand::Previous)
                next = (from + stops.size() - 1) % stops.size();
            else
                next = (from + (on ? 1 : 0)) % stops.size();
            FocusOn(stops[next].piece);
            return;
        }
        case CursorCommand::Nearest: {
            const std::vector<Stop> stops = Stops(false);
            if (stops.empty()) return;
            Rect view = window_.VisibleTable();
            const Rect all{0, 0, table_.Board ? table_.Board->Width() : 0,
                           table_.Board ? table_.Board->Height() : 0};
            // Clipped to the board, so the centre is that of the table part in view: {-100, 0,
            // 700, 600} over a 1000 x 800 board becomes {0, 0, 700, 600}, centred on (350, 300)
            // instead of (300, 300).
            view = {std::max(view.left, all.left), std::max(view.top, all.top),
                    std::min(view.right, all.right), std::min(view.bottom, all.bottom)};
            const Point c = Centre(view);
            const auto best =
                std::min_element(stops.begin(), stops.end(), [c](const Stop& a, const Stop& b) {
                    // Squared distances order the stops as true ones would, without a root; long
                    // long keeps the products from overflowing.
                    auto d = [c](const Stop& s) {
                        const long long dx = s.centre.x - c.x, dy = s.centre.y - c.y;
                        return dx * dx + dy * dy;
                    };
                    return d(a) < d(b);
                });
            FocusOn(best->piece);
            return;
        }
        case CursorCommand::TowardLeft:
            Toward(-1, 0);
            return;
        case CursorCommand::TowardRight:
            Toward(1, 0);
            return;
        case CursorCommand::TowardUp:
            Toward(0, -1);
            return;
        case CursorCommand::TowardDown:
            Toward(0, 1);
            return;
        default:
            return;
    }
}

// Takes a unit direction along one axis. With no focus it starts at the first stop in reading
// order; with no stop that way the cursor stays, without wrapping round.
void PieceCursor::Toward(int dx, int dy) {
    const std::vector<Stop> stops = Stops(false);
    if (stops.empty()) return;
    if (focused_ == 0) {
        FocusOn(stops.front().piece);
        return;
    }
    const Point from = Centre(GroupArea(focused_));
    // The nearest stop that way, those within the wide cone of that direction first.
    long long best = LLONG_MAX;
    int chosen = 0;
    for (const Stop& s : stops) {
        if (table_.Groups.Together(s.piece, focused_)) continue;
        const long long along = (s.centre.x - from.x) * dx + (s.centre.y - from.y) * dy;
        const long long across =
            std::llabs((s.centre.x - from.x) * dy + (s.centre.y - from.y) * dx);
        // Leaves out stops behind the focus and those exactly beside it.
        if (along <= 0) continue;
        // Going right from (100, 100), a stop at (160, 110) has along 60 and across 10, so it
        // scores 80. One at (130, 180) has along 30 and across 80, more than twice along, so 190
        // plus 2^40. The large term ranks it after the stops inside the cone, yet still lets those
        // outside be compared by nearness.
        const long long score = along + 2 * across + (across > 2 * along ? (1LL << 40) : 0);
        if (score < best) {
            best = score;
            chosen = s.piece;
        }
    }
    if (chosen != 0) FocusOn(chosen);
}

void PieceCursor::LiftOrDrop() {
    if (lift_ != Lift::None) {
        lift_ = Lift::None;
        play_.DropPiece(pointer_);
        // The last piece home: nothing is left for the cursor.
        if (Stops(false).empty()) focused_ = 0;
        ShowFocus();
        return;
    }
    if (focused_ == 0) return;
    // A fixed placed piece stays where it is, as it does under the mouse.
    if (pieceMenu_.LockPlaced && IsPlaced(table_.Pool, focused_)) return;
    // The keys have no real pointer, so pointer_ plays its part from here: it starts on the hot
    // spot, Step moves it and DropPiece is given it.
    pointer_ = HotSpot(focused_);
    play_.LiftPiece(focused_, pointer_);
    if (play_.LiftedPiece() == 0) return;
    lift_ = Lift::Keys;
    // Taken from the game rather than assumed, so that the focus names the piece it reports as
    // lifted.
    focused_ = play_.LiftedPiece();
    liftOffset_ = {pointer_.x - table_.Pool->PositionX(focused_),
                   pointer_.y - table_.Pool->PositionY(focused_)};
    ShowFocus();
    AnnounceLiftedPlace();
}

void PieceCursor::AnnounceLiftedPlace() {
    const Point c = Centre(GroupArea(focused_));
    announcements_.LiftedAt(c, table_.Board ? table_.Board->Width() : 0,
                            table_.Board ? table_.Board->Height() : 0);
}

// `cell` moves by the layout's cell size as it is; the small step is in logical pixels and goes
// through DeviceLength first.
void PieceCursor::Step(int dx, int dy, bool cell) {
    if (lift_ == Lift::None) return;
    const int step = cell ? std::max(1, layout_.CellSize) : play_.DeviceLength(kStep);
    dx *= step;
    dy *= step;
    play_.MovePointer({pointer_.x + dx, pointer_.y + dy});
    // The pointer follows the piece, which stays on the table.
    pointer_ = {table_.Pool->PositionX(focused_) + liftOffset_.x,
                table_.Pool->PositionY(focused_) + liftOffset_.y};
    ShowFocus();
    AnnounceLiftedPlace();
}

// False when nothing was lifted, so the caller can give the key another use. The focus stays on
// the piece, and ShowFocus reads its area again once it is back.
bool PieceCursor::Cancel() {
    Revalidate();
    if (lift_ == Lift::None) return false;
    lift_ = Lift::None;
    play_.CancelLift();
    ShowFocus();
    return true;
}

// True means the press is used up here; false lets the caller treat it as an ordinary press.
bool PieceCursor::PointerPressed(bool left, Point at) {
    Revalidate();
    if (lift_ != Lift::None) {
        // The next click drops what a key or a click took up; a right click puts it back.
        if (!left) {
            Cancel();
        } else {
            // Read before lift_ is cleared, since it decides the drop point: a piece taken up by a
            // click goes where this click lands, one lifted by keys stays where the keys brought
            // it.
            const bool clicked = lift_ == Lift::Clicks;
            lift_ = Lift::None;
            const Point drop = clicked ? at : pointer_;
            // Brings the piece to the click before the drop, in case the last pointer move was
            // reported elsewhere.
            if (clicked) play_.MovePointer(drop);
            play_.DropPiece(drop);
            ShowFocus();
        }
        // Its release is the cursor's too.
        swallowRelease_ = true;
        return true;
    }
    // A press of the mouse takes the cursor away: the pointer is the player's hand now.
    if (focused_ != 0) {
        focused_ = 0;
        ShowFocus();
    }
    // Set at each ordinary press, so a right press also clears a left one remembered from before.
    pressed_ = left && options_.ClickToMove;
    pressAt_ = at;
    return false;
}

bool PieceCursor::PointerReleased(Point at) {
    // Tested first: the release of a press that dropped or put back a piece must not count as a
    // new click.
    if (swallowRelease_) {
        swallowRelease_ = false;
        return true;
    }
    if (!pressed_) return false;
    pressed_ = false;
    // Each axis is compared on its own and the limit itself still counts: if DeviceLength gives 8,
    // a release 8 pixels away is a click and one 9 away is a drag.
    const int slop = play_.DeviceLength(kClickSlop);
    // A press and release in place takes the piece up until the next click; a drag drops as
    // it always does.
    if (!options_.ClickToMove || play_.LiftedPiece() == 0 || std::abs(at.x - pressAt_.x) > slop ||
        std::abs(at.y - pressAt_.y) > slop)
        return false;
    // The game has lifted the piece already, so nothing is lifted here; returning true tells the
    // caller not to drop it. The press cleared the focus, hence focus, generation and offset are
    // all set anew for the lift that PointerMoved and the next press carry on.
    lift_ = Lift::Clicks;
    focused_ = play_.LiftedPiece();
    generation_ = table_.PoolGeneration;
    pointer_ = at;
    liftOffset_ = {at.x - table_.Pool->PositionX(focused_),
                   at.y - table_.Pool->PositionY(focused_)};
    ShowFocus();
    return true;
}

}  // namespace morcel
