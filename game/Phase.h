// The phase of a game, from the window's creation to its close, and the moves between phases.
#pragma once

namespace morcel {

enum class Phase {
    Closed,    // no board: before the window is made, or once it is destroyed
    NoGame,    // the board shows its background and the last picture, without pieces
    Choosing,  // a game's pieces were released for a new picture: the background alone shows
    Preview,   // a picture laid out and shown with its cut grid while its options are chosen
    Playing,   // the pieces are dealt and the player moves them
    Done,      // every piece was placed once; play may go on until a new game or a restart
};

// Whether the board holds dealt pieces.
constexpr bool HasPieces(Phase p) {
    return p == Phase::Playing || p == Phase::Done;
}

// Whether a game may go from one phase to the other.
constexpr bool PhaseChangeAllowed(Phase from, Phase to) {
    switch (to) {
        case Phase::Closed:
        case Phase::NoGame:
            return true;
        case Phase::Choosing:
            return HasPieces(from);
        case Phase::Preview:
            return from == Phase::NoGame || from == Phase::Choosing || from == Phase::Preview;
        case Phase::Playing:
            return from != Phase::Closed;
        case Phase::Done:
            return HasPieces(from);
    }
    return false;
}

}  // namespace morcel
