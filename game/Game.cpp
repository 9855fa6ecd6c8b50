// The game object: construction, the window-state setters and the option selectors.
#include "game/Game.h"

#include <algorithm>
#include <cmath>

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
    Menus[MenuSlot(MenuItem::Assembler)] = {"&Assembler les pièces voisines", true};
    Menus[MenuSlot(MenuItem::Fixer)] = {"&Fixer les pièces placées", true};
    Menus[MenuSlot(MenuItem::Etaler)] = {"&Étaler les pièces", true};
}

Game::~Game() = default;

namespace {

constexpr double kMinPixelRatio = 0.5;
constexpr double kMaxPixelRatio = 8.0;

int RoundedLength(double v) {
    return int(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

}  // namespace

double Game::PixelRatio() const {
    const double r = window_.DevicePixelRatio();
    if (!std::isfinite(r) || r <= 0) return 1.0;
    return std::clamp(r, kMinPixelRatio, kMaxPixelRatio);
}

int Game::DeviceLength(int logical) const {
    return RoundedLength(logical * PixelRatio());
}

int Game::LogicalLength(int device) const {
    return RoundedLength(device / PixelRatio());
}

void Game::SetMenuEnabled(MenuItem item, bool enabled) {
    Menus[MenuSlot(item)].enabled = enabled;
    window_.SetMenuEnabled(item, enabled);
}

void Game::SetMenuCaption(MenuItem item, const std::string& caption) {
    Menus[MenuSlot(item)].caption = caption;
    window_.SetMenuCaption(item, caption);
}

void Game::SetMenuChecked(MenuItem item, bool checked) {
    Menus[MenuSlot(item)].checked = checked;
    window_.SetMenuChecked(item, checked);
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
