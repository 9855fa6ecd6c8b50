// The keyboard's play: the piece cursor, its presses, pointer moves and releases played
// through the pointer's own play, so that a key's drop is a mouse drop.
#pragma once

#include "game/PieceCursor.h"

namespace morcel {

class GameWindow;
class Play;
class TableAids;
class WindowModel;
struct GameState;
struct OptionValues;

class CursorPlay final : public PlayActions {
  public:
    CursorPlay(Play& play, TableAids& aids, const WindowModel& model)
        : play_(play), aids_(aids), model_(model) {}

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
    Play& play_;
    TableAids& aids_;
    const WindowModel& model_;
};

// The cursor and the actions it plays through, made together: one part of the game.
class KeyboardPlay {
  public:
    KeyboardPlay(GameWindow& window, const GameState& state, const OptionValues& options,
                 Play& play, TableAids& aids, WindowModel& model);

    PieceCursor& Cursor() { return cursor_; }
    const PieceCursor& Cursor() const { return cursor_; }

  private:
    CursorPlay actions_;
    PieceCursor cursor_;
};

}  // namespace morcel
