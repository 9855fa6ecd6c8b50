// The chronometer: the elapsed time as text and the one-second tick that shows it.
#include "game/Chronometer.h"

#include <string>

#include "game/WindowModel.h"
#include "platform/Translate.h"

namespace morcel {

Chronometer::Chronometer(GameWindow& window, const Clock& clock, WindowModel& model,
                         const GameState& state, const OptionValues& options, Moves& moves)
    : window_(window),
      clock_(clock),
      model_(model),
      state_(state),
      options_(options),
      moves_(moves) {}

void Chronometer::StartNow() {
    startTime_ = clock_.Now();
    // A stop still lasting (the help panel open) counts for the new game from now.
    if (pause_.stops > 0) pause_.stoppedAt = startTime_;
}

std::string Chronometer::ElapsedTimeText() const {
    // Whole days are dropped: a puzzle of more than a day shows the time of day elapsed.
    const TimeOfDay t = DecodeTime(PlayedTime());
    std::string text;
    if (t.hours > 0) text += " " + Fill(Tr("%1 h"), {std::to_string(t.hours)});
    if (t.minutes > 0) text += " " + Fill(Tr("%1 mn"), {std::to_string(t.minutes)});
    text += " " + Fill(Tr("%1 s."), {std::to_string(t.seconds)});
    return text;
}

// Timer1's tick, once a second while it is enabled: the chronometer shows the time played.
void Chronometer::Tick() {
    model_.SetTimeText(ElapsedTimeText());
}

}  // namespace morcel
