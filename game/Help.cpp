// The help panel and the About box.
#include "game/Game.h"

namespace morcel {

namespace {

constexpr int kHelpWidth = 620;
constexpr int kHelpHeight = 460;
constexpr int kHelpTop = 24;

}  // namespace

// "R&ubriques d'aide" in the "&Aide" menu: shows the help panel.
void Game::Afficherlaide1Click() {
    if (solving_) SolutionClick();
    if (!helpLoaded_) return;
    // Centred; a window narrower than the panel cuts it on both sides.
    const int left = (Window().ClientWidth() - kHelpWidth) / 2;
    Window().ShowHelpPanel(left, kHelpTop, kHelpWidth, kHelpHeight);
    // With "Pause automatique" the clock stands still while the help is read.
    if (!pause_.helpHolds) pause_.helpHolds = HoldClock();
}

// The help panel's close button.
void Game::BitBtn3Click() {
    Window().HideHelpPanel();
    if (pause_.helpHolds) {
        pause_.helpHolds = false;
        StartClock();
    }
}

// "&A propos ..." in the "&Aide" menu: the About box.
void Game::Apropos1Click() {
    if (solving_) SolutionClick();
    const ClockHold hold(*this);
    Window().RunAbout();
}

}  // namespace morcel
