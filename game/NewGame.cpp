// The new-game sequence (resume offer, picture chooser, game options) and the game options
// dialog's two radio groups.
#include "game/NewGame.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/AutoPlace.h"
#include "game/Chronometer.h"
#include "game/Dealer.h"
#include "game/PictureChooser.h"
#include "game/Play.h"
#include "game/TableAids.h"
#include "game/Trays.h"
#include "game/WindowModel.h"
#include "platform/Files.h"
#include "platform/Translate.h"

namespace morcel {

namespace {

const char* const kLayoutChanged = TrNoop(
    "Les paramètres de l'écran ou de l'image ont changé. Impossible de continuer le jeu "
    "précédent.");
const char* const kNotKeptOnNewPicture = TrNoop(
    "%1\n\nLa partie en cours ne pourra pas être gardée parmi les parties en cours : "
    "si vous confirmez la nouvelle image, elle sera perdue ; « Annuler » vous la rend.");

}  // namespace

NewGame::NewGame(GameWindow& window, GameState& state, WindowModel& model, OptionValues& options,
                 PictureChooser& chooser, Chronometer& chronometer, TableAids& aids,
                 AutoPlace& autoPlace, Play& play, Dealer& dealer, Trays& trays)
    : window_(window),
      state_(state),
      model_(model),
      options_(options),
      chooser_(chooser),
      chronometer_(chronometer),
      aids_(aids),
      autoPlace_(autoPlace),
      play_(play),
      dealer_(dealer),
      games_(state.games),
      trays_(trays) {}

// "&Nouvelle Image" in the "&Nouveau Jeu" menu, also run by the main window's first
// activation: offers the unfinished game once, else a new picture with its options. A game in
// play ends only once the new picture and its options are confirmed; cancelling either dialog
// gives it back as it was.
void NewGame::Lecture1Click() {
    // The solution would go on with pieces this sequence may release: stop it as "&Stop" does.
    // A single glide in progress notices a release by itself.
    autoPlace_.StopSolution();
    chronometer_.ResumeFromPause();

    const bool inGame = state_.InPlay();
    if (!inGame) play_.ResetGameStatus();

    if (!savedGameOffered_) {
        const bool resumed = OfferSavedGame();
        savedGameOffered_ = true;
        if (resumed) return;
    }

    // Without a game, the board shows its background alone while the picture is chosen.
    if (!inGame) ReleaseGame();

    ModalResult chosen;
    {
        const ClockHold hold(chronometer_);
        chosen = ChoosePictureAndOptions();
    }
    if (chosen == ModalResult::Ok) {
        if (kept_) {
            // The game kept aside is over now; it stays among the games in progress.
            kept_.reset();
            games_.current.clear();
            play_.ResetGameStatus();
            ReleasePieces();
        }
        StartNewGame();
    } else if (kept_) {
        RestoreKeptGame();
    } else if (!inGame) {
        state_.Enter(morcel::Phase::NoGame);
        dealer_.PaintBox1Paint();
    }
}

void NewGame::ReleasePieces() {
    play_.ForgetDrag();
    aids_.Forget();
    trays_.Clear();
    dealer_.ReleasePieces();
}

void NewGame::ReleaseGame() {
    ReleasePieces();
    // The board keeps its background alone until the next picture is laid out.
    if (!state_.table.Album || !state_.table.Board) return;
    dealer_.ClearBackground();
}

void NewGame::Deal(bool restore) {
    dealer_.BuildPieces(restore);
    if (!state_.InPlay()) return;
    // A resumed game's joined pieces lie exactly beside each other.
    if (restore) play_.RegroupFromBoard();
    // A new deal shows every piece; a resumed game keeps the filter it was left with.
    if (!restore && options_.PiecesMenu.EdgesOnly) {
        options_.PiecesMenu.EdgesOnly = false;
        aids_.ShowAidMenus();
    }
    if (options_.PiecesMenu.EdgesOnly && aids_.ApplyEdgeFilter(play_.Moving()))
        dealer_.PaintBox1Paint();
}

bool NewGame::OfferSavedGame() {
    ReadSettings();
    if (!saved_) return false;
    const std::string question =
        Fill(Tr("Voulez-vous continuer le jeu \"%1\" non terminé la dernière fois ?"),
             {saved_->PictureName()});
    if (!chronometer_.Ask(question)) {
        saved_.reset();
        return false;
    }

    // Continued again, the game keeps its one entry among the games in progress.
    const std::string entry = games_.Find(*saved_);
    bool loaded = true;
    try {
        chooser_.FileListBox1Click();
    } catch (const FileError& e) {
        // The saved picture cannot be read: the game cannot be continued, but the player can
        // still start another one.
        chronometer_.Tell(e.what());
        loaded = false;
    }
    if (loaded && chooser_.Refused()) {
        chronometer_.Tell(chooser_.Refusal);
        loaded = false;
    }
    if (loaded && ResumeIfItFits()) {
        games_.current = entry;
        return true;
    }
    saved_.reset();
    return false;
}

bool NewGame::ResumeIfItFits() {
    dealer_.UseChosenPicture();
    // The layout is computed for the table the game was saved on, whatever the window and its
    // pixel ratio are now. A game whose pieces are not all there, in order, is no more
    // continued than one whose layout changed: nothing is made up.
    const std::optional<BoardLayout> layout =
        state_.pictures.SourcePicture
            ? SavedTableLayout(dealer_.LayoutRequest(options_.Form2.PieceSize), saved_->Layout())
            : std::nullopt;
    const bool tableFits =
        layout && std::int64_t(layout->TableWidth) * layout->TableHeight <= kMaxTablePixels;
    if (layout && tableFits && saved_->IsWhole()) {
        dealer_.ApplyLayout(*layout);
        ResumeSavedGame();
        return true;
    }
    dealer_.ComputeLayout();
    chronometer_.Tell(Tr(kLayoutChanged));
    return false;
}

void NewGame::ResumeSavedGame() {
    ReleaseGame();
    const SavedGame& saved = *saved_;
    // The table as saved, grown to every piece's hot spot; a larger window shows it centred.
    const int hot = state_.layout.CellSize;
    int tableW = state_.layout.TableWidth;
    int tableH = state_.layout.TableHeight;
    for (const SavedPiece& p : saved.pieces) {
        const Point at = ResumePosition(p, state_.layout.TableWidth, state_.layout.TableHeight,
                                        saved.screen->sizeLevel);
        tableW = std::max(tableW, at.x + hot + 1);
        tableH = std::max(tableH, at.y + hot + 1);
    }
    dealer_.SetTableSize(tableW, tableH);
    for (const SavedPiece& p : saved.pieces) {
        PieceCell* cell = FindCell(state_.table.Pieces, state_.layout.Columns, p.number);
        if (cell == nullptr) continue;
        cell->LeftSide = p.sides[0];
        cell->TopSide = p.sides[1];
        cell->RightSide = p.sides[2];
        cell->BottomSide = p.sides[3];
        const Point at = ResumePosition(p, state_.layout.TableWidth, state_.layout.TableHeight,
                                        saved.screen->sizeLevel);
        cell->StartX = at.x;
        cell->StartY = at.y;
        cell->SavedPlaced = p.placed ? 1 : 0;
        cell->Rotation = p.turn;
        cell->StartRotation = p.turn;
    }
    if (saved.cut) {
        state_.table.Cut.Make(CutFromItem(saved.cut->kind), std::uint32_t(saved.cut->seed),
                              state_.layout);
    } else {
        state_.table.Cut.Clear();
    }
    Deal(true);
    trays_.Restore(saved);
    // Pieces that lie in a tray join no group.
    if (trays_.Any()) play_.RegroupFromBoard();
    const SavedTime elapsed = saved.elapsed.value_or(SavedTime{});
    chronometer_.AddPlayed(EncodeTime(elapsed.hours, elapsed.minutes, elapsed.seconds, 0));
    if (options_.Form4.Chronometer) model_.SetTimerEnabled(true);
    model_.ShowPlacedCount();
    saved_.reset();
}

ModalResult NewGame::ChoosePictureAndOptions() {
    // The game in play stays on the board while the chooser is open; Cancel leaves it there,
    // and the chooser on the game's picture.
    const bool inGame = state_.InPlay();
    const std::string gamePicture = inGame ? chooser_.FileName() : std::string();
    ModalResult result = window_.RunPictureChooser();
    // A file the reader refused starts no game, whatever the chooser held before.
    if (chooser_.Refused()) result = ModalResult::Cancel;
    if (result != ModalResult::Ok) {
        if (inGame) ReselectPicture(gamePicture);
        return result;
    }

    // A glide or a new game run from inside the chooser may have changed the board.
    if (inGame && state_.InPlay()) {
        // The game in play is kept among the games in progress before the preview replaces it.
        std::string error;
        if (!KeepGameInProgress(&error, gamePicture) && !error.empty())
            chronometer_.Tell(Fill(Tr(kNotKeptOnNewPicture), {error}));
        KeepGameAside();
        kept_->pictureFile = gamePicture;
    }
    dealer_.UseChosenPicture();
    state_.Enter(morcel::Phase::Preview);
    dealer_.ComputeLayout();
    dealer_.NewSideCodes();
    dealer_.DrawCutGrid(true);

    // The dialog's check box shows the options dialog's rotation choice and sets it back,
    // on Cancel too.
    options_.Form2.RotatePieces = options_.Form4.RotationItem != 0;
    result = window_.RunGameOptions();
    options_.Form4.RotationItem = options_.Form2.RotatePieces ? 1 : 0;
    return result;
}

void NewGame::KeepGameAside(bool withSource) {
    KeptGame& k = kept_.emplace(KeptGame{state_.phase,
                                         state_.layout,
                                         std::move(state_.pictures),
                                         state_.table.Pieces,
                                         state_.table.TopLayer,
                                         model_.BoardWidth(),
                                         model_.BoardHeight(),
                                         options_,
                                         {},
                                         model_.PiecesText(),
                                         model_.PreviewBounds(),
                                         model_.PreviewStretched(),
                                         model_.PreviewOnPicture(),
                                         std::move(state_.table.Cut)});
    state_.table.Cut.Clear();
    // The source picture and its file stay unless the chooser read another picture to
    // replace them; the cut shade stays too.
    PictureSet& p = state_.pictures;
    p.SourcePath = k.pictures.SourcePath;
    p.CutColour = k.pictures.CutColour;
    if (!withSource && !chooser_.HasPicture()) {
        p.SourcePicture = std::move(k.pictures.SourcePicture);
        p.SourceWidth = k.pictures.SourceWidth;
        p.SourceHeight = k.pictures.SourceHeight;
    }
    // The pieces stay in their pool, out of sight: the preview covers the board.
    play_.ForgetDrag();
    state_.Enter(morcel::Phase::Choosing);
    trays_.GameAsideOrBack();
    dealer_.ClearBackground();
}

void NewGame::RestoreKeptGame() {
    KeptGame k = std::move(*kept_);
    kept_.reset();
    state_.layout = k.layout;
    // The source picture comes back only if it went aside.
    PictureSet& p = state_.pictures;
    if (!k.pictures.SourcePicture) {
        k.pictures.SourcePicture = std::move(p.SourcePicture);
        k.pictures.SourceWidth = p.SourceWidth;
        k.pictures.SourceHeight = p.SourceHeight;
    }
    k.pictures.SourcePath = std::move(p.SourcePath);
    p = std::move(k.pictures);
    state_.table.Pieces = k.pieces;
    state_.table.Cut = std::move(k.cut);
    state_.table.TopLayer = k.topLayer;
    options_ = k.options;
    play_.ShowPieceMenuOptions();
    ReselectPicture(k.pictureFile);
    state_.Enter(morcel::Phase::Playing);
    if (k.phase == morcel::Phase::Done) state_.Enter(morcel::Phase::Done);
    trays_.GameAsideOrBack();

    // The game's table again, grown to the window if that grew under the dialog; its pieces
    // stay where they were.
    dealer_.SetTableSize(std::max(k.boardWidth, window_.BoardWidth()),
                         std::max(k.boardHeight, window_.BoardHeight()));
    dealer_.ClearBackground();
    dealer_.DrawPictureFrame();
    model_.SetPiecesText(k.piecesText);
    model_.RestorePreviewPlace(k.previewBounds, k.previewStretched, k.previewOnPicture);
    dealer_.PaintBox1Paint();
}

void NewGame::ReselectPicture(const std::string& pictureFile) {
    if (pictureFile.empty()) return;
    const std::string folder = ExtractFilePath(pictureFile);
    // The file is looked for only where the chooser now stands.
    if (!folder.empty() && (!DirectoryExists(folder) || !chooser_.MoveTo(folder))) return;
    if (FileExists(pictureFile)) chooser_.Reselect(ExtractFileName(pictureFile));
}

void NewGame::StartNewGame() {
    model_.DisableGameMenus(false);
    dealer_.DrawCutGrid(false);
    Deal(false);
    model_.SetPreviewVisible(false);
    if (options_.Form4.Chronometer) model_.SetTimerEnabled(true);
}

}  // namespace morcel
