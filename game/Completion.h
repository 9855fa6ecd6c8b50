// The end of a game: the count of placed pieces, and for the last one the chronometer stopped,
// the picture shown and the congratulation, which tells how much the game placed itself.
#pragma once

#include "game/GameState.h"
#include "game/GameWindow.h"

namespace morcel {

class Chronometer;
class TableAids;
class WindowModel;

class Completion {
  public:
    Completion(GameWindow& window, GameState& state, WindowModel& model, Chronometer& chronometer,
               TableAids& aids);

    // Counts the placed pieces; for the last one stops the chronometer and congratulates (the
    // phase becomes Done and the game leaves the games in progress the first time). True when
    // every piece is placed.
    bool CheckCompletion();

  private:
    GameWindow& window_;
    GameState& state_;
    WindowModel& model_;
    Chronometer& chronometer_;
    TableAids& aids_;
};

}  // namespace morcel
