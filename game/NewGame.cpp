// The new-game sequence (resume offer, picture chooser, game options) and the game options
// dialog's two radio groups.
#include <memory>
#include <string>

#include "game/Game.h"
#include "platform/Files.h"

namespace morcel {

namespace {

const char* const kLayoutChanged =
    "Les paramètres de l'écran ou de l'image ont changé. Impossible de continuer le jeu "
    "précédent.";

}  // namespace

void Game::ReleaseGame() {
    ReleasePieces();
    if (!Album || !Board) return;
    ClearBackground();
}

// "&Nouvelle Image" in the "&Nouveau Jeu" menu, also run by the main window's first
// activation: offers the unfinished game once, else a new picture with its options.
void Game::Lecture1Click() {
    // The solution would go on with pieces this sequence releases: stop it as "&Stop" does.
    // A single glide in progress notices the release by itself.
    if (Solving) SolutionClick();

    ResetGameStatus();

    if (FirstStart) {
        const bool resumed = OfferSavedGame();
        FirstStart = false;
        if (resumed) return;
    }

    // The previous game goes now: whatever the player chooses next, it is over.
    ReleaseGame();

    if (ChoosePictureAndOptions() == ModalResult::Ok) {
        StartNewGame();
    } else {
        BoardMode = 1;
        PaintBox1Paint();
        PictureChosen = false;
    }
}

bool Game::OfferSavedGame() {
    ReadSettings();
    if (!SavedGameFound) return false;
    const std::string question =
        "Voulez-vous continuer le jeu \"" + SavedPictureName + "\" non terminé la dernière fois ?";
    if (!Window().AskYesNo(question)) return false;

    bool loaded = true;
    try {
        Form3.FileListBox1Click();
    } catch (const FileError& e) {
        // The saved picture cannot be read: the game cannot be continued, but the player can
        // still start another one.
        Window().ShowMessage(e.what());
        loaded = false;
    }
    if (loaded) {
        PictureChosen = true;
        ComputeLayout();
        if (SavedLayoutMatches()) {
            ResumeSavedGame();
            return true;
        }
        Window().ShowMessage(kLayoutChanged);
    }
    SavedGameFound = false;
    return false;
}

bool Game::SavedLayoutMatches() const {
    return BoardWidth() == SavedBoardWidth && BoardHeight() == SavedBoardHeight &&
           PictureLeft == SavedPictureLeft && PictureTop == SavedPictureTop &&
           PieceCount == SavedPieceCount && SizeLevel == SavedSizeLevel &&
           Columns == SavedColumns && Rows == SavedRows &&
           PictureRect.left == SavedPictureRect.left && PictureRect.top == SavedPictureRect.top &&
           PictureRect.right == SavedPictureRect.right &&
           PictureRect.bottom == SavedPictureRect.bottom;
}

void Game::ResumeSavedGame() {
    ReleaseGame();
    Resuming = true;
    BuildPieces(true);
    StartTime = StartTime - SavedElapsed;
    Resuming = false;
    if (Form4.Chronometer) SetTimerEnabled(true);
    BoardMode = 2;
    SavedGameFound = false;
}

ModalResult Game::ChoosePictureAndOptions() {
    ModalResult result = Window().RunPictureChooser();
    if (result != ModalResult::Ok) return result;

    PictureChosen = true;
    BoardMode = 1;
    ComputeLayout();
    NewSideCodes();
    DrawCutGrid(true);

    // The dialog's check box shows the options dialog's rotation choice and sets it back,
    // on Cancel too.
    Form2.RotatePieces = Form4.RotationItem != 0;
    result = Window().RunGameOptions();
    Form4.RotationItem = Form2.RotatePieces ? 1 : 0;
    return result;
}

void Game::StartNewGame() {
    DisableGameMenus(false);
    DrawCutGrid(false);
    BuildPieces(false);
    SetPreviewVisible(false);
    if (Form4.Chronometer) SetTimerEnabled(true);
    BoardMode = 2;
}

// The game options dialog's "Jeu" group: the player chose another piece size.
void Game::RadioGroup1Click() {
    if (!PictureChosen) {
        // No picture is laid out (the settings file selects the item at start-up): only the
        // piece table is cleared, and nothing is drawn.
        NewSideCodes();
        return;
    }
    ComputeLayout();
    NewSideCodes();
    DrawCutGrid(true);
}

// The game options dialog's "Découpes" group: the player chose another shade of cut lines.
void Game::RadioGroup2Click() {
    if (!PictureChosen) {
        // Nothing to redraw yet, but the shade must be known to a game continued from the
        // settings file.
        if (Form2.CutShade == 0) CutColour = clGray;
        if (Form2.CutShade == 1) CutColour = clSilver;
        return;
    }
    DrawCutGrid(true);
}

}  // namespace morcel
