// The main window's lifetime: creation, quitting, closing and destruction.
#include <string>

#include "game/AutoPlace.h"
#include "game/Chronometer.h"
#include "game/Dealer.h"
#include "game/NewGame.h"
#include "game/PictureChooser.h"
#include "game/Play.h"
#include "game/WindowModel.h"
#include "platform/Files.h"

namespace morcel {

// The main window is created: the game's defaults, the help text, the board and the album.
void NewGame::FormCreate() {
    savedGameOffered_ = false;
    saved_.reset();
    play_.ForgetDrag();
    autoPlace_.Reset();
    options_.Rules = RulesInForce{};

    state_.startFolder = CurrentDirectory();
    model_.DisableGameMenus(true);
    model_.LoadHelp(state_.startFolder);

    dealer_.MakeBoard();
    state_.Enter(morcel::Phase::NoGame);

    // Timer1 runs from the window's creation until the first new game switches it off.
    model_.SetTimerEnabled(true);

    chooser_.FormCreate(state_.startFolder);
}

// "&Quitter" on the menu bar: writes the settings file, then closes the window.
void NewGame::QuitterClick() {
    if (autoPlace_.Solving()) return;
    try {
        WriteSettings();
    } catch (const FileError& e) {
        // The old file is kept; the player keeps the game and may try again.
        chronometer_.Tell(e.what());
        return;
    }
    window_.CloseWindow();
}

bool NewGame::FormClose() {
    // An unfinished game is kept among the games in progress, however the window closes; one
    // that cannot be kept closes only when the player says so.
    if (!KeepOnClosing()) return false;
    // The loop of a running solution sees this at its next event pass and ends; its exit
    // restores the menu.
    autoPlace_.Close();
    return true;
}

// The main window is destroyed: the pieces, the album and the pictures go.
void NewGame::FormDestroy() {
    // A loop still gliding a piece must see that its pieces are gone.
    ReleasePieces();
    kept_.reset();
    state_.Enter(morcel::Phase::Closed);
    state_.table.Album.reset();
    dealer_.SetSourcePicture(nullptr);
    state_.pictures.BoardPicture.reset();
}

}  // namespace morcel
