// The main window's own handlers: creation, activation, quitting, destruction and the board paint.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/KeptGame.h"
#include "game/Pieces.h"
#include "platform/Files.h"
#include "platform/Translate.h"
#include "sprites/Sprite.h"
#include "sprites/Toon.h"

namespace morcel {

namespace {

// A w x h bitmap filled with one colour.
std::unique_ptr<Bitmap> FilledBitmap(int w, int h, TColor colour) {
    auto b = std::make_unique<Bitmap>(w, h, PixelFormat::pf24bit);
    b->GetCanvas().BrushColor = colour;
    b->GetCanvas().FillRect(b->Bounds());
    return b;
}

// A help file larger than this is not a help text; the parser would only be kept busy.
constexpr std::size_t kMaxHelpBytes = std::size_t(32) << 20;

// The help file to show: the one in the game's language before the French one, each looked
// for in the start folder, then where the program is installed; "" when there is none.
std::string FindHelpFile(const std::string& startFolder, const std::string& dataFolder) {
    std::vector<std::string> folders{startFolder};
    if (!dataFolder.empty()) folders.push_back(dataFolder);
    const std::string& language = TranslationLanguage();
    if (!language.empty()) {
        for (const std::string& folder : folders) {
            const std::string name = HelpFileName(folder, {language});
            if (name != Game::kHelpFileName) return JoinPath(folder, name);
        }
    }
    for (const std::string& folder : folders) {
        const std::string french = JoinPath(folder, Game::kHelpFileName);
        if (FileExists(french)) return french;
    }
    return {};
}

}  // namespace

// The main window is created: the game's defaults, the help text, the board and the album.
void Game::FormCreate() {
    savedGameOffered_ = false;
    saved_.reset();
    drag_.reset();
    solving_ = false;
    gliding_ = 0;
    Rules = RulesInForce{};

    startFolder_ = CurrentDirectory();
    DisableGameMenus(true);

    helpLoaded_ = false;
    helpText_ = {};
    const std::string help = FindHelpFile(startFolder_, dataFolder_);
    if (!help.empty()) {
        try {
            const std::vector<std::uint8_t> bytes = ReadWholeFile(help, kMaxHelpBytes);
            helpText_ = ParseRtf(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            helpLoaded_ = true;
        } catch (const FileError&) {
            // A help file that cannot be read counts as none: the help command shows nothing.
        }
    }

    table_.Board = std::make_unique<Bitmap>(Window().BoardWidth(), Window().BoardHeight());
    table_.Board->GetCanvas().SetDamageListener(
        [this](const Rect& r) { Window().InvalidateBoard(r); });
    MakeAlbum();
    EnterPhase(morcel::Phase::NoGame);

    // Until a picture is chosen the board shows these at its top-left corner: in the board's
    // own colour they show nothing.
    SetSourcePicture(FilledBitmap(8, 8, TableColour()));
    pictures_.BoardPicture = FilledBitmap(8, 8, TableColour());
    pictures_.CutColour = clGray;

    // Timer1 runs from the window's creation until the first new game switches it off.
    SetTimerEnabled(true);

    Form3.FormCreate(startFolder_);
}

// The main window is shown for the first time: the new-game sequence begins.
void Game::FormActivate() {
    Lecture1Click();
}

// "&Quitter" on the menu bar: writes the settings file, then closes the window.
void Game::QuitterClick() {
    if (solving_) return;
    try {
        WriteSettings();
    } catch (const FileError& e) {
        // The old file is kept; the player keeps the game and may try again.
        Tell(e.what());
        return;
    }
    Window().CloseWindow();
}

void Game::FormClose() {
    // An unfinished game is kept among the games in progress, however the window closes.
    KeepGameInProgress();
    closing_ = true;
    // The loop of a running solution sees this at its next event pass and ends; its exit
    // restores the menu.
    solving_ = false;
}

void Game::ReleasePieces() {
    drag_.reset();
    selection_ = {};
    marks_.Forget();
    flashing_.clear();
    // A new game starts with no moves to undo.
    history_.Clear();
    ShowHistoryMenus();
    table_.Groups.Reset(0, 1);
    trays_.Clear();
    if (table_.Album) table_.Album->Clear();
    table_.Pool = nullptr;
    ++table_.PoolGeneration;
}

void Game::ClearBackground() {
    Canvas& background = table_.Album->Background().GetCanvas();
    background.BrushColor = TableColour();
    background.FillRect(table_.Album->Background().Bounds());
}

void Game::MakeAlbum() {
    if (!table_.Board) return;
    const auto floor = FilledBitmap(table_.Board->Width(), table_.Board->Height(), TableColour());
    table_.Album.reset();
    table_.Album = std::make_unique<TAlbum>(table_.Board->GetCanvas(), *floor);
}

// The main window is destroyed: the pieces, the album and the pictures go.
void Game::FormDestroy() {
    // A loop still gliding a piece must see that its pieces are gone.
    ReleasePieces();
    kept_.reset();
    EnterPhase(morcel::Phase::Closed);
    table_.Album.reset();
    SetSourcePicture(nullptr);
    pictures_.BoardPicture.reset();
}

void Game::SetTableSize(int width, int height) {
    Bitmap* board = table_.Board.get();
    if (board == nullptr) return;
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == board->Width() && height == board->Height()) return;
    board->SetSize(width, height);
    if (!table_.Album) return;
    table_.Album->Resize(width, height);
    ClearBackground();
    if (HasPieces(phase_)) DrawPictureFrame();
}

void Game::BoardResized() {
    const Bitmap* board = table_.Board.get();
    if (board == nullptr) return;
    int width = std::max(0, Window().BoardWidth());
    int height = std::max(0, Window().BoardHeight());
    if (HasPieces(phase_)) {
        // Dealt pieces never move by themselves: the table only grows.
        width = std::max(width, board->Width());
        height = std::max(height, board->Height());
    } else if (phase_ == morcel::Phase::Preview && Form2.PieceSize == kChosenCountItem) {
        width = std::max(width, layout_.TableWidth);
        height = std::max(height, layout_.TableHeight);
    }
    SetTableSize(width, height);
    if (HasPieces(phase_)) ShowPlacedCount();
    PaintBox1Paint();
}

// The board (PaintBox1) needs painting in full: the background, then the picture or the
// pieces.
void Game::PaintBox1Paint() {
    Bitmap* boardBitmap = table_.Board.get();
    if (phase_ == morcel::Phase::Closed || !table_.Album || boardBitmap == nullptr) return;
    Canvas& board = boardBitmap->GetCanvas();
    table_.Album->DrawBackground({0, 0, boardBitmap->Width(), boardBitmap->Height()});
    const bool showsPicture = phase_ == morcel::Phase::NoGame || phase_ == morcel::Phase::Preview;
    if (showsPicture && pictures_.BoardPicture) {
        const CopyMode mode = board.Mode;
        board.Mode = SRCCOPY;
        board.Draw(layout_.PictureLeft, layout_.PictureTop, *pictures_.BoardPicture);
        board.Mode = mode;
    }
    if (HasPieces(phase_) && table_.Pool != nullptr) table_.Pool->Update();
}

void Game::DisableGameMenus(bool flag) {
    SetMenuEnabled(MenuItem::VoirImage, !flag);
    SetMenuEnabled(MenuItem::Solution, !flag);
}

}  // namespace morcel
