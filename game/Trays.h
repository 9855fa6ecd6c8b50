// The trays ("Plateaux"): small tables of their own beside the board, each holding loose
// pieces apart in a grid, named, hidden or shown by the player, filled by hand or sorted by
// colour, by kind or by shape.
//
// A piece in a tray keeps its sprite in the pool, its place on the table and its turn; its
// strip is taken away while it is there, so that the board neither draws nor picks it, and the
// table's TrayOf says which tray holds it. The history records TrayOf with each piece, so
// every move into or out of a tray is undone as any move is; each command below is one step.
// A tray keeps its number for the whole game: a removed tray leaves its number unused, and
// comes back if an undo puts pieces into it again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "game/GameWindow.h"
#include "game/Options.h"
#include "game/SavedGame.h"
#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace morcel {

class Chronometer;
class Completion;
class Dealer;
class Moves;
class Play;
class TableAids;
class WindowModel;

// How "&Trier dans des plateaux..." sorts: one criterion or several, each tray then holding
// the pieces that agree on all of them.
struct TraySortRequest {
    bool byColour = false;
    int colours = 4;       // trays by colour, 2..9
    bool byKind = false;   // corners, edges, inner
    bool byShape = false;  // by the count of tabs, 0..4
    friend bool operator==(const TraySortRequest&, const TraySortRequest&) = default;
};

inline constexpr int kMinSortColours = 2;
inline constexpr int kMaxSortColours = 9;
inline constexpr int kDefaultSortColours = 4;

class Trays {
  public:
    struct Tray {
        std::string name;
        bool hidden = false;
        bool removed = false;
        std::vector<int> pieces;  // in the tray's order
    };

    Trays(GameWindow& window, GameState& state, const WindowModel& model,
          const OptionValues& options, const Chronometer& chronometer, Moves& moves,
          TableAids& aids, Completion& completion, Play& play, Dealer& dealer);
    ~Trays();
    Trays(const Trays&) = delete;
    Trays& operator=(const Trays&) = delete;

    // ---- The trays, numbered from 1; Slots() counts removed ones too.
    int Slots() const { return int(trays_.size()); }
    const Tray& At(int tray) const { return trays_[std::size_t(tray - 1)]; }
    bool Exists(int tray) const { return tray >= 1 && tray <= Slots() && !At(tray).removed; }
    // The trays the player sees, in order: neither removed nor hidden.
    std::vector<int> Shown() const;
    // The trays not removed, hidden ones too, in order.
    std::vector<int> Listed() const;
    // The tray that holds piece n, 0 when it lies on the table.
    int Holding(int n) const;
    bool Any() const { return !Listed().empty(); }

    // A new empty tray, its number; 0 when a game already has kMaxTrays (told in the status
    // bar) or no game's pieces exist.
    int Make(const std::string& name);
    void Rename(int tray, const std::string& name);
    void SetHidden(int tray, bool hidden);
    // The name "Plateau N" for the next tray made.
    std::string NextName() const;

    // ---- The commands, each one step of the history; none while the game moves pieces
    // itself, pieces are dragged or the game is paused.
    void RemoveTray(int tray);
    // The piece the keyboard's cursor is on (`focused`, 0 for none), else the piece at `at` on
    // the board, each with the rest of the selection when it is selected, else the selection,
    // into the tray.
    void SendToTray(int tray, int focused, std::optional<Point> at);
    // A piece dragged out of its tray and dropped on another tray.
    void MovePiece(int piece, int tray);
    // A piece dragged out of its tray and dropped at (x, y) of the board: it lands with its
    // middle there, and snaps home or joins as a dropped piece does.
    void TakeFromTray(int piece, int x, int y);
    // "Tout remettre sur la table": every tray's pieces laid apart in the free room in view.
    void AllBackOnTable();
    // "&Trier dans des plateaux...".
    void SortIntoTrays(const TraySortRequest& how);
    // After an undo or a redo: the trays follow TrayOf again, the pieces that went into a tray
    // leave the board and those that came out show, each drawn where it changed.
    void FollowTable();

    // ---- The moves themselves, recorded by the caller.
    // Sends these pieces into the tray: loose pieces alone only; a group stays where it lies
    // and the status bar says so. Gives the count of pieces sent.
    int Send(const std::vector<int>& pieces, int tray);
    // Takes piece n out of its tray onto the table, its middle at `at` (table pixels, kept
    // on the table).
    bool TakeOut(int n, Point at);
    // Every piece of the tray (of every tray with 0) back on the table, laid apart in the free
    // room of `area` outside `keepOut`, away from the pieces lying there.
    void AllBack(int tray, const Rect& area, const Rect& keepOut, int tab);
    // The tray goes, its pieces back on the table as AllBack lays them.
    void Remove(int tray, const Rect& area, const Rect& keepOut, int tab);
    // Sorts every loose piece alone (on the table or in a tray) into new trays; false when
    // nothing was asked or there is nothing to sort. `picture` gives nothing; the pieces' own
    // pixels are read from their strips; `skip` is the cut outline's colour.
    bool Sort(const TraySortRequest& how, std::uint32_t skip);

    // ---- What the game does to pieces apart from the trays.
    // The game takes piece n for itself (an automatic placement): it leaves its tray.
    void Leave(int n);
    // A restart deals every piece again: the trays empty, their pieces back on the table.
    void EmptyAll();
    // The pool went: no trays any more.
    void Clear();
    // The game went aside while another picture is laid out, or came back: the window shows
    // the trays only while their pieces are in play.
    void GameAsideOrBack() { Changed(); }
    // The edge-only filter changed: the trays show only edge pieces while it is on.
    void Refilter();

    // ---- Saving.
    void Save(SavedGame& saved) const;
    // A resumed game's trays; the pieces they hold leave the board.
    void Restore(const SavedGame& saved);

    // ---- The trays' views, in the window's device pixels.
    // The view of a tray is width x height; it shows the tray scrolled down by `scroll`.
    void SetView(int tray, int width, int height);
    void ScrollTo(int tray, int scroll);
    int Scroll(int tray) const;
    // The height of every row of the tray's grid, the most it scrolls being this less the
    // view's height.
    int ContentHeight(int tray) const;
    // The tray's view as it shows now; nullptr before SetView.
    const Bitmap* Image(int tray) const;
    // The piece shown at (x, y) of the tray's view, 0 when none.
    int PieceAt(int tray, int x, int y) const;
    // The side of a cell of the grids: the largest piece with a margin.
    int CellSide() const;

  private:
    struct View {
        int width = 0;
        int height = 0;
        int scroll = 0;
        std::unique_ptr<Bitmap> image;
        std::vector<int> shown;  // the pieces in view order, the edge filter applied
    };

    Tray& Slot(int tray) { return trays_[std::size_t(tray - 1)]; }
    bool MoveAllowed() const;
    View& ViewOf(int tray);
    bool Shows(int n) const;
    void EnsureTable();
    // Piece n into the tray's data and off the board; its last rectangle into `erased`.
    void Enter(int n, int tray, std::vector<Rect>& erased);
    // Piece n out of its tray's data, its strip back (and hidden again where the edge filter
    // says); the caller places and draws it.
    void Exit(int n);
    // The tray's view drawn again from the cell at `from` (in view order) on.
    void Redraw(int tray, std::size_t from = 0);
    void Relayout(int tray);
    void Changed();
    // Pieces out onto the table at places laid out in the room.
    void Lay(const std::vector<int>& pieces, const Rect& area, const Rect& keepOut, int tab);
    int Columns(const View& view) const;

    GameWindow& window_;
    Table& table_;
    const BoardLayout& layout_;
    const PieceMenuOptions& menu_;
    GameState& state_;
    const WindowModel& model_;
    const Chronometer& chronometer_;
    Moves& moves_;
    TableAids& aids_;
    Completion& completion_;
    Play& play_;
    Dealer& dealer_;

    std::vector<Tray> trays_;
    std::vector<View> views_;  // by tray, grown with trays_
    mutable int cell_ = 0;
    bool edgesOnly_ = false;  // the filter as the views last showed it
};

}  // namespace morcel
