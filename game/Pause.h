// The pause and the chronometer's stops: why the clock stands still and since when.
#pragma once

namespace morcel {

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

}  // namespace morcel
