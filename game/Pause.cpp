// The pause, the stops of the chronometer it shares with "Pause automatique", and the
// minimized window.
#include <array>

#include "game/Game.h"

namespace morcel {

namespace {

// The commands that change pieces, disabled during a pause.
constexpr std::array<MenuItem, 8> kPausedMenus = {
    MenuItem::Recommencer, MenuItem::Solution,  MenuItem::Etaler,  MenuItem::Annuler,
    MenuItem::Retablir,    MenuItem::Assembler, MenuItem::Options, MenuItem::VoirImage};

}  // namespace

void Game::StopClock() {
    if (pause_.stops++ == 0) pause_.stoppedAt = GetClock().Now();
}

void Game::StartClock() {
    if (pause_.stops <= 0) return;
    // The time the clock stood still is not played: the start moves on by as much.
    if (--pause_.stops == 0) startTime_ += GetClock().Now() - pause_.stoppedAt;
}

bool Game::HoldClock() {
    if (!Form4.AutoPause || phase_ != morcel::Phase::Playing || table_.Pool == nullptr)
        return false;
    StopClock();
    return true;
}

void Game::Tell(const std::string& text) {
    const ClockHold hold(*this);
    Window().ShowMessage(text);
}

bool Game::Ask(const std::string& text) {
    const ClockHold hold(*this);
    return Window().AskYesNo(text);
}

double Game::PlayedTime() const {
    return (pause_.stops > 0 ? pause_.stoppedAt : GetClock().Now()) - startTime_;
}

void Game::PauseClick() {
    if (pause_.paused) {
        ResumeFromPause();
        return;
    }
    // Only a game in play pauses, and not while the game moves pieces itself.
    if (phase_ != morcel::Phase::Playing || table_.Pool == nullptr || solving_ || gliding_ != 0 ||
        drag_)
        return;
    pause_.paused = true;
    StopClock();
    SetTimerEnabled(false);
    for (std::size_t i = 0; i < kPausedMenus.size(); ++i) {
        pause_.menusBefore[i] = Menu(kPausedMenus[i]).enabled;
        SetMenuEnabled(kPausedMenus[i], false);
    }
    Window().ShowPauseCover(true);
}

void Game::ResumeFromPause() {
    if (!pause_.paused) return;
    pause_.paused = false;
    Window().ShowPauseCover(false);
    for (std::size_t i = 0; i < kPausedMenus.size(); ++i)
        SetMenuEnabled(kPausedMenus[i], pause_.menusBefore[i]);
    ShowHistoryMenus();
    StartClock();
    // A stop still lasting (the help panel) only holds the time shown.
    if (Form4.Chronometer) {
        SetTimerEnabled(true);
        Timer1Timer();
    }
}

void Game::FormMinimized(bool minimized) {
    if (minimized && Form4.AutoPause && !pause_.paused) PauseClick();
}

}  // namespace morcel
