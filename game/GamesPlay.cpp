// The games in progress in play: the game left unfinished kept, one of the list continued
// through the settings file's resume path, one removed, and a finished game leaving the list.
#include <string>

#include "game/Game.h"
#include "game/KeptGame.h"
#include "platform/Files.h"
#include "platform/Translate.h"

namespace morcel {

namespace {

const char* const kUnreadable =
    TrNoop("Cette partie est illisible : elle ne peut pas être continuée.");
const char* const kPictureGone =
    TrNoop("L'image de cette partie n'existe plus : elle ne peut pas être continuée.");
const char* const kNotKeptOnClose =
    TrNoop("%1\n\nLa partie en cours ne peut pas être gardée parmi les parties en cours : "
           "elle sera perdue. Fermer quand même ?");
const char* const kNotKeptOnContinue =
    TrNoop("%1\n\nLa partie en cours ne peut pas être gardée parmi les parties en cours : "
           "elle sera perdue. Continuer l'autre partie quand même ?");
const char* const kPictureUnreadable =
    TrNoop("L'image de cette partie ne peut pas être lue : elle ne peut pas être continuée.");

}  // namespace

bool Game::KeepGameInProgress(std::string* error, const std::string& pictureFile) {
    if (!games_.Enabled() || phase_ != morcel::Phase::Playing || table_.Pool == nullptr)
        return false;
    try {
        SavedGame game = CurrentSettings();
        if (!pictureFile.empty()) game.pictureFile = pictureFile;
        games_.current = games_.Keep(games_.current, game, table_.Board.get());
        return true;
    } catch (const FileError& e) {
        if (error != nullptr) *error = e.what();
        return false;
    }
}

bool Game::KeepOrAsk(const char* question) {
    std::string error;
    if (KeepGameInProgress(&error) || error.empty()) return true;
    return Ask(Fill(Tr(question), {error}));
}

bool Game::KeepOnClosing() {
    return KeepOrAsk(kNotKeptOnClose);
}

void Game::PartiesClick() {
    if (solving_) SolutionClick();
    std::string id;
    {
        const ClockHold hold(*this);
        id = Window().RunGamesInProgress();
    }
    if (!id.empty()) ContinueGameInProgress(id);
}

void Game::RemoveGameInProgress(const std::string& id) {
    games_.Remove(id);
}

void Game::ContinueGameInProgress(const std::string& id) {
    if (id == games_.current && HasPieces(phase_)) return;  // the game in play already
    std::optional<SavedGame> game = games_.Read(id);
    if (!game) {
        Tell(Tr(kUnreadable));
        return;
    }
    if (!FileExists(game->pictureFile)) {
        Tell(Tr(kPictureGone));
        return;
    }
    if (solving_) SolutionClick();
    ResumeFromPause();

    // The game in play goes into the list and aside, to come back if the other cannot be
    // continued on this board.
    const bool inGame = HasPieces(phase_) && table_.Pool != nullptr;
    const std::string leftGame = games_.current;
    if (inGame) {
        if (!KeepOrAsk(kNotKeptOnContinue)) return;
        KeepGameAside(true);
        kept_->pictureFile = Form3.FileName();
    }

    ApplySettings(std::move(*game));
    bool loaded = saved_.has_value();
    if (loaded) {
        try {
            Form3.FileListBox1Click();
        } catch (const FileError& e) {
            Tell(e.what());
            loaded = false;
        }
    }
    if (loaded && !Form3.HasPicture()) {
        const std::string why = Form3.Refusal;
        Tell(why.empty() ? Tr(kPictureUnreadable) : Fill("%1\n\n%2", {Tr(kPictureUnreadable), why}));
    }
    if (loaded && Form3.HasPicture()) {
        if (ResumeIfItFits()) {
            kept_.reset();
            saved_.reset();
            games_.current = id;
            return;
        }
    }
    saved_.reset();
    if (kept_) {
        RestoreKeptGame();
        games_.current = leftGame.empty() ? games_.current : leftGame;
    } else {
        ReleaseGame();
        EnterPhase(morcel::Phase::NoGame);
        PaintBox1Paint();
    }
}

}  // namespace morcel
