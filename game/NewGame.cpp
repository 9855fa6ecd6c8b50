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
    if (Album->Width() != BoardWidth() || Album->Height() != BoardHeight()) {
        MakeAlbum();
        return;
    }
    Canvas& background = Album->Background().GetCanvas();
    background.BrushColor = Window().ButtonFace();
    background.FillRect({0, 0, BoardWidth(), BoardHeight()});
}

void Game::Lecture1Click() {
    // The solution would go on with pieces this sequence releases: stop it as "&Stop" does.
    // A single glide in progress notices the release by itself.
    if (Solving) SolutionClick();

    ResetGameStatus();

    if (FirstStart) {
        ReadSettings();
        if (SavedGameFound) {
            const std::string question = "Voulez-vous continuer le jeu \"" + SavedPictureName +
                                         "\" non terminé la dernière fois ?";
            if (Window().AskYesNo(question)) {
                bool loaded = true;
                try {
                    Form3.FileListBox1Click();
                } catch (const FileError& e) {
                    // The saved picture cannot be read: the game cannot be continued, but the
                    // player can still start another one.
                    Window().ShowMessage(e.what());
                    loaded = false;
                }
                bool fits = false;
                if (loaded) {
                    PictureChosen = true;
                    ComputeLayout();
                    fits = BoardWidth() == SavedBoardWidth && BoardHeight() == SavedBoardHeight &&
                           PictureLeft == SavedPictureLeft && PictureTop == SavedPictureTop &&
                           PieceCount == SavedPieceCount && SizeLevel == SavedSizeLevel &&
                           Columns == SavedColumns && Rows == SavedRows &&
                           PictureRect.left == SavedPictureRect.left &&
                           PictureRect.top == SavedPictureRect.top &&
                           PictureRect.right == SavedPictureRect.right &&
                           PictureRect.bottom == SavedPictureRect.bottom;
                }
                if (fits) {
                    ReleaseGame();
                    Resuming = true;
                    BuildPieces(true);
                    StartTime = StartTime - SavedElapsed;
                    Resuming = false;
                    if (Form4.Chronometer) SetTimerEnabled(true);
                    BoardMode = 2;
                    SavedGameFound = false;
                    FirstStart = false;
                    return;
                }
                if (loaded) Window().ShowMessage(kLayoutChanged);
                SavedGameFound = false;
            }
        }
        FirstStart = false;
    }

    // The previous game goes now: whatever the player chooses next, it is over.
    ReleaseGame();

    ModalResult result = Window().RunPictureChooser();
    if (result == ModalResult::Ok) {
        PictureChosen = true;
        BoardMode = 1;
        ComputeLayout();
        NewSideCodes();
        DrawCutGrid(true);

        Form2.RotatePieces = Form4.RotationItem != 0;
        result = Window().RunGameOptions();
        Form4.RotationItem = Form2.RotatePieces ? 1 : 0;
    }

    if (result == ModalResult::Ok) {
        DisableGameMenus(false);
        DrawCutGrid(false);
        BuildPieces(false);
        SetPreviewVisible(false);
        if (Form4.Chronometer) SetTimerEnabled(true);
        BoardMode = 2;
    } else {
        BoardMode = 1;
        PaintBox1Paint();
        PictureChosen = false;
    }
}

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
