// The "&Édition" menu: the history of moves recorded around each move, undone and made again.
#include <algorithm>
#include <vector>

#include "game/Game.h"
#include "game/Pieces.h"
#include "platform/Translate.h"

namespace morcel {

namespace {

// Past this many pieces a step redraws the whole pool at once rather than piece by piece.
constexpr std::size_t kRedrawAllFrom = 64;

}  // namespace

void Game::BeginMove(int n) {
    if (table_.Pool == nullptr) return;
    // A joined drop may move the groups it meets, a restart or a solution any piece.
    if (n <= 0 || PiecesMenu.JoinNeighbours) {
        history_.BeginAll(table_, autoPlaced_);
        return;
    }
    history_.Begin(table_, table_.Groups.Members(n), autoPlaced_);
}

void Game::CommitMove() {
    history_.Commit(table_);
    ShowHistoryMenus();
}

void Game::ShowHistoryMenus() {
    const bool pieces = HasPieces(phase_) && table_.Pool != nullptr;
    const bool undo = pieces && history_.CanUndo();
    const bool redo = pieces && history_.CanRedo();
    if (Menu(MenuItem::Annuler).enabled != undo) SetMenuEnabled(MenuItem::Annuler, undo);
    if (Menu(MenuItem::Retablir).enabled != redo) SetMenuEnabled(MenuItem::Retablir, redo);
}

void Game::AnnulerClick() {
    StepThroughHistory(true);
}

void Game::RetablirClick() {
    StepThroughHistory(false);
}

void Game::StepThroughHistory(bool back) {
    // Not while the game moves pieces itself, a piece is dragged or a move is being recorded.
    if (!PlayAllowed() || drag_ || history_.Open()) return;
    const int cheats = back ? history_.Undo(table_, PiecesMenu.JoinNeighbours, changed_)
                            : history_.Redo(table_, PiecesMenu.JoinNeighbours, changed_);
    if (cheats < 0) return;
    trays_.FollowTable(changed_);
    // What the game placed for the player stays counted: a restart taken back counts again
    // what it had forgotten.
    autoPlaced_ = std::max(autoPlaced_, cheats);

    TPool& pool = *table_.Pool;
    if (changed_.size() >= kRedrawAllFrom) {
        pool.Update();
    } else if (changed_.size() == 1 && pool.Last == pool.Sprite(changed_.front())) {
        // MoveSprite draws its piece on top: only for the piece that is.
        pool.MoveSprite(changed_.front());
    } else if (!changed_.empty()) {
        pool.MoveSprites(changed_);
    }

    // A finished puzzle taken back is not finished: its congratulation goes and the game goes
    // on, the chronometer counting from where it started.
    if (phase_ == morcel::Phase::Done && ShowPlacedCount() != pool.Capacity) {
        EnterPhase(morcel::Phase::Playing);
        Window().HideCongratulation();
        SetPreviewVisible(false);
        SetMenuCaption(MenuItem::VoirImage, Tr("&Voir l'image"));
        previewHideOffered_ = false;
        DisableGameMenus(false);
        if (Form4.Chronometer) SetTimerEnabled(true);
    }
    CheckCompletion();
    ShowHistoryMenus();
}

}  // namespace morcel
