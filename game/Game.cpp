// The game object: construction, the window-state setters and the option selectors.
#include "game/Game.h"

namespace morcel {

Game::Game(GameWindow& window, const Clock& clock) : Form3(*this), window_(window), clock_(clock) {
    Menus[MenuSlot(MenuItem::Quitter)] = {"&Quitter", true};
    Menus[MenuSlot(MenuItem::NouvelleImage)] = {"&Nouvelle Image", true};
    Menus[MenuSlot(MenuItem::Recommencer)] = {"&Recommencer", true};
    Menus[MenuSlot(MenuItem::Options)] = {"&Options..", true};
    Menus[MenuSlot(MenuItem::VoirImage)] = {"&Voir l'image", true};
    Menus[MenuSlot(MenuItem::Solution)] = {"&Solution", true};
    Menus[MenuSlot(MenuItem::AfficherAide)] = {"R&ubriques d'aide", true};
    Menus[MenuSlot(MenuItem::APropos)] = {"&A propos ...", true};
}

Game::~Game() = default;

void Game::SetMenuEnabled(MenuItem item, bool enabled) {
    Menus[MenuSlot(item)].enabled = enabled;
    window_.SetMenuEnabled(item, enabled);
}

void Game::SetMenuCaption(MenuItem item, const std::string& caption) {
    Menus[MenuSlot(item)].caption = caption;
    window_.SetMenuCaption(item, caption);
}

void Game::SetTimerEnabled(bool enabled) {
    window_.SetTimerEnabled(enabled);
}

void Game::SetTimeText(const std::string& text) {
    window_.SetTimeText(text);
}

void Game::SetPiecesText(const std::string& text) {
    window_.SetPiecesText(text);
}

void Game::SetPreviewVisible(bool visible) {
    window_.SetPreviewVisible(visible);
}

void Game::ResetGameStatus() {
    AutoPlacedCount = 0;
    PuzzleDone = false;
    SetTimerEnabled(false);
    SetTimeText("");
    window_.HideCongratulation();
    SetMenuCaption(MenuItem::VoirImage, "&Voir l'image");
}

void Game::SelectPieceSize(int item) {
    if (item == Form2.PieceSize) return;
    Form2.PieceSize = item;
    RadioGroup1Click();
}

void Game::SelectCutShade(int item) {
    if (item == Form2.CutShade) return;
    Form2.CutShade = item;
    RadioGroup2Click();
}

}  // namespace morcel
