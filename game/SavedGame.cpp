// Reading and writing the settings and saved-game file as text.
#include "game/SavedGame.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "game/Pieces.h"
#include "platform/Files.h"

namespace morcel {

namespace {

constexpr const char* kEol = "\r\n";
// The chosen piece count's line, written after the options only for that fifth "Jeu" item.
constexpr std::string_view kCountKeyword = "NOMBRE;";
// A tray's line: its hidden mark, then its name to the end of the line. A reader that knows
// no trays takes it for a piece numbered 0 and leaves it out.
constexpr std::string_view kTrayKeyword = "PLATEAU;";
// The "Découpe" option's line, written after the options only for a cut other than the classic
// one; a reader that knows no cut takes it for a piece numbered 0 and leaves it out.
constexpr std::string_view kCutOptionKeyword = "DECOUPE;";
// A game's cut, written after its piece lines only for a cut other than the classic one. A
// reader that knows no cut takes it for the grid of other pieces: it drops the piece lines
// read before it and so never continues the game as another puzzle, but says that the game
// cannot be continued.
constexpr std::string_view kGameCutKeyword = "PIECES;DECOUPE;";
// The cuts after the classic one.
constexpr int kLastCut = 5;
// The longest path the file system accepts (PATH_MAX).
constexpr std::size_t kMaxPathBytes = 4096;
// The level of no layout: its cells would not fit in the 32-bit range.
constexpr int kMaxSizeLevel = 1000000;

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

// The first N fields of a line of fields that each end with ';'; missing ones are 0, and
// what follows the last ';' is no field.
template <std::size_t N = 6>
std::array<int, N> SplitFields(std::string_view line) {
    std::array<int, N> fields{};
    std::size_t field = 0;
    std::size_t start = 0;
    for (std::size_t semicolon = line.find(';'); semicolon != std::string_view::npos;
         semicolon = line.find(';', start)) {
        if (field < fields.size()) {
            fields[field] = ToInt(line.data() + start, line.data() + semicolon);
        }
        ++field;
        start = semicolon + 1;
    }
    return fields;
}

bool StartsWith(std::string_view line, std::string_view keyword) {
    return line.substr(0, keyword.size()) == keyword;
}

// A side code read from a file: only the flat edge and the two curves exist.
std::uint8_t SideCode(int value) {
    return value >= 0 && value <= 2 ? std::uint8_t(value) : 0;
}

}  // namespace

std::string TrayName(std::string_view text) {
    // Whole UTF-8 characters only, so that a name read back is the name written.
    std::string name;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!whole || (length == 1 && (lead < 0x20 || lead == 0x7F))) {
            ++i;  // a control character, or a byte of no whole character
            continue;
        }
        if (name.size() + length > kMaxTrayNameBytes) break;
        name.append(text.substr(i, length));
        i += length;
    }
    return name;
}

namespace {

SavedOptions ParseOptions(std::string_view text) {
    // Nine digits at least; a missing one reads as 0 and a character that is not a digit as 1.
    std::array<char, 9> d{};
    for (std::size_t i = 0; i < d.size(); ++i) {
        const char c = i < text.size() ? text[i] : '0';
        d[i] = c >= '0' && c <= '9' ? c : '1';
    }
    auto item = [&d](int position, int last) { return std::min(d[position - 1] - '0', last); };
    SavedOptions o;
    o.PictureDisplay = item(1, 2);
    o.MagneticGrid = item(2, 1);
    o.Speed = item(3, 3);
    o.RotationItem = item(4, 1);
    o.AutoPlace = d[4] != '0';
    o.AutoSolution = d[5] != '0';
    o.Chronometer = d[6] != '0';
    // 4 is the chosen count; a larger digit, which no version writes, reads as Facile.
    o.PieceSize = d[7] == '0' + kChosenCountItem ? kChosenCountItem : item(8, 3);
    o.CutShade = item(9, 1);
    // Characters 10 and 11, when present, are the "&Pièces" menu's options.
    o.JoinNeighbours = text.size() > 9 && text[9] == '1';
    o.LockPlaced = text.size() > 10 && text[10] == '1';
    // Characters 12 to 15 are the aids and "Pause automatique", and six hexadecimal digits
    // after them the table's colour; a reader that knows only the first eleven passes over them.
    o.Sounds = text.size() > 11 && text[11] == '1';
    o.EdgesOnly = text.size() > 12 && text[12] == '1';
    o.Ghost = text.size() > 13 && text[13] == '1';
    o.AutoPause = text.size() > 14 && text[14] == '1';
    if (text.size() >= 21) {
        std::uint32_t colour = 0;
        const char* first = text.data() + 15;
        const auto [end, error] = std::from_chars(first, first + 6, colour, 16);
        if (error == std::errc() && end == first + 6) o.TableColour = colour;
    }
    // Character 22, after the colour's six (six dashes without a colour, which no reader
    // takes for one), is "Déplacer par clics".
    o.ClickToMove = text.size() > 21 && text[21] == '1';
    return o;
}

void ReadGameLine(SavedGame& game, std::string_view line) {
    if (StartsWith(line, kCountKeyword)) {
        // A reader that knows no chosen count takes this line for a piece numbered 0 and
        // leaves it out.
        const int count = SplitFields(line.substr(7))[0];
        if (game.options && count >= kMinChosenCount && count <= kMaxChosenCount)
            game.options->ChosenCount = count;
    } else if (StartsWith(line, kTrayKeyword)) {
        if (game.trays.size() >= std::size_t(kMaxTrays)) return;
        std::string_view rest = line.substr(kTrayKeyword.size());
        SavedTray tray;
        tray.hidden = rest.substr(0, 2) == "1;";
        const std::size_t semicolon = rest.find(';');
        rest =
            semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
        tray.name = TrayName(rest);
        game.trays.push_back(std::move(tray));
    } else if (StartsWith(line, kCutOptionKeyword)) {
        const int cut = SplitFields(line.substr(kCutOptionKeyword.size()))[0];
        if (game.options && cut >= 1 && cut <= kLastCut) game.options->Cut = cut;
    } else if (StartsWith(line, kGameCutKeyword)) {
        // It belongs to the grid read before it.
        if (!game.grid) return;
        const auto f = SplitFields(line.substr(kGameCutKeyword.size()));
        game.cut = SavedCut{f[0], f[1]};
    } else if (StartsWith(line, "SCREEN;")) {
        const auto f = SplitFields(line.substr(7));
        game.screen = SavedScreen{f[0], f[1], f[2], f[3], f[4], f[5]};
    } else if (StartsWith(line, "PIECES;")) {
        const auto f = SplitFields(line.substr(7));
        auto count = [](int v) { return v < 1 || v > kMaxSavedGrid ? 1 : v; };
        game.grid = SavedGrid{count(f[0]), count(f[1]), {f[2], f[3], f[4], f[5]}};
        // Piece lines before this one belonged to another grid, and so did a cut.
        game.pieces.clear();
        game.cut.reset();
    } else if (StartsWith(line, "TEMPS;")) {
        const auto f = SplitFields(line.substr(6));
        const bool valid =
            f[0] >= 0 && f[0] <= 23 && f[1] >= 0 && f[1] <= 59 && f[2] >= 0 && f[2] <= 59;
        game.elapsed = valid ? SavedTime{f[0], f[1], f[2]} : SavedTime{};
    } else {
        // A piece line is placed by the column count of a "PIECES;" line read before it; one
        // without it, or numbered outside the table, has no cell to fill.
        if (!game.grid) return;
        const auto f = SplitFields(line);
        const int n = f[0];
        if (n < 1 || PlaceOf(n, game.grid->columns).row >= kMaxGrid) return;
        SavedPiece piece;
        piece.number = n;
        const int d = f[1];
        piece.sides = {SideCode(d / 1000), SideCode((d % 1000) / 100), SideCode((d % 100) / 10),
                       SideCode(d % 10)};
        piece.x = f[2];
        piece.y = f[3];
        piece.placed = f[4] == 1;
        piece.turn = f[5] >= 0 && f[5] <= 3 ? f[5] : 0;
        const auto more = SplitFields<8>(line);
        if (more[6] >= 1 && more[6] <= kMaxTrays) {
            piece.tray = more[6];
            piece.rank = std::max(more[7], 0);
        }
        game.pieces.push_back(piece);
    }
}

// Saved piece positions are kept within this distance of the board so that no later sum of
// a position and a size can leave the 32-bit range.
constexpr int kPositionLimit = 1000000;

// Where a piece's hot spot, the centre of its frame, lies from its corner: about half a cell,
// which the layout makes 15 units of the size level (in device pixels, so a level grows with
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

}  // namespace

Point ResumePosition(const SavedPiece& piece, int boardWidth, int boardHeight, int sizeLevel) {
    const int hot = HotSpotOffset(sizeLevel);
    return {SavedPosition(piece.x, boardWidth, hot), SavedPosition(piece.y, boardHeight, hot)};
}

std::string SavedGame::PictureName() const {
    return ExtractFileName(pictureFile);
}

BoardLayout SavedGame::Layout() const {
    BoardLayout layout;
    if (screen) {
        const int level = screen->sizeLevel;
        const bool sane = level >= 1 && level <= kMaxSizeLevel;
        layout.SizeLevel = level;
        layout.CellSize = sane ? 15 * level : -1;
        layout.TabSize = sane ? 4 * level : -1;
        layout.PieceCount = screen->pieceCount;
        layout.BoardCentreX = screen->boardWidth / 2;
        layout.BoardCentreY = screen->boardHeight / 2;
        layout.PictureLeft = screen->pictureLeft;
        layout.PictureTop = screen->pictureTop;
        layout.TableWidth = screen->boardWidth;
        layout.TableHeight = screen->boardHeight;
    }
    if (grid) {
        layout.Columns = grid->columns;
        layout.Rows = grid->rows;
        layout.PictureRect = grid->pictureRect;
    }
    return layout;
}

bool SavedGame::IsWhole() const {
    if (!screen || !grid) return false;
    const int count = screen->pieceCount;
    if (count != grid->columns * grid->rows || std::size_t(count) != pieces.size()) return false;
    if (cut && (cut->kind < 1 || cut->kind > kLastCut)) return false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].number != int(i) + 1) return false;
    }
    return true;
}

SavedGame SavedGame::Parse(std::string_view text) {
    SavedGame game;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNumber;

        if (lineNumber == 1) {
            if (line != kSavedGameHeader) throw SavedGameError("not a settings file");
        } else if (lineNumber == 2) {
            // No file system path is longer; a longer line names no picture.
            if (!line.empty() && line.size() <= kMaxPathBytes) game.pictureFile = std::string(line);
        } else if (lineNumber == 3) {
            game.options = ParseOptions(line);
        } else {
            ReadGameLine(game, line);
        }
    }
    // A piece in a tray the file does not have lies on the table.
    for (SavedPiece& p : game.pieces) {
        if (p.tray > int(game.trays.size())) p.tray = 0;
        if (p.tray == 0) p.rank = 0;
    }
    return game;
}

std::string Format(const SavedGame& game) {
    std::string out;
    out += kSavedGameHeader;
    out += kEol;
    out += game.pictureFile;
    out += kEol;
    if (game.options) {
        const SavedOptions& o = *game.options;
        out += Digit(o.PictureDisplay);
        out += Digit(o.MagneticGrid);
        out += Digit(o.Speed);
        out += Digit(o.RotationItem);
        out += o.AutoPlace ? '1' : '0';
        out += o.AutoSolution ? '1' : '0';
        out += o.Chronometer ? '1' : '0';
        out += Digit(o.PieceSize);
        out += Digit(o.CutShade);
        // The "&Pièces" menu's options follow the nine, then the aids, "Pause automatique" and
        // the table's colour; each only as far as the last one that is not off, so that a game
        // using none of them writes the line as it was.
        char extra[13] = {o.JoinNeighbours ? '1' : '0', o.LockPlaced ? '1' : '0',
                          o.Sounds ? '1' : '0',         o.EdgesOnly ? '1' : '0',
                          o.Ghost ? '1' : '0',          o.AutoPause ? '1' : '0'};
        std::size_t length = 0;
        for (std::size_t i = 0; i < 6; ++i)
            if (extra[i] == '1') length = i + 1;
        // The two "&Pièces" options always go together, as they always did.
        if (length > 0) length = std::max<std::size_t>(length, 2);
        if (o.TableColour) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            for (int i = 0; i < 6; ++i)
                extra[6 + i] = kHex[(*o.TableColour >> (4 * (5 - i))) & 0xF];
            length = 12;
        }
        if (o.ClickToMove) {
            if (!o.TableColour) std::fill(extra + 6, extra + 12, '-');
            extra[12] = '1';
            length = 13;
        }
        out.append(extra, length);
        out += kEol;
        if (o.ChosenCount != 0) {
            out += kCountKeyword;
            AddField(out, o.ChosenCount);
            out += kEol;
        }
        if (o.Cut != 0) {
            out += kCutOptionKeyword;
            AddField(out, o.Cut);
            out += kEol;
        }
    }
    if (game.screen) {
        const SavedScreen& s = *game.screen;
        out += "SCREEN;";
        AddField(out, s.boardWidth);
        AddField(out, s.boardHeight);
        AddField(out, s.pictureLeft);
        AddField(out, s.pictureTop);
        AddField(out, s.pieceCount);
        AddField(out, s.sizeLevel);
        out += kEol;
    }
    if (game.grid) {
        const SavedGrid& g = *game.grid;
        out += "PIECES;";
        AddField(out, g.columns);
        AddField(out, g.rows);
        AddField(out, g.pictureRect.left);
        AddField(out, g.pictureRect.top);
        AddField(out, g.pictureRect.right);
        AddField(out, g.pictureRect.bottom);
        out += kEol;
    }
    if (game.elapsed) {
        out += "TEMPS;";
        AddField(out, game.elapsed->hours);
        AddField(out, game.elapsed->minutes);
        AddField(out, game.elapsed->seconds);
        out += "0;0;0";
        out += kEol;
    }
    for (const SavedTray& tray : game.trays) {
        out += kTrayKeyword;
        out += tray.hidden ? "1;" : "0;";
        out += tray.name;
        out += kEol;
    }
    // Piece lines mean something only after a grid.
    if (game.grid) {
        for (const SavedPiece& p : game.pieces) {
            AddField(out, p.number);
            for (const std::uint8_t side : p.sides) out += Digit(side);
            out += ';';
            AddField(out, p.x);
            AddField(out, p.y);
            AddField(out, p.placed ? 1 : 0);
            AddField(out, p.turn);
            if (p.tray != 0) {
                AddField(out, p.tray);
                AddField(out, p.rank);
            }
            out += kEol;
        }
        if (game.cut) {
            out += kGameCutKeyword;
            AddField(out, game.cut->kind);
            AddField(out, game.cut->seed);
            out += kEol;
        }
    }
    return out;
}

namespace {

// Each plain option of the options line beside the option value it keeps, as the dialog's or
// the menu's record and the member in it: the one list both directions read.
template <typename Visit>
void ForEachPlainOption(Visit visit) {
    visit(&SavedOptions::PictureDisplay, &OptionValues::Form4, &PlayOptions::PictureDisplay);
    visit(&SavedOptions::MagneticGrid, &OptionValues::Form4, &PlayOptions::MagneticGrid);
    visit(&SavedOptions::Speed, &OptionValues::Form4, &PlayOptions::Speed);
    visit(&SavedOptions::RotationItem, &OptionValues::Form4, &PlayOptions::RotationItem);
    visit(&SavedOptions::AutoPlace, &OptionValues::Form4, &PlayOptions::AutoPlace);
    visit(&SavedOptions::AutoSolution, &OptionValues::Form4, &PlayOptions::AutoSolution);
    visit(&SavedOptions::Chronometer, &OptionValues::Form4, &PlayOptions::Chronometer);
    visit(&SavedOptions::Sounds, &OptionValues::Form4, &PlayOptions::Sounds);
    visit(&SavedOptions::AutoPause, &OptionValues::Form4, &PlayOptions::AutoPause);
    visit(&SavedOptions::ClickToMove, &OptionValues::Form4, &PlayOptions::ClickToMove);
    visit(&SavedOptions::PieceSize, &OptionValues::Form2, &GameOptions::PieceSize);
    visit(&SavedOptions::CutShade, &OptionValues::Form2, &GameOptions::CutShade);
    visit(&SavedOptions::Cut, &OptionValues::Form2, &GameOptions::Cut);
    visit(&SavedOptions::JoinNeighbours, &OptionValues::PiecesMenu,
          &PieceMenuOptions::JoinNeighbours);
    visit(&SavedOptions::LockPlaced, &OptionValues::PiecesMenu, &PieceMenuOptions::LockPlaced);
    visit(&SavedOptions::EdgesOnly, &OptionValues::PiecesMenu, &PieceMenuOptions::EdgesOnly);
    visit(&SavedOptions::Ghost, &OptionValues::PiecesMenu, &PieceMenuOptions::Ghost);
}

}  // namespace

SavedOptions SaveOptions(const OptionValues& options) {
    SavedOptions o;
    ForEachPlainOption(
        [&](auto saved, auto record, auto value) { o.*saved = options.*record.*value; });
    // The chosen count only with its item, the table's colour only when one was chosen.
    if (options.Form2.PieceSize == kChosenCountItem) o.ChosenCount = options.Form2.ChosenCount;
    if (options.Form4.CustomTableColour) o.TableColour = options.Form4.TableColour;
    return o;
}

OptionValues LoadOptions(const SavedOptions& o, OptionValues options) {
    ForEachPlainOption(
        [&](auto saved, auto record, auto value) { options.*record.*value = o.*saved; });
    if (o.ChosenCount != 0) options.Form2.ChosenCount = o.ChosenCount;
    options.Form4.CustomTableColour = o.TableColour.has_value();
    if (o.TableColour) options.Form4.TableColour = *o.TableColour;
    // What follows from them: the glide's speed in force, and the game options dialog's
    // rotation box.
    options.Rules.SolutionSpeed = o.Speed;
    options.Form2.RotatePieces = o.RotationItem != 0;
    return options;
}

}  // namespace morcel
