// The piece cursor's presses, pointer moves and releases, played through the game's own mouse
// handling: a key's drop is a mouse drop.
#pragma once

#include "game/PieceCursor.h"

namespace morcel {

class Game;

class CursorPlay final : public PlayActions {
  public:
    explicit CursorPlay(Game& game) : game_(game) {}

    bool CanMovePieces() const override;
    void LiftPiece(int n, Point at) override;
    void MovePointer(Point at) override;
    void DropPiece(Point at) override;
    void CancelLift() override;
    int LiftedPiece() const override;
    void TurnPiece(int n, Point at) override;
    void ToggleSelected(int n) override;
    const Selection& CurrentSelection() const override;
    int DeviceLength(int logical) const override;

  private:
    Game& game_;
};

}  // namespace morcel
