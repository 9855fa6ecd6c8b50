// Play without a pointer: the piece cursor that the keyboard moves from piece to piece, lifts,
// moves, turns and drops, and the click mode in which a click lifts a piece and the next one
// drops it. Both only press, move and release as a mouse does (PlayActions), so that a drop
// snaps, joins and is recorded exactly as a mouse drop is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/Layout.h"
#include "game/Options.h"
#include "game/Table.h"
#include "platform/Geometry.h"

namespace morcel {

class Announcements;
class GameWindow;
class Selection;

// The keys the board answers; the window maps its own keys to these.
enum class BoardKey { Tab, Backtab, Home, Left, Right, Up, Down, Space, Enter, Turn };

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// What a key does, by the binding table (CursorCommandFor).
enum class CursorCommand {
    None,
    Next,        // Tab: the next loose piece or group in reading order
    Previous,    // Shift+Tab
    NextEdge,    // Ctrl+Tab: the next loose edge piece
    Nearest,     // Home: the loose piece nearest the view's centre
    TowardLeft,  // Alt + an arrow: the nearest loose piece that way
    TowardRight,
    TowardUp,
    TowardDown,
    LiftOrDrop,  // Space, Enter
    StepLeft,    // an arrow while a piece is lifted: one step; with Shift one cell
    StepRight,
    StepUp,
    StepDown,
    CellLeft,
    CellRight,
    CellUp,
    CellDown,
    Turn,          // R (the Menu key is the board's context menu)
    ToggleSelect,  // Ctrl+Space
};

// The binding of a key; None leaves the key to the window (the arrows pan with nothing lifted).
CursorCommand CursorCommandFor(BoardKey key, KeyModifiers modifiers, bool lifted);

// What the cursor asks of play: presses, pointer moves and releases as the mouse gives them.
class PlayActions {
  public:
    virtual ~PlayActions() = default;
    // Whether the player may take up pieces now.
    virtual bool CanMovePieces() const = 0;
    // A left press on piece n with the pointer at `at`: n, its group or the selection is taken
    // up and follows the pointer.
    virtual void LiftPiece(int n, Point at) = 0;
    virtual void MovePointer(Point at) = 0;
    // The release at `at`: the drop snaps and joins as a mouse drop does.
    virtual void DropPiece(Point at) = 0;
    // The pieces taken up go back as they were when taken up; no move is recorded.
    virtual void CancelLift() = 0;
    // The piece taken up, 0 when none is.
    virtual int LiftedPiece() const = 0;
    // A quarter turn, as a right click on piece n does; of the pieces taken up while there are.
    virtual void TurnPiece(int n, Point at) = 0;
    // Piece n and its group into the selection or out of it.
    virtual void ToggleSelected(int n) = 0;
    virtual const Selection& CurrentSelection() const = 0;
    // A length the player feels, in logical pixels, as table pixels.
    virtual int DeviceLength(int logical) const = 0;
};

class PieceCursor {
  public:
    PieceCursor(const Table& table, const BoardLayout& layout, const PlayOptions& options,
                const PieceMenuOptions& pieceMenu, GameWindow& window, PlayActions& play,
                Announcements& announcements);

    // A key over the board; false when the key is not the cursor's.
    bool Key(BoardKey key, KeyModifiers modifiers);
    bool Run(CursorCommand command);
    // Escape: pieces taken up by a key or a click go back; false when none were.
    bool Cancel();
    // The click mode's presses and releases, before the game's own; true when the cursor took
    // them.
    bool PointerPressed(bool left, Point at);
    bool PointerReleased(Point at);
    // The pointer moved (after the game's own move).
    void PointerMoved();

    // The piece the cursor is on (a member of its group), 0 when none.
    int Focused();
    // The table changed apart from the cursor: its outline goes from a piece that left it, and
    // follows the focused piece where the game moved it (an undo, a redo).
    void Refresh();
    // Whether the keyboard or a click took up the pieces now moving.
    bool Lifted();
    // The description of piece n a screen reader is given.
    std::string Describe(int n) const;
    // The table rectangle n's group covers.
    Rect GroupArea(int n) const;

  private:
    enum class Lift { None, Keys, Clicks };
    struct Stop {
        int piece;  // the member the cursor goes to
        Rect area;
        Point centre;
    };
    // Forgets a cursor of released pieces and a lift that ended otherwise.
    void Revalidate();
    // The loose pieces and groups, one stop each.
    std::vector<Stop> Stops(bool edgesOnly) const;
    bool ReadsBefore(const Stop& a, const Stop& b) const;
    bool Loose(int n) const;
    void FocusOn(int n);
    void ShowFocus();
    // One step of a lifted piece that way, or one cell.
    void Step(int dx, int dy, bool cell);
    void AnnounceLiftedPlace();
    void Move(CursorCommand command);
    void Toward(int dx, int dy);
    void LiftOrDrop();
    Point HotSpot(int n) const;

    const Table& table_;
    const BoardLayout& layout_;
    const PlayOptions& options_;
    const PieceMenuOptions& pieceMenu_;
    GameWindow& window_;
    PlayActions& play_;
    Announcements& announcements_;

    int focused_ = 0;
    std::string description_;  // the focused piece's, as last shown
    Rect shownArea_;           // where its outline was last shown
    std::uint64_t generation_ = 0;
    Lift lift_ = Lift::None;
    Point pointer_;     // where the pointer would be: the hot spot when taken up, moved by steps
    Point liftOffset_;  // the pointer from the focused piece's place
    bool pressed_ = false;  // a press the click mode watches until its release
    Point pressAt_;
    bool swallowRelease_ = false;  // the release of a press the cursor took
};

}  // namespace morcel
