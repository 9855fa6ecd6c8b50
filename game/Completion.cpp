// The end of a game: the count of placed pieces reaching the last one stops the chronometer,
// shows the picture and congratulates, once per game.
#include "game/Completion.h"

#include <string>

#include "game/Chronometer.h"
#include "game/TableAids.h"
#include "game/WindowModel.h"
#include "platform/Translate.h"

namespace morcel {

Completion::Completion(GameWindow& window, GameState& state, WindowModel& model,
                       Chronometer& chronometer, TableAids& aids)
    : window_(window), state_(state), model_(model), chronometer_(chronometer), aids_(aids) {}

bool Completion::CheckCompletion() {
    // Nothing to count while no game's pieces are dealt.
    if (!state_.InPlay()) return false;
    const TPool* pool = state_.table.Pool;

    window_.HideCongratulation();
    if (model_.ShowPlacedCount() != pool->Capacity) return false;

    model_.PlacePreview(false);
    model_.SetTimerEnabled(false);
    model_.SetTimeText("");
    model_.SetPreviewVisible(true);

    std::string message =
        Fill(Tr("Félicitations, Puzzle réussi en%1"), {chronometer_.ElapsedTimeText()});
    model_.DisableGameMenus(true);
    if (state_.autoPlaced > 0) {
        if (state_.layout.PieceCount / 9 < state_.autoPlaced)
            message += std::string("  ") + Tr("Mais vous avez beaucoup triché.");
        else
            message += std::string("  ") + Tr("Mais vous avez un peu triché.");
    }

    // Once per game: later completions of the same game only redo the finishing steps.
    if (state_.phase != morcel::Phase::Done) {
        aids_.Sound(GameSound::Completion);
        window_.ShowCongratulation(message);
        state_.Enter(morcel::Phase::Done);
        // A finished game leaves the games in progress.
        state_.games.Remove(state_.games.current);
    }
    return true;
}

}  // namespace morcel
