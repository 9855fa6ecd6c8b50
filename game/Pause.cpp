// The pause, the stops of the chronometer it shares with "Pause automatique", and the
// minimized window.
#include <array>

#include "game/Chronometer.h"
#include "game/Moves.h"
#include "game/WindowModel.h"

namespace morcel {

namespace {

// The commands that change pieces, disabled during a pause.
constexpr std::array<MenuItem, 8> kPausedMenus = {
    MenuItem::Recommencer, MenuItem::Solution,  MenuItem::Etaler,  MenuItem::Annuler,
    MenuItem::Retablir,    MenuItem::Assembler, MenuItem::Options, MenuItem::VoirImage};

}  // namespace

void Chronometer::StopClock() {
    if (pause_.stops++ == 0) pause_.stoppedAt = clock_.Now();
}

void Chronometer::StartClock() {
    if (pause_.stops <= 0) return;
    // The time the clock stood still is not played: the start moves on by as much.
    if (--pause_.stops == 0) startTime_ += clock_.Now() - pause_.stoppedAt;
}

bool Chronometer::HoldClock() {
    if (!options_.Form4.AutoPause || state_.phase != morcel::Phase::Playing || !state_.InPlay())
        return false;
    StopClock();
    return true;
}

void Chronometer::Tell(const std::string& text) {
    const ClockHold hold(*this);
    window_.ShowMessage(text);
}

bool Chronometer::Ask(const std::string& text) {
    const ClockHold hold(*this);
    return window_.AskYesNo(text);
}

double Chronometer::PlayedTime() const {
    return (pause_.stops > 0 ? pause_.stoppedAt : clock_.Now()) - startTime_;
}

void Chronometer::PauseClick(bool busy) {
    if (pause_.paused) {
        ResumeFromPause();
        return;
    }
    // Only a game in play pauses, and not while the game moves pieces itself.
    if (state_.phase != morcel::Phase::Playing || !state_.InPlay() || busy) return;
    pause_.paused = true;
    StopClock();
    model_.SetTimerEnabled(false);
    for (std::size_t i = 0; i < kPausedMenus.size(); ++i) {
        pause_.menusBefore[i] = model_.Menu(kPausedMenus[i]).enabled;
        model_.SetMenuEnabled(kPausedMenus[i], false);
    }
    window_.ShowPauseCover(true);
}

void Chronometer::ResumeFromPause() {
    if (!pause_.paused) return;
    pause_.paused = false;
    window_.ShowPauseCover(false);
    for (std::size_t i = 0; i < kPausedMenus.size(); ++i)
        model_.SetMenuEnabled(kPausedMenus[i], pause_.menusBefore[i]);
    moves_.ShowMenus();
    StartClock();
    // A stop still lasting (the help panel) only holds the time shown.
    if (options_.Form4.Chronometer) {
        model_.SetTimerEnabled(true);
        Tick();
    }
}

void Chronometer::FormMinimized(bool minimized, bool busy) {
    if (minimized && options_.Form4.AutoPause && !pause_.paused) PauseClick(busy);
}

}  // namespace morcel
