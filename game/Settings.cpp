// The settings and saved-game file "Morcel.ini": the options of both dialogs, the chooser's
// picture and an unfinished game, written at quit and read once at the first new game.
#include <algorithm>
#include <cstdint>

#include "game/Game.h"
#include "game/Pieces.h"
#include "game/SavedGame.h"
#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/Translate.h"

namespace morcel {

namespace {

constexpr const char* kIncorrectFile = TrNoop("Morcel.ini : fichier incorrect");
// A real file holds at most a few hundred kilobytes; anything past this is no settings file.
constexpr std::size_t kMaxSettingsBytes = std::size_t(16) << 20;

}  // namespace

std::string Game::SettingsPath() const {
    return JoinPath(startFolder_, kSettingsFileName);
}

SavedGame Game::CurrentSettings() const {
    SavedGame s;
    s.pictureFile = Form3.FileName();
    SavedOptions& o = s.options.emplace();
    o.PictureDisplay = Form4.PictureDisplay;
    o.MagneticGrid = Form4.MagneticGrid;
    o.Speed = Form4.Speed;
    o.RotationItem = Form4.RotationItem;
    o.AutoPlace = Form4.AutoPlace;
    o.AutoSolution = Form4.AutoSolution;
    o.Chronometer = Form4.Chronometer;
    o.PieceSize = Form2.PieceSize;
    if (Form2.PieceSize == kChosenCountItem) o.ChosenCount = Form2.ChosenCount;
    o.CutShade = Form2.CutShade;
    o.JoinNeighbours = PiecesMenu.JoinNeighbours;
    o.LockPlaced = PiecesMenu.LockPlaced;
    o.Sounds = Form4.Sounds;
    o.EdgesOnly = PiecesMenu.EdgesOnly;
    o.Ghost = PiecesMenu.Ghost;
    if (Form4.CustomTableColour) o.TableColour = Form4.TableColour;
    o.AutoPause = Form4.AutoPause;

    // Without a pool there are no piece positions to save, so there is no game to offer.
    const TPool* pool = table_.Pool;
    if (phase_ != morcel::Phase::Playing || pool == nullptr) return s;
    const BoardLayout& l = layout_;
    // The table the pieces were dealt on: the layout is found again from its size.
    s.screen = SavedScreen{l.TableWidth, l.TableHeight, l.PictureLeft,
                           l.PictureTop, l.PieceCount,  l.SizeLevel};
    s.grid = SavedGrid{l.Columns, l.Rows, l.PictureRect};
    const TimeOfDay elapsed = DecodeTime(PlayedTime());
    s.elapsed = SavedTime{elapsed.hours, elapsed.minutes, elapsed.seconds};
    for (const PieceRef piece : AllPieces(l)) {
        const int n = piece.number;
        const PieceCell& cell = table_.Pieces[piece.row][piece.column];
        s.pieces.push_back({n,
                            {cell.LeftSide, cell.TopSide, cell.RightSide, cell.BottomSide},
                            pool->PositionX(n),
                            pool->PositionY(n),
                            IsPlaced(pool, n),
                            cell.Rotation});
    }
    trays_.Save(s);
    return s;
}

void Game::WriteSettings() {
    // A link is followed only to a file of ours; the reader says as much of any other.
    WriteFileAtomically(SettingsPath(), Format(CurrentSettings()), kSavedGameHeader);
}

void Game::ReadSettings() {
    if (!DriveReady(startFolder_)) return;
    const std::string path = SettingsPath();
    if (!FileExists(path)) return;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadWholeFile(path, kMaxSettingsBytes);
    } catch (const FileError& e) {
        // Nothing has been applied yet: the options keep their first-run values.
        Tell(e.what());
        return;
    }
    ReadSettingsText(std::string(bytes.begin(), bytes.end()));
}

void Game::ReadSettingsText(const std::string& content) {
    SavedGame saved;
    try {
        saved = SavedGame::Parse(content);
    } catch (const SavedGameError&) {
        Tell(Tr(kIncorrectFile));
        return;
    }
    ApplySettings(std::move(saved));
}

void Game::ApplySettings(SavedGame saved) {
    ReselectPicture(saved.pictureFile);
    if (saved.options) {
        const SavedOptions& o = *saved.options;
        Form4.PictureDisplay = o.PictureDisplay;
        Form4.MagneticGrid = o.MagneticGrid;
        Form4.Speed = o.Speed;
        Form4.RotationItem = o.RotationItem;
        Rules.SolutionSpeed = Form4.Speed;
        Form4.AutoPlace = o.AutoPlace;
        Form4.AutoSolution = o.AutoSolution;
        Form4.Chronometer = o.Chronometer;
        if (o.ChosenCount != 0) Form2.ChosenCount = o.ChosenCount;
        Form4.AutoPause = o.AutoPause;
        SelectPieceSize(o.PieceSize);
        SelectCutShade(o.CutShade);
        Form2.RotatePieces = Form4.RotationItem != 0;
        PiecesMenu.JoinNeighbours = o.JoinNeighbours;
        PiecesMenu.LockPlaced = o.LockPlaced;
        const TColor table = TableColour();
        Form4.Sounds = o.Sounds;
        PiecesMenu.EdgesOnly = o.EdgesOnly;
        PiecesMenu.Ghost = o.Ghost;
        Form4.CustomTableColour = o.TableColour.has_value();
        if (o.TableColour) Form4.TableColour = *o.TableColour;
        ShowPieceMenuOptions();
        if (TableColour() != table) ApplyTableColour();
    }
    if (saved.screen) {
        saved_ = std::move(saved);
    }
}

}  // namespace morcel
