// The settings and saved-game file ("Morcel.ini") as a value: the picture, the options of both
// dialogs and of the "&Pièces" menu, and an unfinished game. Parse and Format are pure; applying
// a parsed file to the game is a step of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/Layout.h"
#include "game/Options.h"
#include "platform/Geometry.h"

namespace morcel {

// The options line: each value within the range of its control; a value the line leaves out
// keeps the option's first-run value.
struct SavedOptions {
    int PictureDisplay = PlayOptions{}.PictureDisplay;  // 0..2
    int MagneticGrid = PlayOptions{}.MagneticGrid;      // 0..1
    int Speed = PlayOptions{}.Speed;                    // 0..3
    int RotationItem = PlayOptions{}.RotationItem;      // 0..1
    bool AutoPlace = PlayOptions{}.AutoPlace;
    bool AutoSolution = PlayOptions{}.AutoSolution;
    bool Chronometer = PlayOptions{}.Chronometer;
    int PieceSize = GameOptions{}.PieceSize;  // 0..4, 4 the chosen count
    // The "NOMBRE;" line after the options: the chosen count, 12..5,000; 0 when absent.
    int ChosenCount = 0;
    int CutShade = GameOptions{}.CutShade;  // 0..1
    bool JoinNeighbours = PieceMenuOptions{}.JoinNeighbours;
    bool LockPlaced = PieceMenuOptions{}.LockPlaced;
    // The aids at the table, after the "&Pièces" options: each off unless its character says on.
    bool Sounds = PlayOptions{}.Sounds;
    bool EdgesOnly = PieceMenuOptions{}.EdgesOnly;
    bool Ghost = PieceMenuOptions{}.Ghost;
    std::optional<std::uint32_t> TableColour;      // a colour chosen for the table; none: the face
    bool AutoPause = PlayOptions{}.AutoPause;      // "Pause automatique"
    bool ClickToMove = PlayOptions{}.ClickToMove;  // "Déplacer par clics"
    // The "DECOUPE;" line after the options: the "Découpe" item, 1..5; 0 (the classic cut)
    // when absent.
    int Cut = GameOptions{}.Cut;
    friend bool operator==(const SavedOptions&, const SavedOptions&) = default;
};

// The one mapping between the option values the game plays by and the options line: what the
// file keeps of them, and the values once a file's line is applied over `options` (the piece
// size and the cut shade included; the caller runs their radio groups' handlers).
SavedOptions SaveOptions(const OptionValues& options);
OptionValues LoadOptions(const SavedOptions& saved, OptionValues options);

// The "SCREEN;" line: the table the game was dealt on and the layout's numbers.
struct SavedScreen {
    int boardWidth = 0;
    int boardHeight = 0;
    int pictureLeft = 0;
    int pictureTop = 0;
    int pieceCount = 0;
    int sizeLevel = 0;
    friend bool operator==(const SavedScreen&, const SavedScreen&) = default;
};

// The "PIECES;" line: the grid and the picture's rectangle.
struct SavedGrid {
    int columns = 1;  // 1..128
    int rows = 1;     // 1..128
    Rect pictureRect;
    friend bool operator==(const SavedGrid&, const SavedGrid&) = default;
};

// The "TEMPS;" line: the time played, a valid time of day or zero.
struct SavedTime {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    friend bool operator==(const SavedTime&, const SavedTime&) = default;
};

// One piece line.
struct SavedPiece {
    int number = 0;                       // 1 or more, with a cell in the piece table
    std::array<std::uint8_t, 4> sides{};  // left, top, right, bottom: 0..2
    int x = 0;                            // the sprite's position as written
    int y = 0;
    bool placed = false;
    int turn = 0;  // 0..3
    // The tray that holds the piece, 1 for the first "PLATEAU;" line; 0 on the table. The two
    // fields follow the six only for a piece in a tray, and a reader that knows six passes over
    // them: the piece then lies on the table where x and y say.
    int tray = 0;
    int rank = 0;  // its place among the pieces of its tray, from 0
    friend bool operator==(const SavedPiece&, const SavedPiece&) = default;
};

// A "PLATEAU;" line: one tray of the game, in the order the trays were made.
struct SavedTray {
    std::string name;  // at most kMaxTrayNameBytes, no control character
    bool hidden = false;
    friend bool operator==(const SavedTray&, const SavedTray&) = default;
};

// Trays a game holds at most, and the longest name a tray keeps.
inline constexpr int kMaxTrays = 200;
inline constexpr std::size_t kMaxTrayNameBytes = 120;

// The "PIECES;DECOUPE;" line after the piece lines: the cut of a game whose cut is not the
// classic one, and its seed.
struct SavedCut {
    int kind = 0;  // 1..5; another value is a cut this version does not know
    int seed = 0;
    friend bool operator==(const SavedCut&, const SavedCut&) = default;
};

struct SavedGame {
    // The chooser's picture, as its full path; empty when none (or a line no path can be).
    std::string pictureFile;
    std::optional<SavedOptions> options;
    std::optional<SavedScreen> screen;  // present: the file holds an unfinished game
    std::optional<SavedGrid> grid;
    std::optional<SavedTime> elapsed;
    // The game's trays; none when the player made none, and then the file is as it always was.
    std::vector<SavedTray> trays;
    // The piece lines read after the last "PIECES;" line, in the file's order.
    std::vector<SavedPiece> pieces;
    // Absent for the classic cut.
    std::optional<SavedCut> cut;

    friend bool operator==(const SavedGame&, const SavedGame&) = default;

    // The name of the saved picture, without its folder.
    std::string PictureName() const;
    // The layout the saved numbers describe on a board of the saved size.
    BoardLayout Layout() const;
    // Whether the game is whole: a screen and a grid of the same piece count, exactly the
    // pieces 1 to that count, in order, and a cut this version knows.
    bool IsWhole() const;

    // The file's text as a value. Throws SavedGameError, and nothing else, when the first line
    // is not the file's header; any other line it cannot use is left out.
    static SavedGame Parse(std::string_view text);
};

// A settings file whose first line is not the header.
class SavedGameError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The file's text: header, picture, options (when present), then the game's lines.
std::string Format(const SavedGame& game);

// Where a saved piece lies on a board of the given size, for the size level of its game. A
// drag keeps a piece's hot spot on the board and a home may lie partly off it, so a position
// whose hot spot lies within one board size of the board is kept as it stands; a farther one,
// which no game writes, comes back as a drag would leave it: its hot spot on the nearest edge.
Point ResumePosition(const SavedPiece& piece, int boardWidth, int boardHeight, int sizeLevel);

// A tray's name as a file or the player may give it: control characters left out, at most
// kMaxTrayNameBytes, never ending inside a character.
std::string TrayName(std::string_view text);

// The header line.
inline constexpr const char* kSavedGameHeader = "[MORCEL]";

}  // namespace morcel
