// The chronometer: when the game started, the time played, the pause and the stops of the
// clock it shares with "Pause automatique", and the message boxes that hold the clock.
#pragma once

#include <string>

#include "game/GameState.h"
#include "game/GameWindow.h"
#include "game/Options.h"
#include "platform/Clock.h"

namespace morcel {

class Moves;
class WindowModel;

// The pause and the chronometer's stops: why the clock stands still and since when.
struct PauseState {
    // "&Pause": the board is covered and no piece moves until a key or a click.
    bool paused = false;
    // The help panel holds the clock ("Pause automatique").
    bool helpHolds = false;
    // How many reasons stop the clock now (the pause, the help panel, dialogs), and when the
    // first of them began.
    int stops = 0;
    double stoppedAt = 0;
    // The commands a pause disabled, as they were before it.
    bool menusBefore[8] = {};
};

class Chronometer {
  public:
    Chronometer(GameWindow& window, const Clock& clock, WindowModel& model, const GameState& state,
                const OptionValues& options, Moves& moves);

    double StartTime() const { return startTime_; }
    void SetStartTime(double t) { startTime_ = t; }
    // The game starts now; a stop still lasting counts for it from now.
    void StartNow();
    // Moves the start back by this much time already played (a resumed game).
    void AddPlayed(double days) { startTime_ -= days; }

    // StopClock and StartClock come in pairs; while any stop lasts the time played does not
    // grow. HoldClock stops the clock for a dialog or the help panel, and only with "Pause
    // automatique" in a game in play (true when it stopped it).
    void StopClock();
    void StartClock();
    bool HoldClock();
    // The time played, in days, and as the chronometer shows it.
    double PlayedTime() const;
    std::string ElapsedTimeText() const;
    // Timer1's tick: the chronometer shows the time played.
    void Tick();

    // A message box and a yes/no question, the clock held meanwhile as for any dialog.
    void Tell(const std::string& text);
    bool Ask(const std::string& text);

    // ---- The pause (Pause.cpp).
    bool Paused() const { return pause_.paused; }
    // "&Pause": pauses a game in play that the game is not moving itself (`busy`), or goes
    // on with it.
    void PauseClick(bool busy);
    void ResumeFromPause();
    // The window was minimized or shown again: with "Pause automatique" a game in play pauses.
    void FormMinimized(bool minimized, bool busy);
    // Whether the help panel holds the clock, and the hold taken or given back.
    bool HelpHolds() const { return pause_.helpHolds; }
    void SetHelpHolds(bool holds) { pause_.helpHolds = holds; }

  private:
    GameWindow& window_;
    const Clock& clock_;
    WindowModel& model_;
    const GameState& state_;
    const OptionValues& options_;
    Moves& moves_;

    double startTime_ = 0;
    PauseState pause_;
};

// Stops the clock for as long as it lives, with "Pause automatique" (a dialog open).
class ClockHold {
  public:
    explicit ClockHold(Chronometer& chronometer)
        : chronometer_(chronometer), held_(chronometer.HoldClock()) {}
    ~ClockHold() {
        if (held_) chronometer_.StartClock();
    }
    ClockHold(const ClockHold&) = delete;
    ClockHold& operator=(const ClockHold&) = delete;

  private:
    Chronometer& chronometer_;
    bool held_;
};

}  // namespace morcel
