// The games in progress in play: the game left unfinished kept, one of the list continued
// through the settings file's resume path, one removed, and a finished game leaving the list.
#include <string>

#include "game/AutoPlace.h"
#include "game/Chronometer.h"
#include "game/Dealer.h"
#include "game/NewGame.h"
#include "game/PictureChooser.h"
#include "platform/Files.h"
#include "platform/Translate.h"

namespace morcel {

namespace {

// Moves games between play and the kept list. The game in play is kept under games_.current, and
// when that fails the player decides whether to go on. Continuing a listed game first keeps the
// one in play and sets it aside, then applies the other's settings, loads its picture and resumes.
// If a step fails after that, the game set aside comes back together with its id.
const char* const kUnreadable =
    TrNoop("Cette partie est illisible : elle ne peut pas être continuée.");
const char* const kPictureGone =
    TrNoop("L'image de cette partie n'existe plus : elle ne peut pas être continuée.");
const char* const kNotKeptOnClose = TrNoop(
    "%1\n\nLa partie en cours ne peut pas être gardée parmi les parties en cours : "
    "elle sera perdue. Fermer quand même ?");
const char* const kNotKeptOnContinue = TrNoop(
    "%1\n\nLa partie en cours ne peut pas être gardée parmi les parties en cours : "
    "elle sera perdue. Continuer l'autre partie quand même ?");
const char* const kPictureUnreadable =
    TrNoop("L'image de cette partie ne peut pas être lue : elle ne peut pas être continuée.");

}  // namespace

// False has two meanings: nothing to keep, with `error` untouched, or a failed write, with `error`
// filled. KeepOrAsk tells them apart by that text.
bool NewGame::KeepGameInProgress(std::string* error, const std::string& pictureFile) {
    if (!games_.Enabled() || state_.phase != morcel::Phase::Playing || !state_.InPlay())
        return false;
    try {
        SavedGame game = CurrentSettings();
        if (!pictureFile.empty()) game.pictureFile = pictureFile;
        // Assigned only once Keep returns, so a failed write leaves the former id in place.
        games_.current = games_.Keep(games_.current, game, state_.table.Board.get());
        return true;
    } catch (const FileError& e) {
        if (error != nullptr) *error = e.what();
        return false;
    }
}

bool NewGame::KeepOrAsk(const char* question) {
    std::string error;
    // An empty error means there was no game to lose, so no question is asked.
    if (KeepGameInProgress(&error) || error.empty()) return true;
    return chronometer_.Ask(Fill(Tr(question), {error}));
}

bool NewGame::KeepOnClosing() {
    return KeepOrAsk(kNotKeptOnClose);
}

void NewGame::PartiesClick() {
    autoPlace_.StopSolution();
    std::string id;
    {
        // The inner scope ends the hold before a chosen game is continued.
        const ClockHold hold(chronometer_);
        id = window_.RunGamesInProgress();
    }
    if (!id.empty()) ContinueGameInProgress(id);
}

void NewGame::ContinueGameInProgress(const std::string& id) {
    if (id == games_.current && HasPieces(state_.phase)) return;  // the game in play already
    std::optional<SavedGame> game = games_.Read(id);
    if (!game) {
        chronometer_.Tell(Tr(kUnreadable));
        return;
    }
    // Tested before the game in play is touched, so a refusal here changes nothing.
    if (!FileExists(game->pictureFile)) {
        chronometer_.Tell(Tr(kPictureGone));
        return;
    }
    autoPlace_.StopSolution();
    chronometer_.ResumeFromPause();

    // The game in play goes into the list and aside, to come back if the other cannot be
    // continued on this board.
    const bool inGame = state_.InPlay();
    // Taken before KeepOrAsk, which may change games_.current.
    const std::string leftGame = games_.current;
    if (inGame) {
        if (!KeepOrAsk(kNotKeptOnContinue)) return;
        KeepGameAside(true);
        kept_->pictureFile = chooser_.FileName();
    }

    ApplySettings(std::move(*game));
    bool loaded = saved_.has_value();
    if (loaded) {
        try {
            chooser_.FileListBox1Click();
        } catch (const FileError& e) {
            chronometer_.Tell(e.what());
            loaded = false;
        }
    }
    if (loaded && !chooser_.HasPicture()) {
        const std::string why = chooser_.Refusal;
        chronometer_.Tell(why.empty() ? Tr(kPictureUnreadable)
                                      : Fill("%1\n\n%2", {Tr(kPictureUnreadable), why}));
    }
    if (loaded && chooser_.HasPicture()) {
        // Only a successful resume drops the kept game and adopts the new id.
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
        // A game with no id before was given one by KeepOrAsk, and that one stays.
        games_.current = leftGame.empty() ? games_.current : leftGame;
    } else {
        ReleaseGame();
        state_.Enter(morcel::Phase::NoGame);
        dealer_.PaintBox1Paint();
    }
}

}  // namespace morcel
