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

// Wraps a reference to a game and forwards each call to the part that does the work: the shared
// state, the dealer, the new-game sequence, the model and others. It holds no state of its own, so
// a temporary made for one call is enough, and references it returns point into the game and
// outlast it. Setters that assign a field skip whatever the game normally does around that change,
// while the forwarding methods run the real routine. A layout has to exist before pieces are
// built, in the order GameFixture's LayOut and Deal follow.
struct GameInternals {
    Game& game;

    // The named values, writable.
    BoardLayout& Layout() { return game.state_.layout; }
    PictureSet& Pictures() { return game.state_.pictures; }
    // The type is qualified because inside this struct the plain name Table means this method;
    // Moves below needs the same.
    morcel::Table& Table() { return game.state_.table; }
    // May be empty, so test it before reading the value.
    std::optional<SavedGame>& Saved() { return game.newGame_.Saved(); }
    // Assigns the phase and nothing more: menus, timer and pieces stay as they were.
    void SetPhase(morcel::Phase phase) { game.state_.phase = phase; }
    void SetSolving(bool solving) { game.autoPlace_.solving_ = solving; }
    void SetStartTime(double t) { game.chronometer_.SetStartTime(t); }
    double StartTime() const { return game.chronometer_.StartTime(); }
    int AutoPlacedCount() const { return game.state_.autoPlaced; }
    // Changes the count without placing a piece.
    void SetAutoPlacedCount(int n) { game.state_.autoPlaced = n; }
    void SetStartFolder(const std::string& folder) { game.state_.startFolder = folder; }
    const std::string& StartFolder() const { return game.state_.startFolder; }
    // There is no counterpart here to clear the flag, so use a new game for tests that need it
    // unset.
    void SetClosing() { game.autoPlace_.closing_ = true; }
    bool HelpLoaded() const { return game.model_.HelpLoaded(); }
    void SetHelpLoaded(bool loaded) { game.model_.SetHelpLoaded(loaded); }
    int GlidingPiece() const { return game.autoPlace_.GlidingPiece(); }
    void SetGliding(int n) { game.autoPlace_.gliding_ = n; }
    bool SavedGameOffered() const { return game.newGame_.SavedGameOffered(); }
    void SetSavedGameOffered(bool offered) { game.newGame_.SetSavedGameOffered(offered); }
    // A picture is laid out or being chosen after a game.
    bool PictureLaidOut() const { return game.state_.PictureLaidOut(); }
    const morcel::History& UndoHistory() const { return game.moves_.History(); }
    morcel::Moves& Moves() { return game.moves_; }
    // Whether a press at this board point would take up a piece.
    bool PieceAt(int x, int y) const { return game.play_.PickPiece(x, y) > 0; }

    // Reads the model's own record. FakeWindow::menuEnabled holds what the window was told, so a
    // test can compare the two.
    const MenuState& Menu(MenuItem item) const { return game.model_.Menu(item); }
    const std::array<MenuState, kMenuItemCount>& Menus() const { return game.model_.Menus(); }
    const Rect& PreviewBounds() const { return game.model_.PreviewBounds(); }
    std::string SettingsPath() const { return game.newGame_.SettingsPath(); }
    const PieceGroups& Groups() const { return game.state_.table.Groups; }

    void ReleasePieces() { game.newGame_.ReleasePieces(); }
    void ClearHistory() { game.moves_.Clear(); }
    void SelectPieceSize(int item) { game.dealer_.SelectPieceSize(item); }
    // Enters at the model; calling SetMenuEnabled on the fake window instead would change just the
    // window's record.
    void SetMenuEnabled(MenuItem item, bool enabled) { game.model_.SetMenuEnabled(item, enabled); }
    void SetMenuCaption(MenuItem item, const std::string& caption) {
        game.model_.SetMenuCaption(item, caption);
    }
    void SetTimerEnabled(bool enabled) { game.model_.SetTimerEnabled(enabled); }
    void SetTimeText(const std::string& text) { game.model_.SetTimeText(text); }
    void SetPiecesText(const std::string& text) { game.model_.SetPiecesText(text); }
    void SetPreviewVisible(bool visible) { game.model_.SetPreviewVisible(visible); }
    void DisableGameMenus(bool flag) { game.model_.DisableGameMenus(flag); }

    // The routines behind the handlers.
    void ComputeLayout() { game.dealer_.ComputeLayout(); }
    void ApplyLayout(const BoardLayout& l) { game.dealer_.ApplyLayout(l); }
    // Takes ownership of the bitmap: the caller's pointer is null afterwards, so keep a raw
    // pointer or a copy if the test needs the pixels later.
    void SetSourcePicture(std::unique_ptr<Bitmap> pixels, int width, int height) {
        game.dealer_.SetSourcePicture(std::move(pixels), width, height);
    }
    void SetSourcePicture(std::unique_ptr<Bitmap> pixels) {
        game.dealer_.SetSourcePicture(std::move(pixels));
    }
    void NewSideCodes() { game.dealer_.NewSideCodes(); }
    void UseChosenPicture() { game.dealer_.UseChosenPicture(); }
    Rect GetPieceBounds(int row, int column) const {
        return game.dealer_.GetPieceBounds(row, column);
    }
    void DrawPieceOutline(Canvas& canvas, int row, int column) {
        game.dealer_.DrawPieceOutline(canvas, row, column);
    }
    void DrawCutGrid(bool show) { game.dealer_.DrawCutGrid(show); }
    // Goes to the new-game sequence, not to the dealer. GameFixture passes false for a fresh deal,
    // after LayOut and DrawCutGrid.
    void BuildPieces(bool restore) { game.newGame_.Deal(restore); }
    bool CheckCompletion() { return game.completion_.CheckCompletion(); }
    void AutoPlacePiece(int n) { game.autoPlace_.AutoPlacePiece(n); }
    bool IsBorderPiece(int n) const { return game.state_.IsBorderPiece(n); }
    int BoardDiagonal() const { return game.autoPlace_.BoardDiagonal(); }
    std::string ElapsedTimeText() const { return game.chronometer_.ElapsedTimeText(); }
    void ReadSettings() { game.newGame_.ReadSettings(); }
    // Returned by value, so it serves as a snapshot to compare with the settings after later
    // changes.
    SavedGame CurrentSettings() const { return game.newGame_.CurrentSettings(); }
    void ReadSettingsText(const std::string& content) { game.newGame_.ReadSettingsText(content); }
    void PlacePreview(bool reduced) { game.model_.PlacePreview(reduced); }
    Rect PictureFrameRect() const { return game.dealer_.PictureFrameRect(); }
    void MakeAlbum() { game.dealer_.MakeAlbum(); }
    // Aids at the table.
    bool Hidden(int n) const { return game.aids_.Hidden(n); }
    void Select(int n) { game.aids_.SelectWithGroup(n, true); }
    bool Flashing() const { return game.aids_.Flashing(); }
    PieceCursor& Cursor() { return game.keyboard_.Cursor(); }
    TColor TableColour() const { return game.aids_.TableColour(); }
    // The parameter is the method's own copy and is moved onward, so a SavedGame variable passed
    // by a test keeps its contents.
    void ApplySettings(SavedGame saved) { game.newGame_.ApplySettings(std::move(saved)); }
    void ResumeSavedGame() { game.newGame_.ResumeSavedGame(); }
    int FocusedPiece() { return game.keyboard_.Cursor().Focused(); }
};

// Binds the reference without copying the game, which must outlive the result.
inline GameInternals Internals(Game& game) {
    return {game};
}
// The same for reading: a test's const game exposes only what the const members give.
inline GameInternals Internals(const Game& game) {
    // The cast lets one struct serve both kinds of game. It is well defined for reading, and for
    // writing as long as the Game object itself was not declared const; GameFixture's game is not.
    return {const_cast<Game&>(game)};
}

}  // namespace morcel
