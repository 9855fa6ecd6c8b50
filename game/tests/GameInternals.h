// The parts of a game that only the game itself uses, opened for the tests:
//     Internals(game).ReleasePieces();
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/Game.h"

namespace morcel {

struct GameInternals {
    Game& game;

    std::uint64_t PoolGeneration() const { return game.PoolGeneration; }
    const std::array<MenuState, kMenuItemCount>& Menus() const { return game.Menus; }
    const Rect& PreviewBounds() const { return game.PreviewBounds; }
    std::array<int, 6>& LineFields() { return game.LineFields; }
    std::string SettingsPath() const { return game.SettingsPath(); }
    const PieceGroups& Groups() const { return game.Groups; }

    void ReleasePieces() { game.ReleasePieces(); }
    void SelectPieceSize(int item) { game.SelectPieceSize(item); }
    void SetMenuEnabled(MenuItem item, bool enabled) { game.SetMenuEnabled(item, enabled); }
    void SetMenuCaption(MenuItem item, const std::string& caption) {
        game.SetMenuCaption(item, caption);
    }
    void SetTimerEnabled(bool enabled) { game.SetTimerEnabled(enabled); }
    void SetTimeText(const std::string& text) { game.SetTimeText(text); }
    void SetPiecesText(const std::string& text) { game.SetPiecesText(text); }
    void SetPreviewVisible(bool visible) { game.SetPreviewVisible(visible); }
    void SplitFields(std::string& line) { game.SplitFields(line); }
    void ReadGameLine(std::string& line) { game.ReadGameLine(line); }
};

inline GameInternals Internals(Game& game) {
    return {game};
}

}  // namespace morcel
