// The new-game sequence (resume offer, picture chooser, game options) and the game options
// dialog's two radio groups.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/Game.h"
#include "game/KeptGame.h"
#include "platform/Files.h"
#include "platform/Translate.h"

namespace morcel {

namespace {

const char* const kLayoutChanged = TrNoop(
    "Les paramètres de l'écran ou de l'image ont changé. Impossible de continuer le jeu "
    "précédent.");

}  // namespace

void Game::ReleaseGame() {
    const bool hadPieces = HasPieces(phase_);
    ReleasePieces();
    // The board keeps its background alone until the next picture is laid out.
    if (hadPieces) EnterPhase(morcel::Phase::Choosing);
    if (!table_.Album || !table_.Board) return;
    ClearBackground();
}

// "&Nouvelle Image" in the "&Nouveau Jeu" menu, also run by the main window's first
// activation: offers the unfinished game once, else a new picture with its options. A game in
// play ends only once the new picture and its options are confirmed; cancelling either dialog
// gives it back as it was.
void Game::Lecture1Click() {
    // The solution would go on with pieces this sequence may release: stop it as "&Stop" does.
    // A single glide in progress notices a release by itself.
    if (solving_) SolutionClick();
    ResumeFromPause();

    const bool inGame = HasPieces(phase_) && table_.Pool != nullptr;
    if (!inGame) ResetGameStatus();

    if (!savedGameOffered_) {
        const bool resumed = OfferSavedGame();
        savedGameOffered_ = true;
        if (resumed) return;
    }

    // Without a game, the board shows its background alone while the picture is chosen.
    if (!inGame) ReleaseGame();

    ModalResult chosen;
    {
        const ClockHold hold(*this);
        chosen = ChoosePictureAndOptions();
    }
    if (chosen == ModalResult::Ok) {
        if (kept_) {
            // The game kept aside is over now; it stays among the games in progress.
            kept_.reset();
            games_.current.clear();
            ResetGameStatus();
            ReleasePieces();
        }
        StartNewGame();
    } else if (kept_) {
        RestoreKeptGame();
    } else if (!inGame) {
        EnterPhase(morcel::Phase::NoGame);
        PaintBox1Paint();
    }
}

bool Game::OfferSavedGame() {
    ReadSettings();
    if (!saved_) return false;
    const std::string question =
        Fill(Tr("Voulez-vous continuer le jeu \"%1\" non terminé la dernière fois ?"),
             {saved_->PictureName()});
    if (!Ask(question)) {
        saved_.reset();
        return false;
    }

    bool loaded = true;
    try {
        Form3.FileListBox1Click();
    } catch (const FileError& e) {
        // The saved picture cannot be read: the game cannot be continued, but the player can
        // still start another one.
        Tell(e.what());
        loaded = false;
    }
    if (loaded && ResumeIfItFits()) return true;
    saved_.reset();
    return false;
}

bool Game::ResumeIfItFits() {
    UseChosenPicture();
    // The layout is computed for the table the game was saved on, whatever the window and its
    // pixel ratio are now. A game whose pieces are not all there, in order, is no more
    // continued than one whose layout changed: nothing is made up.
    const std::optional<BoardLayout> layout =
        pictures_.SourcePicture ? SavedTableLayout(LayoutRequest(Form2.PieceSize), saved_->Layout())
                                : std::nullopt;
    const bool tableFits =
        layout && std::int64_t(layout->TableWidth) * layout->TableHeight <= kMaxTablePixels;
    if (layout && tableFits && saved_->IsWhole()) {
        ApplyLayout(*layout);
        ResumeSavedGame();
        return true;
    }
    ComputeLayout();
    Tell(Tr(kLayoutChanged));
    return false;
}

void Game::ResumeSavedGame() {
    ReleaseGame();
    const SavedGame& saved = *saved_;
    // The table as saved, grown to the window's board and to every piece's hot spot.
    const int hot = layout_.CellSize;
    int tableW = std::max(layout_.TableWidth, Window().BoardWidth());
    int tableH = std::max(layout_.TableHeight, Window().BoardHeight());
    for (const SavedPiece& p : saved.pieces) {
        const Point at =
            ResumePosition(p, layout_.TableWidth, layout_.TableHeight, saved.screen->sizeLevel);
        tableW = std::max(tableW, at.x + hot + 1);
        tableH = std::max(tableH, at.y + hot + 1);
    }
    SetTableSize(tableW, tableH);
    for (const SavedPiece& p : saved.pieces) {
        PieceCell* cell = FindCell(table_.Pieces, layout_.Columns, p.number);
        if (cell == nullptr) continue;
        cell->LeftSide = p.sides[0];
        cell->TopSide = p.sides[1];
        cell->RightSide = p.sides[2];
        cell->BottomSide = p.sides[3];
        const Point at =
            ResumePosition(p, layout_.TableWidth, layout_.TableHeight, saved.screen->sizeLevel);
        cell->StartX = at.x;
        cell->StartY = at.y;
        cell->SavedPlaced = p.placed ? 1 : 0;
        cell->Rotation = p.turn;
        cell->StartRotation = p.turn;
    }
    BuildPieces(true);
    trays_.Restore(saved);
    // Pieces that lie in a tray join no group.
    if (trays_.Any()) RegroupFromBoard();
    const SavedTime elapsed = saved.elapsed.value_or(SavedTime{});
    startTime_ -= EncodeTime(elapsed.hours, elapsed.minutes, elapsed.seconds, 0);
    if (Form4.Chronometer) SetTimerEnabled(true);
    ShowPlacedCount();
    saved_.reset();
}

void Game::UseChosenPicture() {
    if (!Form3.HasPicture()) return;
    Picture picture = Form3.TakePicture();
    SetSourcePicture(std::move(picture.pixels), picture.width, picture.height);
    pictures_.SourcePath = Form3.FileName();
}

ModalResult Game::ChoosePictureAndOptions() {
    // The game in play stays on the board while the chooser is open; Cancel leaves it there,
    // and the chooser on the game's picture.
    const bool inGame = HasPieces(phase_) && table_.Pool != nullptr;
    const std::string gamePicture = inGame ? Form3.FileName() : std::string();
    ModalResult result = Window().RunPictureChooser();
    if (result != ModalResult::Ok) {
        if (inGame) ReselectPicture(gamePicture);
        return result;
    }

    // A glide or a new game run from inside the chooser may have changed the board.
    if (inGame && HasPieces(phase_) && table_.Pool != nullptr) {
        // The game in play is kept among the games in progress before the preview replaces it.
        std::string error;
        if (!KeepGameInProgress(&error, gamePicture) && !error.empty()) Tell(error);
        KeepGameAside();
        kept_->pictureFile = gamePicture;
    }
    UseChosenPicture();
    EnterPhase(morcel::Phase::Preview);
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

void Game::KeepGameAside(bool withSource) {
    kept_ = std::make_unique<KeptGame>();
    KeptGame& k = *kept_;
    k.phase = phase_;
    k.layout = layout_;
    // The source picture goes aside only when the chooser read another one to replace it.
    PictureSet& p = pictures_;
    if (withSource || Form3.HasPicture()) {
        k.pictures.SourcePicture = std::move(p.SourcePicture);
        k.pictures.SourceWidth = p.SourceWidth;
        k.pictures.SourceHeight = p.SourceHeight;
    }
    k.pictures.SmoothPicture = std::move(p.SmoothPicture);
    k.pictures.BoardPicture = std::move(p.BoardPicture);
    k.pictures.CutColour = p.CutColour;
    k.pieces = table_.Pieces;
    k.topLayer = table_.TopLayer;
    k.boardWidth = BoardWidth();
    k.boardHeight = BoardHeight();
    k.form2 = Form2;
    k.rotationItem = Form4.RotationItem;
    k.form4 = Form4;
    k.piecesMenu = PiecesMenu;
    k.rules = Rules;
    k.piecesText = piecesText_;
    k.previewBounds = previewBounds_;
    k.previewStretched = previewStretched_;
    // The pieces stay in their pool, out of sight: the preview covers the board.
    drag_.reset();
    EnterPhase(morcel::Phase::Choosing);
    ClearBackground();
}

void Game::RestoreKeptGame() {
    std::unique_ptr<KeptGame> kept = std::move(kept_);
    KeptGame& k = *kept;
    layout_ = k.layout;
    PictureSet& p = pictures_;
    if (k.pictures.SourcePicture) {
        p.SourcePicture = std::move(k.pictures.SourcePicture);
        p.SourceWidth = k.pictures.SourceWidth;
        p.SourceHeight = k.pictures.SourceHeight;
    }
    p.SmoothPicture = std::move(k.pictures.SmoothPicture);
    p.BoardPicture = std::move(k.pictures.BoardPicture);
    p.CutColour = k.pictures.CutColour;
    table_.Pieces = k.pieces;
    table_.TopLayer = k.topLayer;
    Form2 = k.form2;
    Form4 = k.form4;
    Form4.RotationItem = k.rotationItem;
    PiecesMenu = k.piecesMenu;
    Rules = k.rules;
    ShowPieceMenuOptions();
    ReselectPicture(k.pictureFile);
    EnterPhase(morcel::Phase::Playing);
    if (k.phase == morcel::Phase::Done) EnterPhase(morcel::Phase::Done);

    // The game's table again, grown to the window if that grew under the dialog; its pieces
    // stay where they were.
    SetTableSize(std::max(k.boardWidth, Window().BoardWidth()),
                 std::max(k.boardHeight, Window().BoardHeight()));
    ClearBackground();
    DrawPictureFrame();
    SetPiecesText(k.piecesText);
    previewBounds_ = k.previewBounds;
    previewStretched_ = k.previewStretched;
    Window().SetPreviewBounds(previewBounds_.left, previewBounds_.top, previewBounds_.Width(),
                              previewBounds_.Height());
    Window().RepaintPreview();
    PaintBox1Paint();
}

void Game::ReselectPicture(const std::string& pictureFile) {
    if (pictureFile.empty()) return;
    const std::string folder = ExtractFilePath(pictureFile);
    // The file is looked for only where the chooser now stands.
    if (!folder.empty() && (!DirectoryExists(folder) || !Form3.MoveTo(folder))) return;
    if (FileExists(pictureFile)) Form3.SelectFile(ExtractFileName(pictureFile));
}

void Game::StartNewGame() {
    DisableGameMenus(false);
    DrawCutGrid(false);
    BuildPieces(false);
    SetPreviewVisible(false);
    if (Form4.Chronometer) SetTimerEnabled(true);
}

// The game options dialog's "Jeu" group: the player chose another piece size.
void Game::RadioGroup1Click() {
    if (!PictureLaidOut()) {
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
    if (!PictureLaidOut()) {
        // Nothing to redraw yet, but the shade must be known to a game continued from the
        // settings file.
        if (Form2.CutShade == 0) pictures_.CutColour = clGray;
        if (Form2.CutShade == 1) pictures_.CutColour = clSilver;
        return;
    }
    DrawCutGrid(true);
}

}  // namespace morcel
