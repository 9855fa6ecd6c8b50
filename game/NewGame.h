// The window's lifetime and the new-game sequence: creation, the first activation's offer of
// the unfinished game, the picture chooser and the game options dialog with the game in play
// kept aside meanwhile, the games in progress continued, and the settings file "Morcel.ini"
// read at the first new game and written at quit.
#pragma once

#include <optional>
#include <string>

#include "game/GameState.h"
#include "game/GameWindow.h"
#include "game/GamesInProgress.h"
#include "game/KeptGame.h"
#include "game/Options.h"
#include "game/SavedGame.h"

namespace morcel {

// The settings file's name, in the start folder.
inline constexpr const char* kSettingsFileName = "Morcel.ini";

class AutoPlace;
class Chronometer;
class Dealer;
class Moves;
class PictureChooser;
class Play;
class TableAids;
class Trays;
class WindowModel;

class NewGame {
  public:
    NewGame(GameWindow& window, GameState& state, WindowModel& model, OptionValues& options,
            PictureChooser& chooser, Chronometer& chronometer, TableAids& aids,
            AutoPlace& autoPlace, Play& play, Dealer& dealer, Trays& trays);

    // ---- The main window's lifetime (MainWindowLogic.cpp).
    void FormCreate();
    void QuitterClick();
    // The window closes: false keeps it open, when the game in play cannot be kept among the
    // games in progress and the player goes back to it.
    bool FormClose();
    void FormDestroy();

    // ---- The new-game sequence (NewGame.cpp).
    void Lecture1Click();

    // ---- The games in progress (GamesPlay.cpp).
    void PartiesClick();
    void ContinueGameInProgress(const std::string& id);
    // The game in play, unfinished, written among the games in progress, with its picture's
    // file when the chooser has moved on from it; false when there is none or it could not be
    // written.
    bool KeepGameInProgress(std::string* error = nullptr, const std::string& pictureFile = {});

    // ---- The pieces (NewGame.cpp).
    // The game's pieces go: the drag, the selection and the flash with them, then the pool
    // and its strips (Dealer::ReleasePieces).
    void ReleasePieces();
    // Releases the previous game's pieces and strips and clears the background.
    void ReleaseGame();
    // Cuts and deals the laid-out picture's pieces (restore: where the piece table's start
    // places say, its joined pieces joined again), the edge filter applied.
    void Deal(bool restore);

    // ---- The settings file (Settings.cpp).
    std::string SettingsPath() const;
    // Throws FileError when the file cannot be written; the old file then stays as it was.
    void WriteSettings();
    // Reads the settings file and applies it; a file that cannot be read or is no settings
    // file is reported and nothing is applied.
    void ReadSettings();
    // Applies a settings file's text as ReadSettings does once it has read the file.
    void ReadSettingsText(const std::string& content);
    // The options, the chooser's folder and picture of a parsed file; its game is kept for the
    // resume offer.
    void ApplySettings(SavedGame saved);
    // The settings and the game in progress as the file holds them.
    SavedGame CurrentSettings() const;

    // The saved game read from the settings file, while it may still be continued.
    const std::optional<SavedGame>& Saved() const { return saved_; }
    std::optional<SavedGame>& Saved() { return saved_; }
    bool SavedGameOffered() const { return savedGameOffered_; }
    void SetSavedGameOffered(bool offered) { savedGameOffered_ = offered; }

  private:
    friend struct GameInternals;
    // The game in play kept, or, when it cannot be, the player asked the question (its %1 the
    // reason) whether to go on without it; true to go on.
    bool KeepOrAsk(const char* question);
    bool KeepOnClosing();
    // OfferSavedGame asks once whether to continue the unfinished game and resumes it when its
    // picture loads and its layout still fits the board (true); ChoosePictureAndOptions runs
    // the picture chooser, then the game options dialog over the picture with its cut grid;
    // StartNewGame cuts and deals the pieces.
    bool OfferSavedGame();
    void ResumeSavedGame();
    // The saved game's picture read and laid out; resumed when its layout matches (true).
    bool ResumeIfItFits();
    ModalResult ChoosePictureAndOptions();
    void StartNewGame();
    // A game in play goes aside while another picture is laid out, and comes back as it was
    // when the player cancels (KeptGame.h).
    void KeepGameAside(bool withSource = false);
    void RestoreKeptGame();
    // The chooser back on the game's picture, as the settings file names it.
    void ReselectPicture(const std::string& pictureFile);

    GameWindow& window_;
    GameState& state_;
    WindowModel& model_;
    OptionValues& options_;
    PictureChooser& chooser_;
    Chronometer& chronometer_;
    TableAids& aids_;
    AutoPlace& autoPlace_;
    Play& play_;
    Dealer& dealer_;
    GamesInProgress& games_;
    Trays& trays_;

    std::optional<SavedGame> saved_;
    bool savedGameOffered_ = false;
    std::optional<KeptGame> kept_;  // a game in play while another picture is laid out
};

}  // namespace morcel
