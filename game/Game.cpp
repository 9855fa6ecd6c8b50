// The game object: construction, the window-state setters and the option selectors.
#include "game/Game.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/KeptGame.h"
#include "platform/Translate.h"

namespace morcel {

Game::Game(GameWindow& window, const Clock& clock) : Form3(window), window_(window), clock_(clock) {
    menus_[MenuSlot(MenuItem::Quitter)] = {Tr("&Quitter"), true};
    menus_[MenuSlot(MenuItem::NouvelleImage)] = {Tr("&Nouvelle Image"), true};
    menus_[MenuSlot(MenuItem::Recommencer)] = {Tr("&Recommencer"), true};
    menus_[MenuSlot(MenuItem::Options)] = {Tr("&Options.."), true};
    menus_[MenuSlot(MenuItem::VoirImage)] = {Tr("&Voir l'image"), true};
    menus_[MenuSlot(MenuItem::Solution)] = {Tr("&Solution"), true};
    menus_[MenuSlot(MenuItem::AfficherAide)] = {Tr("R&ubriques d'aide"), true};
    menus_[MenuSlot(MenuItem::APropos)] = {Tr("&A propos ..."), true};
    menus_[MenuSlot(MenuItem::Assembler)] = {Tr("&Assembler les pièces voisines"), true};
    menus_[MenuSlot(MenuItem::Fixer)] = {Tr("&Fixer les pièces placées"), true};
    menus_[MenuSlot(MenuItem::Etaler)] = {Tr("&Étaler les pièces"), true};
    menus_[MenuSlot(MenuItem::TrierBords)] = {Tr("&Trier les bords"), true};
    menus_[MenuSlot(MenuItem::MontrerBords)] = {Tr("&Montrer seulement les bords"), true};
    menus_[MenuSlot(MenuItem::Fantome)] = {Tr("Fantôme de l'&image"), true};
    menus_[MenuSlot(MenuItem::Annuler)] = {Tr("&Annuler"), false};
    menus_[MenuSlot(MenuItem::Retablir)] = {Tr("&Rétablir"), false};
    menus_[MenuSlot(MenuItem::Pause)] = {Tr("&Pause"), true};
    menus_[MenuSlot(MenuItem::Parties)] = {Tr("&Parties en cours..."), true};
}

Game::~Game() = default;

namespace {

constexpr double kMinPixelRatio = 0.5;
constexpr double kMaxPixelRatio = 8.0;

int RoundedLength(double v) {
    return int(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

}  // namespace

int DeviceLength(int logical, double ratio) {
    return RoundedLength(logical * ratio);
}

double Game::PixelRatio() const {
    const double r = window_.DevicePixelRatio();
    if (!std::isfinite(r) || r <= 0) return 1.0;
    return std::clamp(r, kMinPixelRatio, kMaxPixelRatio);
}

int Game::DeviceLength(int logical) const {
    return morcel::DeviceLength(logical, PixelRatio());
}

int Game::LogicalLength(int device) const {
    return RoundedLength(device / PixelRatio());
}

void Game::SetMenuEnabled(MenuItem item, bool enabled) {
    menus_[MenuSlot(item)].enabled = enabled;
    window_.SetMenuEnabled(item, enabled);
}

void Game::SetMenuCaption(MenuItem item, const std::string& caption) {
    menus_[MenuSlot(item)].caption = caption;
    window_.SetMenuCaption(item, caption);
}

void Game::SetMenuChecked(MenuItem item, bool checked) {
    menus_[MenuSlot(item)].checked = checked;
    window_.SetMenuChecked(item, checked);
}

void Game::SetTimerEnabled(bool enabled) {
    window_.SetTimerEnabled(enabled);
}

void Game::SetTimeText(const std::string& text) {
    window_.SetTimeText(text);
}

void Game::SetPiecesText(const std::string& text) {
    piecesText_ = text;
    ShowPiecesText();
}

void Game::ShowPiecesText() {
    // Whenever the edge filter hides pieces, the status bar says so.
    const bool filtered = PiecesMenu.EdgesOnly && HasPieces(phase_) && table_.Pool != nullptr;
    window_.SetPiecesText(filtered ? Fill(Tr("%1 - bords seulement"), {piecesText_})
                                   : piecesText_);
}

void Game::SetPreviewVisible(bool visible) {
    window_.SetPreviewVisible(visible);
}

void Game::ResetGameStatus() {
    autoPlaced_ = 0;
    if (phase_ == morcel::Phase::Done) EnterPhase(morcel::Phase::Playing);
    SetTimerEnabled(false);
    SetTimeText("");
    window_.HideCongratulation();
    SetMenuCaption(MenuItem::VoirImage, Tr("&Voir l'image"));
    previewHideOffered_ = false;
}

void Game::EnterPhase(morcel::Phase next) {
    // A move the game never makes is a fault of the game, not of its input.
    if (!PhaseChangeAllowed(phase_, next)) std::abort();
    phase_ = next;
}

bool Game::PlayAllowed() const {
    return HasPieces(phase_) && !solving_ && gliding_ == 0 && table_.Pool != nullptr &&
           !pause_.paused;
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
