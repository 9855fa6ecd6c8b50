// The trays: pieces kept apart beside the board, their views, their sorting and their lines in
// the settings file.
#include "game/Trays.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "game/Chronometer.h"
#include "game/ColourSort.h"
#include "game/Completion.h"
#include "game/Dealer.h"
#include "game/Moves.h"
#include "game/Pieces.h"
#include "game/Play.h"
#include "game/Spread.h"
#include "game/TableAids.h"
#include "game/WindowModel.h"
#include "platform/Translate.h"
#include "sprites/Album.h"
#include "sprites/Toon.h"

namespace morcel {

namespace {

// Room round each piece in a tray's cell.
constexpr int kCellMargin = 4;

// The switch has no default; the last return serves a value that is none of the listed families.
const char* FamilyName(ColourFamily family) {
    switch (family) {
        case ColourFamily::Reds:
            return Tr("Rouges");
        case ColourFamily::Oranges:
            return Tr("Oranges");
        case ColourFamily::Browns:
            return Tr("Bruns");
        case ColourFamily::Yellows:
            return Tr("Jaunes");
        case ColourFamily::Greens:
            return Tr("Verts");
        case ColourFamily::Cyans:
            return Tr("Cyans");
        case ColourFamily::Blues:
            return Tr("Bleus");
        case ColourFamily::Purples:
            return Tr("Violets");
        case ColourFamily::Pinks:
            return Tr("Roses");
        case ColourFamily::Lights:
            return Tr("Clairs");
        case ColourFamily::Greys:
            return Tr("Gris");
        case ColourFamily::Darks:
            return Tr("Sombres");
    }
    return Tr("Gris");
}

// The colour groups' names, light to dark: two of a family are its light and its dark ones,
// more are numbered.
std::vector<std::string> ColourNames(const std::vector<ColourFamily>& families) {
    std::vector<std::string> names(families.size());
    for (std::size_t i = 0; i < families.size(); ++i) {
        const ColourFamily f = families[i];
        const int total = int(std::count(families.begin(), families.end(), f));
        // Counts the entries of the same family before this one, so it relies on the light-to-dark
        // order. Two Blues get ranks 0 and 1, hence "Bleus clairs" and "Bleus foncés"; three are
        // numbered 1 to 3, and so are two Greys, which are no hue.
        const int rank = int(std::count(families.begin(), families.begin() + long(i), f));
        const std::string base = FamilyName(f);
        const bool hue =
            f != ColourFamily::Lights && f != ColourFamily::Greys && f != ColourFamily::Darks;
        if (total == 1)
            names[i] = base;
        else if (total == 2 && hue)
            names[i] = Fill(rank == 0 ? Tr("%1 clairs") : Tr("%1 foncés"), {base});
        else
            names[i] = base + " " + std::to_string(rank + 1);
    }
    return names;
}

// The flat sides of a piece, and its tabs: the sides whose curve bulges out of its cell.
int FlatSides(const PieceCell& c) {
    // Code 0 marks a flat side. A corner piece has two of them, and a piece at the end of a single
    // row has three.
    return int(c.LeftSide == 0) + int(c.TopSide == 0) + int(c.RightSide == 0) +
           int(c.BottomSide == 0);
}
// The codes read the opposite way on facing sides: 2 is a tab on the left and bottom, 1 on the top
// and right. So one code 1 on an upright edge is a tab for the piece whose right side it is, and
// none for the piece whose left side it is. Left 2, top 1, right 2, bottom 0 make two tabs.
int Tabs(const PieceCell& c) {
    return int(c.LeftSide == 2) + int(c.TopSide == 1) + int(c.RightSide == 1) +
           int(c.BottomSide == 2);
}

}  // namespace

Trays::Trays(GameWindow& window, GameState& state, const WindowModel& model,
             const OptionValues& options, const Chronometer& chronometer, Moves& moves,
             TableAids& aids, Completion& completion, Play& play, Dealer& dealer)
    : window_(window),
      table_(state.table),
      layout_(state.layout),
      menu_(options.PiecesMenu),
      state_(state),
      model_(model),
      chronometer_(chronometer),
      moves_(moves),
      aids_(aids),
      completion_(completion),
      play_(play),
      dealer_(dealer) {}

Trays::~Trays() = default;

// ---- The commands.

bool Trays::MoveAllowed() const {
    // The common gate of the commands below. It is asked before a record is opened, so that a
    // refused command leaves no step behind.
    return play_.PlayAllowed() && !play_.CurrentDrag() && !chronometer_.Paused();
}

void Trays::RemoveTray(int tray) {
    if (!MoveAllowed()) return;
    // The record is taken before the trays change and committed after the last change, so that the
    // step spans the whole operation. The other commands keep the same order.
    MoveRecord move = moves_.Record(0);
    Remove(tray, model_.RoomInView(), dealer_.PictureFrameRect(), layout_.TabSize);
    move.Commit();
}

void Trays::SendToTray(int tray, int focused, std::optional<Point> at) {
    if (!MoveAllowed()) return;
    const std::vector<int>& selected = aids_.CurrentSelection().Pieces();
    // A focused piece takes precedence over the point, and without either n stays 0, which means
    // the selection. With 3 and 7 selected, a focused 5 goes alone, while a focused 7 takes 3
    // along.
    const int n = focused > 0 ? focused : at ? play_.PickPiece(at->x, at->y) : 0;
    const bool alone = n > 0 && std::find(selected.begin(), selected.end(), n) == selected.end();
    // This has to be a copy: Send unmarks pieces as they leave the table while it is still walking
    // the list, and `selected` refers to the selection itself.
    const std::vector<int> pieces = alone ? std::vector<int>{n} : selected;
    if (pieces.empty()) return;
    MoveRecord move = moves_.Record(0);
    Send(pieces, tray);
    move.Commit();
}

void Trays::MovePiece(int piece, int tray) {
    if (!MoveAllowed()) return;
    MoveRecord move = moves_.Record(0);
    Send({piece}, tray);
    move.Commit();
}

void Trays::TakeFromTray(int piece, int x, int y) {
    if (!MoveAllowed() || Holding(piece) == 0) return;
    MoveRecord move = moves_.Record(0);
    TakeOut(piece, {x, y});
    // The drop and the check for completion come before the commit, so what they do falls within
    // the same step as the taking out.
    if (!aids_.Hidden(piece)) play_.DropPiece(piece);
    completion_.CheckCompletion();
    move.Commit();
}

void Trays::AllBackOnTable() {
    if (!MoveAllowed()) return;
    MoveRecord move = moves_.Record(0);
    // Tray 0 stands for every tray here.
    AllBack(0, model_.RoomInView(), dealer_.PictureFrameRect(), layout_.TabSize);
    move.Commit();
}

void Trays::SortIntoTrays(const TraySortRequest& how) {
    if (!MoveAllowed()) return;
    MoveRecord move = moves_.Record(0);
    Sort(how, ColourToPixel(state_.pictures.CutColour));
    move.Commit();
}

// ---- The trays.

std::vector<int> Trays::Shown() const {
    // Trays are numbered from 1, and slot t - 1 of the lists belongs to tray t.
    std::vector<int> out;
    for (int t = 1; t <= Slots(); ++t)
        if (!At(t).removed && !At(t).hidden) out.push_back(t);
    return out;
}

// A removed tray keeps its slot and is only left out here. The numbers of the trays after it
// therefore stay valid, in TrayOf as well as in steps that can still be undone.
std::vector<int> Trays::Listed() const {
    std::vector<int> out;
    for (int t = 1; t <= Slots(); ++t)
        if (!At(t).removed) out.push_back(t);
    return out;
}

// Gives 0, no tray, also for a number out of range and while TrayOf is still empty, so callers
// need no check of their own.
int Trays::Holding(int n) const {
    return n >= 0 && std::size_t(n) < table_.TrayOf.size() ? table_.TrayOf[std::size_t(n)] : 0;
}

// TrayOf is indexed by piece number, from 1 to Capacity, hence the one entry more. It only grows
// here: entries already set are kept and new ones start at 0, in no tray.
void Trays::EnsureTable() {
    if (table_.Pool != nullptr && table_.TrayOf.size() < std::size_t(table_.Pool->Capacity) + 1)
        table_.TrayOf.resize(std::size_t(table_.Pool->Capacity) + 1, 0);
}

// Counts the trays that are not removed rather than the slots.
std::string Trays::NextName() const {
    return Fill(Tr("Plateau %1"), {std::to_string(Listed().size() + 1)});
}

int Trays::Make(const std::string& name) {
    if (table_.Pool == nullptr) return 0;
    // Removed trays count too, because their slots are not used again.
    if (Slots() >= kMaxTrays) {
        window_.ShowStatus(
            Fill(Tr("Une partie a au plus %1 plateaux."), {std::to_string(kMaxTrays)}));
        return 0;
    }
    EnsureTable();
    const std::string clean = TrayName(name);
    // trays_ and views_ run in parallel: whoever adds to one must add to the other, or ViewOf
    // would read past the end. The two flags are hidden and removed, in that order.
    trays_.push_back({clean.empty() ? NextName() : clean, false, false, {}});
    views_.emplace_back();
    Changed();
    return Slots();
}

void Trays::Rename(int tray, const std::string& name) {
    if (!Exists(tray)) return;
    // A name of which TrayName leaves nothing is ignored and the old one stays.
    const std::string clean = TrayName(name);
    if (clean.empty()) return;
    Slot(tray).name = clean;
    Changed();
}

void Trays::SetHidden(int tray, bool hidden) {
    if (!Exists(tray) || At(tray).hidden == hidden) return;
    Slot(tray).hidden = hidden;
    Changed();
}

// The filter affects only what a tray displays; the pieces it holds back remain in the tray's
// list.
bool Trays::Shows(int n) const {
    // While the edge-only filter is on, a tray shows its edge pieces only.
    return !menu_.EdgesOnly || state_.IsBorderPiece(n);
}

// Moves piece n into a tray from the table or from another tray, and changes only the lists, the
// strip and the layer. The caller must have called EnsureTable, and afterwards recompose the areas
// gathered in `erased`, lay out the trays again and report the change. Gathering them lets a batch
// of pieces be repainted once.
void Trays::Enter(int n, int tray, std::vector<Rect>& erased) {
    TPool& pool = *table_.Pool;
    const int from = Holding(n);
    if (from == tray) return;
    // A piece that comes from another tray is already off the board, so only the old list has to
    // let it go.
    if (from != 0) {
        std::vector<int>& old = Slot(from).pieces;
        old.erase(std::remove(old.begin(), old.end(), n), old.end());
    } else {
        aids_.Unmark(n);
        // The area must be read before the strip is taken away, since it comes from the sprite as
        // it still stands on the board.
        if (const TSprite* s = pool.Sprite(n); s != nullptr && s->Strip != nullptr)
            erased.push_back(UnionRect(FrameRectOf(&pool, n), s->DestRect));
        pool.SetStrip(n, "");
    }
    // The number is stored in eight bits, so kMaxTrays must not go beyond 255.
    table_.TrayOf[std::size_t(n)] = std::uint8_t(tray);
    Slot(tray).pieces.push_back(n);
    // Arrival order is the layer order: an undo puts the tray back in it.
    ++table_.TopLayer;
    pool.BringToTop(n, table_.TopLayer);
}

// Undoes what Enter did to the list, the number and the strip, and does nothing for a piece in no
// tray. Position and layer stay as they are: the caller sets them, and lays out the tray the piece
// has left.
void Trays::Exit(int n) {
    const int from = Holding(n);
    if (from == 0) return;
    std::vector<int>& old = Slot(from).pieces;
    old.erase(std::remove(old.begin(), old.end(), n), old.end());
    table_.TrayOf[std::size_t(n)] = 0;
    TPool& pool = *table_.Pool;
    pool.SetStrip(n, StripName(n));
    // Out on the table, the edge-only filter hides an inner piece as it hides any other.
    if (menu_.EdgesOnly && !state_.IsBorderPiece(n)) pool.SetStrip(n, "");
}

// Returns how many pieces really moved. Placed pieces, numbers without a sprite, members of a
// group and pieces already in the tray are passed over, so the result may be less than the list's
// length or 0.
int Trays::Send(const std::vector<int>& pieces, int tray) {
    if (table_.Pool == nullptr || !Exists(tray)) return 0;
    EnsureTable();
    TPool& pool = *table_.Pool;
    std::vector<Rect> erased;
    int sent = 0;
    bool groups = false;
    for (int n : pieces) {
        if (pool.Sprite(n) == nullptr || IsPlaced(&pool, n)) continue;
        if (table_.Groups.Size(n) > 1) {
            groups = true;
            continue;
        }
        if (Holding(n) == tray) continue;
        Enter(n, tray, erased);
        ++sent;
    }
    pool.RecomposeAreas(erased);
    // The message appears even if other pieces of the same list were sent.
    if (groups) window_.ShowStatus(Tr("Un groupe ne va pas dans un plateau."));
    if (sent > 0) {
        // A hidden tray that receives something is shown, so that the pieces do not vanish from
        // sight.
        if (At(tray).hidden) Slot(tray).hidden = false;
        // The pieces may have come from several trays, so every listed one is laid out; Relayout
        // finds for itself which of them need drawing.
        for (int t : Listed()) Relayout(t);
        Changed();
    }
    return sent;
}

bool Trays::TakeOut(int n, Point at) {
    if (table_.Pool == nullptr || Holding(n) == 0) return false;
    TPool& pool = *table_.Pool;
    // Remembered before Exit, which sets the piece's tray number to 0; the tray is still needed
    // for the layout below.
    const int tray = Holding(n);
    Exit(n);
    const TToon* strip = table_.Album ? table_.Album->FindStrip(StripName(n)) : nullptr;
    const int w = strip != nullptr ? strip->FrameWidth : 0;
    const int h = strip != nullptr ? strip->FrameHeight : 0;
    // The middle, as a drag's hot spot, stays on the table.
    const int width = table_.Board ? table_.Board->Width() : layout_.TableWidth;
    const int height = table_.Board ? table_.Board->Height() : layout_.TableHeight;
    // The point is clamped first and half the frame taken off after, so the piece may hang over
    // the edge by half its size. On a table 800 wide a frame of 60 dropped at 1000 gets x = 800 -
    // 30 = 770. Without a strip the size is 0 and the point itself is the corner.
    const int x = std::clamp(at.x, 0, std::max(width, 0)) - w / 2;
    const int y = std::clamp(at.y, 0, std::max(height, 0)) - h / 2;
    pool.SetPosition(n, x, y);
    SetPlaced(pool, n, false);
    ++table_.TopLayer;
    pool.BringToTop(n, table_.TopLayer);
    pool.MoveSprite(n);
    Relayout(tray);
    Changed();
    return true;
}

// Puts pieces held in trays on free places of the table. The pool and the album must exist, which
// AllBack checks beforehand; laying out the trays and reporting the change are left to it as well.
void Trays::Lay(const std::vector<int>& pieces, const Rect& area, const Rect& keepOut, int tab) {
    TPool& pool = *table_.Pool;
    std::vector<SpreadItem> items;
    // One item is made for each piece, even without a strip, because the plan's indices are used
    // below as indices into `pieces`.
    for (int n : pieces) {
        const TToon* strip = table_.Album->FindStrip(StripName(n));
        items.push_back({strip != nullptr ? strip->FrameWidth : 0,
                         strip != nullptr ? strip->FrameHeight : 0,
                         {pool.PositionX(n), pool.PositionY(n)}});
    }
    // Away from every loose piece that lies on the table and shows.
    std::vector<Rect> obstacles;
    // This must run before the first Exit: that gives a piece its strip back, and the pieces would
    // then be obstacles to themselves.
    for (int n = 1; n <= pool.Capacity; ++n) {
        const TSprite* s = pool.Sprite(n);
        if (s == nullptr || s->Strip == nullptr || IsPlaced(&pool, n)) continue;
        obstacles.push_back(FrameRectOf(&pool, n));
    }
    const SpreadPlan plan = PlanSpread(area, keepOut, obstacles, items, tab);
    std::vector<int> moved;
    // The order decides the layers: each piece goes on top of the one before, so the last in the
    // plan's order lies uppermost. A place belongs to its item's index, not to its position in
    // that order.
    for (int i : plan.order) {
        const int n = pieces[std::size_t(i)];
        const Point at = plan.places[std::size_t(i)];
        Exit(n);
        pool.SetPosition(n, at.x, at.y);
        SetPlaced(pool, n, false);
        ++table_.TopLayer;
        pool.BringToTop(n, table_.TopLayer);
        moved.push_back(n);
    }
    pool.MoveSprites(moved);
}

void Trays::AllBack(int tray, const Rect& area, const Rect& keepOut, int tab) {
    if (table_.Pool == nullptr || !table_.Album) return;
    // The numbers are gathered into a list of their own because Exit erases from the trays' lists
    // while Lay is still walking this one. Hidden trays give up their pieces too.
    std::vector<int> pieces;
    for (int t = 1; t <= Slots(); ++t)
        if (tray == 0 || t == tray)
            pieces.insert(pieces.end(), At(t).pieces.begin(), At(t).pieces.end());
    if (pieces.empty()) return;
    Lay(pieces, area, keepOut, tab);
    for (int t : Listed()) Relayout(t);
    Changed();
}

void Trays::Remove(int tray, const Rect& area, const Rect& keepOut, int tab) {
    if (!Exists(tray)) return;
    AllBack(tray, area, keepOut, tab);
    // The slot is marked and not erased, so the other trays keep their numbers and FollowTable can
    // bring this one back. Its view starts afresh and has no image until SetView gives it one.
    Slot(tray).removed = true;
    Slot(tray).hidden = false;
    views_[std::size_t(tray - 1)] = View{};
    Changed();
}

// Spreads every loose piece over trays by the chosen criteria. The refusals all come before the
// first tray is touched, so a false result means that nothing has changed. Trays emptied by the
// sort stay in the list.
bool Trays::Sort(const TraySortRequest& how, std::uint32_t skip) {
    if (table_.Pool == nullptr || !table_.Album) return false;
    if (!how.byColour && !how.byKind && !how.byShape) return false;
    TPool& pool = *table_.Pool;
    // Loose pieces alone, on the table or in a tray.
    std::vector<int> pieces;
    for (int n = 1; n <= pool.Capacity; ++n) {
        if (pool.Sprite(n) == nullptr || IsPlaced(&pool, n) || table_.Groups.Size(n) > 1) continue;
        // Numbers without a cell are left out here, since the loop that makes the keys looks up
        // the cell of each remaining piece.
        if (FindCell(table_.Pieces, layout_.Columns, n) == nullptr) continue;
        pieces.push_back(n);
    }
    if (pieces.empty()) return false;

    ColourSortResult colours;
    std::vector<std::string> colourNames;
    if (how.byColour) {
        std::vector<ColourItem> items;
        // An item is added for every piece, with a null image if there is no strip or frame, so
        // that colours.group[i] below belongs to pieces[i].
        for (int n : pieces) {
            const TToon* strip = table_.Album->FindStrip(StripName(n));
            items.push_back({strip != nullptr && !strip->Frames.empty()
                                 ? strip->Frames.front().get()
                                 : nullptr});
        }
        colours =
            SortByColour(items, std::clamp(how.colours, kMinSortColours, kMaxSortColours), skip);
        colourNames = ColourNames(colours.families);
    }
    // Each piece's key: colour group, kind, shape; the trays follow the keys' order. The classic
    // cut's kind and tabs come from its side codes; a cut of cells knows its border pieces
    // (no corners) and shapes them by their neighbours.
    const bool cells = table_.Cut.HasCells();
    const std::vector<std::vector<int>> neighbours =
        cells && how.byShape ? table_.Cut.Adjacency() : std::vector<std::vector<int>>{};
    using Key = std::tuple<int, int, int>;
    std::map<Key, std::vector<int>> sorted;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int n = pieces[i];
        const PieceCell& cell = CellOf(table_.Pieces, layout_, n);
        const int flats = FlatSides(cell);
        // A negative group, given to a piece without a colour group, counts as group 0. A
        // criterion that is not asked for leaves 0 in the key and so splits nothing.
        const int colour = how.byColour ? std::max(colours.group[i], 0) : 0;
        int kind = 0;
        // 0 is a corner, 1 an edge piece, 2 an inner one, the order of the names in nameOf. Two
        // flat sides or more make a corner; a cut of cells only ever gives 1 or 2.
        if (how.byKind)
            kind = cells ? (state_.IsBorderPiece(n) ? 1 : 2) : flats >= 2 ? 0 : flats == 1 ? 1 : 2;
        int shape = 0;
        if (how.byShape)
            shape = !cells                               ? Tabs(cell)
                    : std::size_t(n) < neighbours.size() ? int(neighbours[std::size_t(n)].size())
                                                         : 0;
        // Pieces were collected by ascending number, so they reach their tray in that order, while
        // the map yields the keys by colour, then kind, then shape.
        sorted[{colour, kind, shape}].push_back(n);
    }
    // Only the criteria asked for appear in the name. Sorting the classic cut by kind and shape,
    // the key (0, 1, 2) gives "Bords · 2 tenons" when the texts are not translated.
    const auto nameOf = [&](const Key& key) {
        std::vector<std::string> parts;
        if (how.byColour && std::size_t(std::get<0>(key)) < colourNames.size())
            parts.push_back(colourNames[std::size_t(std::get<0>(key))]);
        if (how.byKind) {
            const char* kinds[] = {Tr("Coins"), Tr("Bords"), Tr("Intérieur")};
            parts.push_back(kinds[std::get<1>(key)]);
        }
        if (how.byShape) {
            const int k = std::get<2>(key);
            const auto count = static_cast<unsigned long>(k);
            parts.push_back(Fill(cells ? TrN("%1 voisine", "%1 voisines", count)
                                       : TrN("%1 tenon", "%1 tenons", count),
                                 {std::to_string(k)}));
        }
        std::string name;
        for (const std::string& p : parts) name += (name.empty() ? "" : " · ") + p;
        return name;
    };
    // A tray of the same name is filled again; the others are made, if there is room.
    const auto find = [this](const std::string& name) {
        // Only trays still listed are searched, so a removed tray of that name is not filled
        // again; the first match wins.
        for (int t : Listed())
            if (At(t).name == name) return t;
        return 0;
    };
    // The missing trays are counted before any is made, so that a sort that does not fit is
    // refused whole instead of stopping halfway. Names are compared as TrayName leaves them, the
    // form in which the sort stores them.
    int needed = 0;
    for (const auto& [key, members] : sorted)
        if (find(TrayName(nameOf(key))) == 0) ++needed;
    if (Slots() + needed > kMaxTrays) {
        window_.ShowStatus(
            Fill(Tr("Ce tri ferait plus de %1 plateaux."), {std::to_string(kMaxTrays)}));
        return false;
    }
    EnsureTable();
    std::vector<Rect> erased;
    for (const auto& [key, members] : sorted) {
        const std::string name = TrayName(nameOf(key));
        int tray = find(name);
        if (tray == 0) {
            trays_.push_back({name, false, false, {}});
            views_.emplace_back();
            tray = Slots();
        }
        Slot(tray).hidden = false;
        // Enter skips a piece that is already in the right tray, so such a piece keeps its place
        // there.
        for (int n : members) Enter(n, tray, erased);
    }
    pool.RecomposeAreas(erased);
    for (int t : Listed()) Relayout(t);
    Changed();
    return true;
}

// Takes the piece out of its tray without giving it a new position or layer, unlike TakeOut.
void Trays::Leave(int n) {
    if (table_.Pool == nullptr || Holding(n) == 0) return;
    const int tray = Holding(n);
    Exit(n);
    Relayout(tray);
    Changed();
}

void Trays::EmptyAll() {
    if (trays_.empty()) return;
    // Membership is wiped directly instead of through Exit, so the pieces' strips on the board are
    // not restored here. The trays remain, with their names and numbers.
    std::fill(table_.TrayOf.begin(), table_.TrayOf.end(), 0);
    for (Tray& t : trays_) t.pieces.clear();
    for (int t : Listed()) Relayout(t);
    Changed();
}

void Trays::Clear() {
    // Read before the lists are cleared, so that the window is told only if there were trays to
    // lose.
    const bool had = !trays_.empty();
    trays_.clear();
    views_.clear();
    table_.TrayOf.clear();
    // Makes CellSide measure the strips again at its next call, as another set of pieces may have
    // other sizes.
    cell_ = 0;
    if (had) Changed();
}

// Brings the trays' lists and the board into line with TrayOf after it was changed from elsewhere,
// as by an undo. The lists are rebuilt and compared with the old ones; only if they differ are
// strips, layouts and window updated.
void Trays::FollowTable() {
    if (table_.Pool == nullptr || trays_.empty()) return;
    TPool& pool = *table_.Pool;
    std::vector<std::vector<int>> before;
    for (const Tray& t : trays_) before.push_back(t.pieces);
    // The trays' pieces again from TrayOf, in the order of their layers (their arrival).
    for (Tray& t : trays_) t.pieces.clear();
    std::vector<std::pair<int, int>> held;  // layer, piece
    for (int n = 1; n < int(table_.TrayOf.size()) && n <= pool.Capacity; ++n) {
        const int t = table_.TrayOf[std::size_t(n)];
        if (t == 0) continue;
        // A number beyond the slots names no tray, and Slot could not be asked for it, so the
        // piece is taken as lying on the table.
        if (t > Slots()) {
            table_.TrayOf[std::size_t(n)] = 0;
            continue;
        }
        const TSprite* s = pool.Sprite(n);
        held.emplace_back(s != nullptr ? s->Layer : 0, n);
    }
    // Sorting by layer restores the order of arrival, because Enter gives each newcomer the top
    // layer. Pieces 4 and 9 on layers 31 and 28 come back as 9, 4; on equal layers the lower
    // number is first.
    std::stable_sort(held.begin(), held.end());
    for (const auto& [layer, n] : held) {
        Tray& t = Slot(Holding(n));
        // An undo that puts pieces into a removed tray brings the tray back.
        t.removed = false;
        t.pieces.push_back(n);
    }
    bool same = true;
    for (std::size_t t = 0; t < trays_.size() && same; ++t) same = before[t] == trays_[t].pieces;
    if (same) return;
    // Pieces that went into a tray leave the board; those that came out show, unless the
    // edge-only filter hides them (a piece out of a tray is alone).
    std::vector<Rect> erased;
    std::vector<int> shown;
    // The strip tells which side of the change a piece is on: one held in a tray but still with a
    // strip has just gone in, one held nowhere and without a strip has come out or is filtered.
    for (int n = 1; n <= pool.Capacity; ++n) {
        const TSprite* s = pool.Sprite(n);
        if (s == nullptr) continue;
        if (Holding(n) != 0) {
            if (s->Strip == nullptr) continue;
            aids_.Unmark(n);
            erased.push_back(UnionRect(FrameRectOf(&pool, n), s->DestRect));
            pool.SetStrip(n, "");
        } else if (s->Strip == nullptr &&
                   !(menu_.EdgesOnly && !IsPlaced(&pool, n) && !state_.IsBorderPiece(n))) {
            pool.SetStrip(n, StripName(n));
            shown.push_back(n);
        }
    }
    pool.RecomposeAreas(erased);
    pool.MoveSprites(shown);
    for (int t : Listed()) Relayout(t);
    Changed();
}

// Compares the setting with the one last applied, so it may be called at any time and acts only on
// a change. The new value is kept even while there are no trays.
void Trays::Refilter() {
    if (edgesOnly_ == menu_.EdgesOnly) return;
    edgesOnly_ = menu_.EdgesOnly;
    if (trays_.empty()) return;
    for (int t : Listed()) Relayout(t);
    Changed();
}

void Trays::Save(SavedGame& saved) const {
    const std::vector<int> listed = Listed();
    if (listed.empty()) return;
    std::vector<int> number(trays_.size() + 1, 0);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        // The file knows no removed trays, so the others are numbered anew without gaps: if slot 2
        // of three is removed, slots 1 and 3 are saved as 1 and 2. A 0 left in the table marks a
        // removed slot.
        number[std::size_t(listed[i])] = int(i) + 1;
        saved.trays.push_back({At(listed[i]).name, At(listed[i]).hidden});
    }
    // Fills in tray and rank on pieces that are already in the list, so saved.pieces must be
    // complete before this call. The rank is the place in the tray, from 0.
    for (SavedPiece& p : saved.pieces) {
        const int t = Holding(p.number);
        if (t == 0 || number[std::size_t(t)] == 0) continue;
        const std::vector<int>& pieces = At(t).pieces;
        p.tray = number[std::size_t(t)];
        p.rank = int(std::find(pieces.begin(), pieces.end(), p.number) - pieces.begin());
    }
}

// The sprites must exist before this is called. As the saved trays have no gaps, a saved number is
// directly the slot made for it here.
void Trays::Restore(const SavedGame& saved) {
    Clear();
    if (table_.Pool == nullptr || saved.trays.empty()) return;
    EnsureTable();
    for (const SavedTray& t : saved.trays) {
        trays_.push_back({t.name, t.hidden, false, {}});
        views_.emplace_back();
    }
    std::vector<const SavedPiece*> held;
    // A piece with a tray number out of range, one marked as placed or one without a sprite is
    // skipped and stays out of the trays.
    for (const SavedPiece& p : saved.pieces)
        if (p.tray >= 1 && p.tray <= Slots() && !p.placed && table_.Pool->Sprite(p.number))
            held.push_back(&p);
    // Entering by tray and then by rank rebuilds both the lists and the layers, from which
    // FollowTable later reads the order again.
    std::stable_sort(held.begin(), held.end(), [](const SavedPiece* a, const SavedPiece* b) {
        return std::tie(a->tray, a->rank) < std::tie(b->tray, b->rank);
    });
    std::vector<Rect> erased;
    for (const SavedPiece* p : held) Enter(p->number, p->tray, erased);
    table_.Pool->RecomposeAreas(erased);
    for (int t : Listed()) Relayout(t);
    Changed();
}

// ---- Views.

int Trays::CellSide() const {
    // One cell size serves all trays and is measured once, then kept in cell_. Before there are
    // strips to measure the answer is 1 and nothing is kept; it is never 0, because callers divide
    // by it.
    if (cell_ > 0 || !table_.Album || table_.Pool == nullptr) return std::max(cell_, 1);
    int side = 1;
    for (int n = 1; n <= table_.Pool->Capacity; ++n)
        if (const TToon* s = table_.Album->FindStrip(StripName(n)))
            side = std::max({side, s->FrameWidth, s->FrameHeight});
    // The longest side of any strip plus the margin: if the largest frame is 70 x 64, the cells
    // are 74 square.
    cell_ = side + kCellMargin;
    return cell_;
}

int Trays::Columns(const View& view) const {
    // A view narrower than one cell still gets one column: with cells of 74, a width of 300 gives
    // 4 columns and a width of 50 gives 1.
    return std::max(1, view.width / CellSide());
}

// Does not check the number; callers make sure that the tray exists.
Trays::View& Trays::ViewOf(int tray) {
    return views_[std::size_t(tray - 1)];
}

void Trays::SetView(int tray, int width, int height) {
    if (!Exists(tray)) return;
    View& v = ViewOf(tray);
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (v.image && v.width == width && v.height == height) return;
    // The size must be stored before the scroll is clamped, since ContentHeight works out the
    // columns from the view's width.
    v.width = width;
    v.height = height;
    v.image = std::make_unique<Bitmap>(width, height);
    v.scroll = std::clamp(v.scroll, 0, std::max(0, ContentHeight(tray) - height));
    Relayout(tray);
    // Relayout draws only if the list of pieces has changed, but the new bitmap is still blank, so
    // everything is drawn here.
    Redraw(tray);
}

void Trays::ScrollTo(int tray, int scroll) {
    if (!Exists(tray)) return;
    View& v = ViewOf(tray);
    // The scroll stops where the last row meets the lower edge: 5 rows of 74 are 370, so a view
    // 200 high scrolls to 170 at most. Content lower than the view does not scroll.
    scroll = std::clamp(scroll, 0, std::max(0, ContentHeight(tray) - v.height));
    if (scroll == v.scroll) return;
    v.scroll = scroll;
    Redraw(tray);
}

int Trays::Scroll(int tray) const {
    return Exists(tray) ? views_[std::size_t(tray - 1)].scroll : 0;
}

int Trays::ContentHeight(int tray) const {
    if (!Exists(tray)) return 0;
    const View& v = views_[std::size_t(tray - 1)];
    const int columns = Columns(v);
    // Rounds up to whole rows, counting only the pieces that the filter lets show: 9 pieces in 4
    // columns take (9 + 3) / 4 = 3 rows.
    const int rows = (int(v.shown.size()) + columns - 1) / columns;
    return rows * CellSide();
}

// Null until SetView has been called. The bitmap belongs to the view and is replaced when the size
// changes, so the pointer should not be kept.
const Bitmap* Trays::Image(int tray) const {
    return Exists(tray) ? views_[std::size_t(tray - 1)].image.get() : nullptr;
}

int Trays::PieceAt(int tray, int x, int y) const {
    if (!Exists(tray)) return 0;
    const View& v = views_[std::size_t(tray - 1)];
    if (x < 0 || y < 0 || x >= v.width || y >= v.height) return 0;
    const int cell = CellSide();
    const int column = x / cell;
    const int columns = Columns(v);
    // The strip to the right of the last full column belongs to no cell; without this test its
    // index would run on into the next row.
    if (column >= columns) return 0;
    // The whole cell counts, not the piece's outline. With cells of 74, 4 columns and a scroll of
    // 100, the point (160, 10) is in column 2 of row 110 / 74 = 1, which is index 6.
    const std::size_t index =
        std::size_t((y + v.scroll) / cell) * std::size_t(columns) + std::size_t(column);
    return index < v.shown.size() ? v.shown[index] : 0;
}

void Trays::Relayout(int tray) {
    if (!Exists(tray)) return;
    View& v = ViewOf(tray);
    std::vector<int> shown;
    shown.reserve(At(tray).pieces.size());
    for (int n : At(tray).pieces)
        if (Shows(n)) shown.push_back(n);
    // Only the cells from the first that differs are drawn again.
    std::size_t from = 0;
    while (from < shown.size() && from < v.shown.size() && shown[from] == v.shown[from]) ++from;
    // The lists are the same only if both end where the comparison stopped. From 3, 5, 8 to 3, 8
    // it stops at 1, and drawing starts there; if only the tail is gone, it starts just past the
    // last piece and clears what was there.
    const bool same = from == shown.size() && from == v.shown.size();
    v.shown = std::move(shown);
    v.scroll = std::clamp(v.scroll, 0, std::max(0, ContentHeight(tray) - v.height));
    if (!same) Redraw(tray, from);
}

void Trays::Redraw(int tray, std::size_t from) {
    View& v = ViewOf(tray);
    if (!v.image) return;
    Bitmap& image = *v.image;
    Canvas& canvas = image.GetCanvas();
    const int cell = CellSide();
    const int columns = Columns(v);
    const int firstRow = v.scroll / cell;
    const int lastRow = (v.scroll + v.height - 1) / cell;
    // `first` and `end` are indices into the shown pieces, `end` being one past the last row in
    // view. With a scroll of 100, a height of 200 and cells of 74, rows 1 to 299 / 74 = 4 are in
    // view; a change below them draws nothing.
    std::size_t first = std::max(from, std::size_t(firstRow) * std::size_t(columns));
    const std::size_t end = std::size_t(lastRow + 1) * std::size_t(columns);
    if (first >= end) return;
    // The cells from `first` on: the rest of its row, then every row below in view.
    const int row = int(first / std::size_t(columns));
    const int column = int(first % std::size_t(columns));
    const int top = row * cell - v.scroll;
    // The cells to the left in the same row keep their pixels, so only the rest of the row and the
    // rows below it are wiped.
    const Rect rowRest = IntersectRect({column * cell, top, v.width, top + cell}, image.Bounds());
    const Rect below = IntersectRect({0, top + cell, v.width, v.height}, image.Bounds());
    canvas.Mode = SRCCOPY;
    canvas.BrushColor = window_.ButtonFace();
    if (!rowRest.IsEmpty()) canvas.FillRect(rowRest);
    if (!below.IsEmpty()) canvas.FillRect(below);
    canvas.BrushColor = clWhite;
    canvas.FontColor = clBlack;
    // Stops at the last shown piece or the last row in view, whichever comes first; the cells
    // after that stay as background.
    for (std::size_t i = first; i < v.shown.size() && i < end; ++i) {
        const TToon* strip =
            table_.Album ? table_.Album->FindStrip(StripName(v.shown[i])) : nullptr;
        if (strip == nullptr) continue;
        // Each frame is centred in its cell: 70 wide in a cell of 74 leaves 2 on either side.
        const int x = int(i % std::size_t(columns)) * cell + (cell - strip->FrameWidth) / 2;
        const int y =
            int(i / std::size_t(columns)) * cell - v.scroll + (cell - strip->FrameHeight) / 2;
        DrawToonFrame(canvas, *strip, {x, y, x + strip->FrameWidth, y + strip->FrameHeight},
                      {0, 0, strip->FrameWidth, strip->FrameHeight});
    }
    canvas.Mode = SRCCOPY;
    // Only what was repainted is reported to the window, in the coordinates of the tray's image.
    const Rect damaged = rowRest.IsEmpty() ? below : UnionRect(rowRest, below);
    if (!damaged.IsEmpty()) window_.InvalidateTray(tray, damaged);
}

// Called last in each operation, once the lists are up to date, so that the window can read the
// new state when it is told.
void Trays::Changed() {
    window_.TraysChanged();
}

}  // namespace morcel
