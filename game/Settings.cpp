// The settings and saved-game file "Morcel.ini": the options of both dialogs, the chooser's
// picture and an unfinished game, written at quit and read once at the first new game.
#include <algorithm>
#include <cstdint>

#include "game/Chronometer.h"
#include "game/Dealer.h"
#include "game/NewGame.h"
#include "game/PictureChooser.h"
#include "game/Pieces.h"
#include "game/Play.h"
#include "game/SavedGame.h"
#include "game/TableAids.h"
#include "game/Trays.h"
#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/Translate.h"

namespace morcel {

namespace {

constexpr const char* kIncorrectFile = TrNoop("Morcel.ini : fichier incorrect");
// A real file holds at most a few hundred kilobytes; anything past this is no settings file.
constexpr std::size_t kMaxSettingsBytes = std::size_t(16) << 20;

}  // namespace

std::string NewGame::SettingsPath() const {
    return JoinPath(state_.startFolder, kSettingsFileName);
}

SavedGame NewGame::CurrentSettings() const {
    SavedGame s;
    s.pictureFile = chooser_.FileName();
    s.options = SaveOptions(options_);

    // Without a pool there are no piece positions to save, so there is no game to offer.
    const TPool* pool = state_.table.Pool;
    if (state_.phase != morcel::Phase::Playing || !state_.InPlay()) return s;
    const BoardLayout& l = state_.layout;
    // The table the pieces were dealt on: the layout is found again from its size.
    s.screen = SavedScreen{l.TableWidth, l.TableHeight, l.PictureLeft,
                           l.PictureTop, l.PieceCount,  l.SizeLevel};
    s.grid = SavedGrid{l.Columns, l.Rows, l.PictureRect};
    const TimeOfDay elapsed = DecodeTime(chronometer_.PlayedTime());
    s.elapsed = SavedTime{elapsed.hours, elapsed.minutes, elapsed.seconds};
    for (const PieceRef piece : AllPieces(l)) {
        const int n = piece.number;
        const PieceCell& cell = state_.table.Pieces[piece.row][piece.column];
        s.pieces.push_back({n,
                            {cell.LeftSide, cell.TopSide, cell.RightSide, cell.BottomSide},
                            pool->PositionX(n),
                            pool->PositionY(n),
                            IsPlaced(pool, n),
                            cell.Rotation});
    }
    trays_.Save(s);
    const PieceCut& cut = state_.table.Cut;
    if (!cut.IsClassic()) s.cut = SavedCut{int(cut.Kind()), int(cut.Seed())};
    return s;
}

void NewGame::WriteSettings() {
    // A link is followed only to a file of ours; the reader says as much of any other.
    WriteFileAtomically(SettingsPath(), Format(CurrentSettings()), kSavedGameHeader);
}

void NewGame::ReadSettings() {
    if (!DriveReady(state_.startFolder)) return;
    const std::string path = SettingsPath();
    if (!FileExists(path)) return;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadWholeFile(path, kMaxSettingsBytes);
    } catch (const FileError& e) {
        // Nothing has been applied yet: the options keep their first-run values.
        chronometer_.Tell(e.what());
        return;
    }
    ReadSettingsText(std::string(bytes.begin(), bytes.end()));
}

void NewGame::ReadSettingsText(const std::string& content) {
    SavedGame saved;
    try {
        saved = SavedGame::Parse(content);
    } catch (const SavedGameError&) {
        chronometer_.Tell(Tr(kIncorrectFile));
        return;
    }
    ApplySettings(std::move(saved));
}

void NewGame::ApplySettings(SavedGame saved) {
    ReselectPicture(saved.pictureFile);
    if (saved.options) {
        const TColor table = aids_.TableColour();
        const GameOptions before = options_.Form2;
        options_ = LoadOptions(*saved.options, options_);
        // The two radio groups' items are selected as the player would select them: their
        // handlers run when they change.
        const GameOptions loaded = options_.Form2;
        options_.Form2.PieceSize = before.PieceSize;
        options_.Form2.CutShade = before.CutShade;
        dealer_.SelectPieceSize(loaded.PieceSize);
        dealer_.SelectCutShade(loaded.CutShade);
        play_.ShowPieceMenuOptions();
        if (aids_.TableColour() != table) aids_.ApplyTableColour();
        // In force at once, as if the options dialog had been confirmed.
        play_.PutPlayOptionsInForce();
    }
    if (saved.screen) {
        saved_ = std::move(saved);
    }
}

}  // namespace morcel
