// The settings and saved-game file "Morcel.ini": the options of both dialogs, the chooser's
// picture and an unfinished game, written at quit and read once at the first new game.
#include <algorithm>
#include <charconv>
#include <cstdint>

#include "game/Game.h"
#include "game/Pieces.h"
#include "platform/Drives.h"
#include "platform/Files.h"

namespace morcel {

namespace {

constexpr const char* kHeader = "[MORCEL]";
constexpr const char* kEol = "\r\n";
constexpr const char* kIncorrectFile = "Puzzle.ini : incorrect file";
// A real file holds at most a few hundred kilobytes; anything past this is no settings file.
constexpr std::size_t kMaxSettingsBytes = std::size_t(16) << 20;
// The longest path the file system accepts (PATH_MAX).
constexpr std::size_t kMaxPathBytes = 4096;
// Saved piece positions are kept within this distance of the board so that no later sum of
// a position and a size can leave the 32-bit range.
constexpr int kPositionLimit = 1000000;

// One option or side code as its single digit; the dialogs never hold a value outside 0..9,
// and a stray one must not widen the fixed-width options line.
char Digit(int value) {
    return value >= 0 && value <= 9 ? char('0' + value) : '0';
}

void AddField(std::string& out, int value) {
    out += std::to_string(value);
    out += ';';
}

// A decimal integer with an optional sign, and nothing else; 0 when the text is not one or
// does not fit in 32 bits.
int ToInt(const char* first, const char* last) {
    if (first != last && *first == '+') {
        ++first;
        if (first == last || *first < '0' || *first > '9') return 0;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) return 0;
    return value;
}

// Where a piece's hot spot, the centre of its frame, lies from its corner: about half a cell,
// which ComputeLayout makes 15 units of the size level (in device pixels, so a level grows with
// the screen's pixel ratio). 0 for a level no layout gives.
int HotSpotOffset(int sizeLevel) {
    constexpr int kMaxLevel = 64;
    return sizeLevel >= 1 && sizeLevel <= kMaxLevel ? 15 * sizeLevel / 2 : 0;
}

// A saved coordinate on a board of `extent` pixels, for a piece whose hot spot lies `hot`
// pixels from its corner. A drag keeps the hot spot on the board and a home may lie partly off
// it, so a coordinate whose hot spot lies within one board size of the board is read as it
// stands; a farther one, which no game writes, comes back as a drag would leave it: its hot
// spot on the board's nearest edge.
int SavedPosition(int value, int extent, int hot) {
    if (extent <= 0) return std::clamp(value, -kPositionLimit, kPositionLimit);
    const int far = std::min(extent, kPositionLimit);
    const std::int64_t spot = std::int64_t(value) + hot;
    if (spot < -far) return -hot;
    if (spot > std::int64_t(extent) + far) return extent - hot;
    return value;
}

bool StartsWith(const std::string& line, const char* keyword) {
    return line.rfind(keyword, 0) == 0;
}

// A side code read from a file: only the flat edge and the two curves exist.
std::uint8_t SideCode(int value) {
    return value >= 0 && value <= 2 ? std::uint8_t(value) : 0;
}

}  // namespace

std::string Game::SettingsPath() const {
    return JoinPath(StartFolder, kSettingsFileName);
}

void Game::WriteSettings() {
    std::string out;
    out += kHeader;
    out += kEol;
    out += Form3.FileName();
    out += kEol;
    out += Digit(Form4.PictureDisplay);
    out += Digit(Form4.MagneticGrid);
    out += Digit(Form4.Speed);
    out += Digit(Form4.RotationItem);
    out += Form4.AutoPlace ? '1' : '0';
    out += Form4.AutoSolution ? '1' : '0';
    out += Form4.Chronometer ? '1' : '0';
    out += Digit(Form2.PieceSize);
    out += Digit(Form2.CutShade);
    // The "&Pièces" menu's options follow the nine; with both off the line stays as it was.
    if (PiecesMenu != PieceMenuOptions{}) {
        out += PiecesMenu.JoinNeighbours ? '1' : '0';
        out += PiecesMenu.LockPlaced ? '1' : '0';
    }
    out += kEol;

    // Without a pool there are no piece positions to save, so there is no game to offer.
    if (PictureChosen && !PuzzleDone && Pool != nullptr) {
        out += "SCREEN;";
        AddField(out, BoardWidth());
        AddField(out, BoardHeight());
        AddField(out, PictureLeft);
        AddField(out, PictureTop);
        AddField(out, PieceCount);
        AddField(out, SizeLevel);
        out += kEol;
        out += "PIECES;";
        AddField(out, Columns);
        AddField(out, Rows);
        AddField(out, PictureRect.left);
        AddField(out, PictureRect.top);
        AddField(out, PictureRect.right);
        AddField(out, PictureRect.bottom);
        out += kEol;
        const TimeOfDay elapsed = DecodeTime(GetClock().Now() - StartTime);
        out += "TEMPS;";
        AddField(out, elapsed.hours);
        AddField(out, elapsed.minutes);
        AddField(out, elapsed.seconds);
        out += "0;0;0";
        out += kEol;
        for (const PieceRef piece : AllPieces(*this)) {
            const int n = piece.number;
            const PieceCell& cell = Pieces[piece.row][piece.column];
            AddField(out, n);
            out += Digit(cell.LeftSide);
            out += Digit(cell.TopSide);
            out += Digit(cell.RightSide);
            out += Digit(cell.BottomSide);
            out += ';';
            AddField(out, Pool->PositionX(n));
            AddField(out, Pool->PositionY(n));
            AddField(out, IsPlaced(*this, n) ? 1 : 0);
            AddField(out, cell.Rotation);
            out += kEol;
        }
    }

    // A link is followed only to a file of ours; the reader says as much of any other.
    WriteFileAtomically(SettingsPath(), out, kHeader);
}

void Game::ReadSettings() {
    if (!DriveReady(StartFolder)) return;
    const std::string path = SettingsPath();
    if (!FileExists(path)) return;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadWholeFile(path, kMaxSettingsBytes);
    } catch (const FileError& e) {
        // Nothing has been applied yet: the options keep their first-run values.
        Window().ShowMessage(e.what());
        return;
    }
    ReadSettingsText(std::string(bytes.begin(), bytes.end()));
}

void Game::ReadSettingsText(const std::string& content) {
    std::size_t start = 0;
    int lineNumber = 0;
    std::string line;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        line.assign(content, start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++lineNumber;

        if (lineNumber == 1) {
            if (line != kHeader) {
                Window().ShowMessage(kIncorrectFile);
                return;
            }
        } else if (lineNumber == 2) {
            // No file system path is longer; a longer line names no picture and would only
            // make the resume question unreadable.
            if (line.empty() || line.size() > kMaxPathBytes) continue;
            const std::string folder = ExtractFilePath(line);
            const std::string name = ExtractFileName(line);
            // The file is looked for only where the chooser now stands.
            const bool inFolder =
                folder.empty() || (DirectoryExists(folder) && Form3.ChangeDirectory(folder));
            if (inFolder && FileExists(line)) Form3.SelectFile(name);
            SavedPictureName = name;
        } else if (lineNumber == 3) {
            if (line.size() < 9) line.append(9 - line.size(), '0');
            for (int i = 0; i < 9; ++i) {
                if (line[i] < '0' || line[i] > '9') line[i] = '1';
            }
            auto item = [&line](int position, int last) {
                return std::min(line[position - 1] - '0', last);
            };
            Form4.PictureDisplay = item(1, 2);
            Form4.MagneticGrid = item(2, 1);
            Form4.Speed = item(3, 3);
            Form4.RotationItem = item(4, 1);
            SolutionSpeed = Form4.Speed;
            Form4.AutoPlace = line[4] != '0';
            Form4.AutoSolution = line[5] != '0';
            Form4.Chronometer = line[6] != '0';
            SelectPieceSize(item(8, 3));
            SelectCutShade(item(9, 1));
            Form2.RotatePieces = Form4.RotationItem != 0;
            // Characters 10 and 11, when present, are the "&Pièces" menu's options.
            PiecesMenu.JoinNeighbours = line.size() > 9 && line[9] == '1';
            PiecesMenu.LockPlaced = line.size() > 10 && line[10] == '1';
            ShowPieceMenuOptions();
        } else {
            ReadGameLine(line);
        }
    }
}

void Game::SplitFields(std::string& line) {
    LineFields.fill(0);
    std::size_t field = 0;
    std::size_t start = 0;
    for (std::size_t semicolon = line.find(';'); semicolon != std::string::npos;
         semicolon = line.find(';', start)) {
        // Fields past the sixth are used up and ignored.
        if (field < LineFields.size()) {
            LineFields[field] = ToInt(line.data() + start, line.data() + semicolon);
        }
        ++field;
        start = semicolon + 1;
    }
    // One erase at the end: deleting field by field would be quadratic on a long line.
    line.erase(0, start);
}

void Game::ReadGameLine(std::string& line) {
    const auto& f = LineFields;
    if (StartsWith(line, "SCREEN;")) {
        SavedGameFound = true;
        line.erase(0, 7);
        SplitFields(line);
        SavedBoardWidth = f[0];
        SavedBoardHeight = f[1];
        SavedPictureLeft = f[2];
        SavedPictureTop = f[3];
        SavedPieceCount = f[4];
        SavedSizeLevel = f[5];
    } else if (StartsWith(line, "PIECES;")) {
        line.erase(0, 7);
        SplitFields(line);
        auto count = [](int v) { return v < 1 || v > kMaxSavedGrid ? 1 : v; };
        SavedColumns = count(f[0]);
        SavedRows = count(f[1]);
        SavedPictureRect = {f[2], f[3], f[4], f[5]};
    } else if (StartsWith(line, "TEMPS;")) {
        line.erase(0, 6);
        SplitFields(line);
        const bool valid =
            f[0] >= 0 && f[0] <= 23 && f[1] >= 0 && f[1] <= 59 && f[2] >= 0 && f[2] <= 59;
        SavedElapsed = valid ? EncodeTime(f[0], f[1], f[2], 0) : 0.0;
    } else {
        SplitFields(line);
        const int n = f[0];
        // A piece line is placed by the column count of a "PIECES;" line read before it; one
        // without it, or numbered outside the table, has no cell to fill.
        if (SavedColumns < 1 || SavedColumns > kMaxSavedGrid || n < 1) return;
        const GridPlace place = PlaceOf(n, SavedColumns);
        PieceCell* found = CellAt(*this, place.row, place.column);
        if (found == nullptr) return;
        PieceCell& cell = *found;
        const int d = f[1];
        cell.LeftSide = SideCode(d / 1000);
        cell.TopSide = SideCode((d % 1000) / 100);
        cell.RightSide = SideCode((d % 100) / 10);
        cell.BottomSide = SideCode(d % 10);
        const int hot = HotSpotOffset(SavedSizeLevel);
        cell.StartX = SavedPosition(f[2], BoardWidth(), hot);
        cell.StartY = SavedPosition(f[3], BoardHeight(), hot);
        cell.SavedPlaced = f[4] == 1 ? 1 : 0;
        const int rotation = f[5] >= 0 && f[5] <= 3 ? f[5] : 0;
        cell.Rotation = rotation;
        cell.StartRotation = rotation;
    }
}

}  // namespace morcel
