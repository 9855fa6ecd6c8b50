// The parts of a game that only the game itself uses, opened for the tests:
//     Internals(game).ReleasePieces();
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/Game.h"

namespace morcel {

struct GameInternals {
    Game& game;

    // The named values, writable.
    BoardLayout& Layout() { return game.layout_; }
    PictureSet& Pictures() { return game.pictures_; }
    morcel::Table& Table() { return game.table_; }
    std::optional<SavedGame>& Saved() { return game.saved_; }
    std::optional<Drag>& CurrentDrag() { return game.drag_; }
    void SetPhase(morcel::Phase phase) { game.phase_ = phase; }
    void SetSolving(bool solving) { game.solving_ = solving; }
    void SetStartTime(double t) { game.startTime_ = t; }
    void SetAutoPlacedCount(int n) { game.autoPlaced_ = n; }
    void SetStartFolder(const std::string& folder) { game.startFolder_ = folder; }
    void SetClosing() { game.closing_ = true; }
    void SetHelpLoaded(bool loaded) { game.helpLoaded_ = loaded; }
    void SetGliding(int n) { game.gliding_ = n; }
    bool SavedGameOffered() const { return game.savedGameOffered_; }
    void SetSavedGameOffered(bool offered) { game.savedGameOffered_ = offered; }
    // A picture is laid out or being chosen after a game.
    bool PictureLaidOut() const { return game.PictureLaidOut(); }

    const std::array<MenuState, kMenuItemCount>& Menus() const { return game.menus_; }
    const Rect& PreviewBounds() const { return game.previewBounds_; }
    std::string SettingsPath() const { return game.SettingsPath(); }
    const PieceGroups& Groups() const { return game.table_.Groups; }

    void ReleasePieces() { game.ReleasePieces(); }
    void ClearHistory() {
        game.history_.Clear();
        game.ShowHistoryMenus();
    }
    void SelectPieceSize(int item) { game.SelectPieceSize(item); }
    void SetMenuEnabled(MenuItem item, bool enabled) { game.SetMenuEnabled(item, enabled); }
    void SetMenuCaption(MenuItem item, const std::string& caption) {
        game.SetMenuCaption(item, caption);
    }
    void SetTimerEnabled(bool enabled) { game.SetTimerEnabled(enabled); }
    void SetTimeText(const std::string& text) { game.SetTimeText(text); }
    void SetPiecesText(const std::string& text) { game.SetPiecesText(text); }
    void SetPreviewVisible(bool visible) { game.SetPreviewVisible(visible); }
    void DisableGameMenus(bool flag) { game.DisableGameMenus(flag); }

    // The routines behind the handlers.
    void ComputeLayout() { game.ComputeLayout(); }
    void ApplyLayout(const BoardLayout& l) { game.ApplyLayout(l); }
    void SetSourcePicture(std::unique_ptr<Bitmap> pixels, int width, int height) {
        game.SetSourcePicture(std::move(pixels), width, height);
    }
    void SetSourcePicture(std::unique_ptr<Bitmap> pixels) {
        game.SetSourcePicture(std::move(pixels));
    }
    void NewSideCodes() { game.NewSideCodes(); }
    void UseChosenPicture() { game.UseChosenPicture(); }
    Rect GetPieceBounds(int row, int column) const { return game.GetPieceBounds(row, column); }
    void DrawPieceOutline(Canvas& canvas, int row, int column) {
        game.DrawPieceOutline(canvas, row, column);
    }
    void DrawCutGrid(bool show) { game.DrawCutGrid(show); }
    void BuildPieces(bool restore) { game.BuildPieces(restore); }
    bool CheckCompletion() { return game.CheckCompletion(); }
    void AutoPlacePiece(int n) { game.AutoPlacePiece(n); }
    bool IsBorderPiece(int n) const { return game.IsBorderPiece(n); }
    int BoardDiagonal() const { return game.BoardDiagonal(); }
    std::string ElapsedTimeText() const { return game.ElapsedTimeText(); }
    void ReadSettings() { game.ReadSettings(); }
    SavedGame CurrentSettings() const { return game.CurrentSettings(); }
    void ReadSettingsText(const std::string& content) { game.ReadSettingsText(content); }
    void PlacePreview(bool reduced) { game.PlacePreview(reduced); }
    Rect PictureFrameRect() const { return game.PictureFrameRect(); }
    void MakeAlbum() { game.MakeAlbum(); }
    // Aids at the table.
    bool Hidden(int n) const { return game.Hidden(n); }
    void Select(int n) { game.SelectWithGroup(n, true); }
    bool Flashing() const { return !game.flashing_.empty(); }
    void ApplySettings(SavedGame saved) { game.ApplySettings(std::move(saved)); }
    void ResumeSavedGame() { game.ResumeSavedGame(); }
};

inline GameInternals Internals(Game& game) {
    return {game};
}
// The same for reading: a test's const game exposes only what the const members give.
inline GameInternals Internals(const Game& game) {
    return {const_cast<Game&>(game)};
}

}  // namespace morcel
