// The chronometer: the elapsed time as text and the one-second tick that shows it.
#include <string>

#include "game/Game.h"
#include "platform/Translate.h"

namespace morcel {

std::string Game::ElapsedTimeText() const {
    // Whole days are dropped: a puzzle of more than a day shows the time of day elapsed.
    const TimeOfDay t = DecodeTime(PlayedTime());
    std::string text;
    if (t.hours > 0) text += " " + Fill(Tr("%1 h"), {std::to_string(t.hours)});
    if (t.minutes > 0) text += " " + Fill(Tr("%1 mn"), {std::to_string(t.minutes)});
    text += " " + Fill(Tr("%1 s."), {std::to_string(t.seconds)});
    return text;
}

// Timer1's tick, once a second while it is enabled: the chronometer shows the time played.
void Game::Timer1Timer() {
    SetTimeText(ElapsedTimeText());
}

}  // namespace morcel
