// The aids at the table: the sounds of play, the outline that flashes when a piece snaps home
// or a group joins, several pieces selected and moved at once, the edge pieces sorted apart or
// shown alone, the ghost of the picture in its frame, and the table's colour.
#pragma once

#include <vector>

#include "game/Drag.h"
#include "game/GameState.h"
#include "game/GameWindow.h"
#include "game/Highlight.h"
#include "game/Options.h"
#include "game/Pointer.h"
#include "game/Selection.h"
#include "platform/Clock.h"

namespace morcel {

class Dealer;
class Moves;
class WindowModel;

// The pieces the game or the player is moving, which the edge filter never hides.
struct MovingPieces {
    int gliding = 0;
    int dragged = 0;
};

class TableAids {
  public:
    TableAids(GameWindow& window, const Clock& clock, GameState& state, WindowModel& model,
              OptionValues& options, Moves& moves, Dealer& dealer);

    // ---- Feedback.
    void Sound(GameSound sound);
    // The outline of these pieces flashes for a moment; the window is asked for one tick.
    void FlashOutlines(const std::vector<int>& pieces);
    void EndFlash();
    // The one tick the game asked for with RequestFeedbackTick.
    void FeedbackTimer();
    bool Flashing() const { return !flashing_.empty(); }

    // ---- Several pieces at once.
    const morcel::Selection& CurrentSelection() const { return selection_; }
    // Piece n and the rest of its group into the selection, or out of it, shown at once.
    void SelectWithGroup(int n, bool selected);
    void ClearSelection();
    // Piece n leaves the selection; its outline stays as it is (a flash follows).
    void Deselect(int n) { selection_.Remove(n); }
    // Piece n leaves the selection and shows its own pixels (the game places it).
    void Unmark(int n);
    // Escape over the board: the band ends, and the selection unless a drag moves pieces.
    void EscapePressed(bool dragging);
    // A press on a selected piece that takes up the whole selection: of several pieces that
    // are not one group.
    bool DragsSelection(int n) const;
    // The rubber band: started on the empty table, stretched, and its pieces selected.
    void StartBand(Point at) { selection_.StartBand(at); }
    bool Banding() const { return selection_.Banding(); }
    void StretchBand(int x, int y);
    void FinishBand(ShiftState shift);
    // The selection, outlines and flash of released pieces are forgotten.
    void Forget();
    // Every piece in its own pixels again, none selected (a restart).
    void ClearMarks();

    // ---- Edges apart.
    bool Hidden(int n) const;
    void ShowPiece(int n);
    // Hides the loose inner pieces while "&Montrer seulement les bords" is on, shows the
    // others and the pieces in motion; true when a piece changed.
    bool ApplyEdgeFilter(MovingPieces moving);
    void MontrerBordsClick(MovingPieces moving);
    // "&Trier les bords", not while pieces move (`busy`).
    void TrierBordsClick(bool busy);

    // ---- The ghost of the picture and the table's colour.
    // The colour the table is drawn in: the chosen one, or the button face.
    TColor TableColour() const;
    void FantomeClick();
    // The background again in the table's colour, with the frame and ghost of a game.
    void ApplyTableColour();
    void ShowAidMenus();

  private:
    // The width of a highlighted outline in board pixels.
    int OutlineWidth() const;
    void ShowBand(const Rect& band, bool show);
    // Whether piece n has a flat side, or belongs to a group where one has.
    bool EdgeOrEdgeGroup(int n) const;
    // Moves pieces to places in one step, stacked in the order given: one move of the history.
    void MovePiecesTo(const std::vector<int>& pieces, const std::vector<Point>& places,
                      const std::vector<int>& order);

    GameWindow& window_;
    const Clock& clock_;
    GameState& state_;
    WindowModel& model_;
    OptionValues& options_;
    Moves& moves_;
    Dealer& dealer_;

    morcel::Selection selection_;
    // The outlines shown in pieces' frames, the pieces whose outline flashes and when it ends.
    OutlineMarks marks_;
    std::vector<int> flashing_;
    double flashEnds_ = 0;
};

}  // namespace morcel
