// Play with the pointer: picking, turning and dragging pieces and groups, snapping them home and
// joining them, the count of placed pieces with the congratulation at the end, and the commands
// that move pieces by the player's hand: the "&Pièces" menu, the restart, the options' turn of
// every piece and the steps through the history.
#pragma once

#include <optional>
#include <vector>

#include "game/Drag.h"
#include "game/GameState.h"
#include "game/GameWindow.h"
#include "game/Groups.h"
#include "game/Moves.h"
#include "game/Options.h"
#include "game/Pointer.h"
#include "game/TableAids.h"

namespace morcel {

class AutoPlace;
class Chronometer;
class Completion;
class Dealer;
class TableAids;
class Trays;
class WindowModel;

class Play {
  public:
    Play(GameWindow& window, GameState& state, WindowModel& model, OptionValues& options,
         Chronometer& chronometer, Moves& moves, TableAids& aids, Completion& completion,
         AutoPlace& autoPlace, Dealer& dealer, Trays& trays);

    const std::optional<Drag>& CurrentDrag() const { return drag_; }
    // The drag in progress ends, and its move with it (the pieces are released).
    void ForgetDrag();
    // Whether a press may pick a piece now.
    bool PlayAllowed() const;

    // ---- The pointer over the board (Play.cpp).
    void MouseDown(MouseButton button, ShiftState shift, int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(ShiftState shift);
    // A press of `button` on piece n at (x, y), once MouseDown found n: the piece cursor's press.
    void PressPiece(int n, MouseButton button, ShiftState shift, int x, int y);
    // The drag ends with its pieces back as they were at the press, and no move recorded.
    void CancelDrag();
    // What is dragged turns a quarter turn, the pointer at (x, y), and goes on being dragged.
    void TurnDragged(int x, int y);
    // The topmost piece a press at (x, y) takes up, 0 when none.
    int PickPiece(int x, int y) const;
    // A quarter turn of n, alone or with its group.
    void TurnPiece(int n);
    // Piece n, alone, is dropped where it lies: it snaps home or joins its neighbours.
    void DropPiece(int n);
    // The button is released over a tray while pieces are dragged: they go into it (Trays.h).
    void DropOnTray(int tray);
    // "&Annuler" (back) and "&Rétablir": a step through the history, not while the game moves
    // pieces itself, a piece is dragged or a move is being recorded.
    void StepThroughHistory(bool back);

    // ---- Pieces in groups (GroupPlay.cpp).
    bool InGroup(int n) const { return morcel::InGroup(state_.table, n); }
    // Raises n and the pieces `with` it, in their present order, n last so that it ends on top
    // as it would alone.
    template <typename With>
    void RaiseWith(int n, With with) {
        TPool& pool = *state_.table.Pool;
        std::vector<int> order;
        for (const TSprite* s = pool.First; s; s = s->Next)
            if (s->Index != n && with(s->Index)) order.push_back(s->Index);
        for (int m : order) pool.BringToTop(m, state_.table.TopLayer);
        pool.BringToTop(n, state_.table.TopLayer);
    }
    // A drag of n's `members` (n among them) pressed at (x, y): each member's place from n's,
    // and the box of their hot spots.
    Drag DragOf(int n, int x, int y, std::vector<int> members, bool selection) const;
    // The pieces in motion: the gliding one and the dragged one, 0 for none.
    MovingPieces Moving() const;
    // Groups taken back from the board: exact neighbours with the same turn, both loose, join
    // while joining is on; otherwise every piece is alone.
    void RegroupFromBoard();

    // ---- The "&Pièces" menu (PieceMenu.cpp).
    // Puts the options of the "&Pièces" menu into its check marks.
    void ShowPieceMenuOptions();
    void AssemblerClick();
    void FixerClick();
    void EtalerClick();

    // ---- "&Recommencer" (Restart.cpp) and "&Options.." (PlayOptions.cpp).
    // A game starts over: no automatic placement counted, no congratulation, the chronometer
    // stopped and blank, the preview command captioned "&Voir l'image".
    void ResetGameStatus();
    void RecommencerClick();
    void OptionsClick();
    // The options dialog's choices in force: snap, speed, automatic placement, the preview's
    // and the solution's menus, the chronometer; from the dialog or the settings file.
    void PutPlayOptionsInForce();

  private:
    void PlacePiece(int n);
    void StartDrag(int n, int x, int y);
    // Whether piece n, dropped where it lies, snaps home: upright and within the snap distance.
    bool SnapsHome(int n);

    // The frames and poses of every piece as the pool shows them, and back.
    void ReadPoses();
    // Shows the poses of these pieces where they differ from the pool, in one redraw.
    void ApplyPoses(const std::vector<int>& pieces);
    void RaiseGroup(int n);
    template <typename Place>
    Point GroupShiftOntoBoard(int n, Place place) const;
    void TurnGroupAt(int n);
    void StartGroupDrag(int n, int x, int y);
    void MoveGroup(int x, int y);
    void DropGroup(const Drag& drag);
    // After a drop of n's group: its loose neighbours that lie close enough join.
    void JoinAfterDrop(int n);
    // The drag of the whole selection pressed at (x, y) on n, raised and shown.
    Drag StartSelectionDrag(int n, int x, int y);
    void TurnSelection();

    GameWindow& window_;
    GameState& state_;
    WindowModel& model_;
    OptionValues& options_;
    Chronometer& chronometer_;
    Moves& moves_;
    TableAids& aids_;
    Completion& completion_;
    AutoPlace& autoPlace_;
    Dealer& dealer_;
    Trays& trays_;

    // The drag in progress, and its move, recorded from the press to the drop.
    std::optional<Drag> drag_;
    MoveRecord dragMove_;
    // Grouping scratch: the frames and poses by piece number (entry 0 unused), and the pieces
    // a change of poses redraws.
    std::vector<PieceFrame> frames_;
    std::vector<PiecePose> poses_;
    std::vector<int> changed_;
};

}  // namespace morcel
