// The main window's own handlers: creation, activation, quitting, destruction and the board paint.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/Pieces.h"
#include "platform/Files.h"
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

// The help file to show: the start folder's, else the installed one; "" when there is none.
std::string FindHelpFile(const std::string& startFolder, const std::string& dataFolder) {
    const std::string local = JoinPath(startFolder, Game::kHelpFileName);
    if (FileExists(local)) return local;
    if (!dataFolder.empty()) {
        const std::string installed = JoinPath(dataFolder, Game::kHelpFileName);
        if (FileExists(installed)) return installed;
    }
    return {};
}

}  // namespace

// The main window is created: the game's defaults, the help text, the board and the album.
void Game::FormCreate() {
    FirstStart = true;
    SavedGameFound = false;
    BoardMode = 0;
    PictureChosen = false;
    PiecesBuilt = false;
    Dragging = false;
    Solving = false;
    Placing = false;
    Resuming = false;
    PuzzleDone = false;
    SnapDistance = 12;
    AutoPlaceAllowed = true;
    SolutionSpeed = 1;

    StartFolder = CurrentDirectory();
    DisableGameMenus(true);

    HelpLoaded = false;
    HelpText = {};
    const std::string help = FindHelpFile(StartFolder, DataFolder);
    if (!help.empty()) {
        try {
            const std::vector<std::uint8_t> bytes = ReadWholeFile(help, kMaxHelpBytes);
            HelpText = ParseRtf(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            HelpLoaded = true;
        } catch (const FileError&) {
            // A help file that cannot be read counts as none: the help command shows nothing.
        }
    }

    Board = std::make_unique<Bitmap>(Window().BoardWidth(), Window().BoardHeight());
    Board->GetCanvas().SetDamageListener([this](const Rect& r) { Window().InvalidateBoard(r); });
    MakeAlbum();
    BoardMode = 1;

    // Until a picture is chosen the board shows these at its top-left corner: in the board's
    // own colour they show nothing.
    SetSourcePicture(FilledBitmap(8, 8, Window().ButtonFace()));
    BoardPicture = FilledBitmap(8, 8, Window().ButtonFace());
    CutColour = clGray;

    // Timer1 runs from the window's creation until the first new game switches it off.
    SetTimerEnabled(true);

    Form3.FormCreate();
}

// The main window is shown for the first time: the new-game sequence begins.
void Game::FormActivate() {
    Lecture1Click();
}

// "&Quitter" on the menu bar: writes the settings file, then closes the window.
void Game::QuitterClick() {
    if (Solving) return;
    try {
        WriteSettings();
    } catch (const FileError& e) {
        // The old file is kept; the player keeps the game and may try again.
        Window().ShowMessage(e.what());
        return;
    }
    Window().CloseWindow();
}

void Game::FormClose() {
    WindowClosed = true;
    // The loop of a running solution sees this at its next event pass and ends; its exit
    // restores the menu.
    Solving = false;
}

void Game::ReleasePieces() {
    PiecesBuilt = false;
    Dragging = false;
    dragGroup_.clear();
    CurrentPiece = 0;
    Groups.Reset(0, 1);
    if (Album) Album->Clear();
    Pool = nullptr;
    ++PoolGeneration;
}

void Game::ClearBackground() {
    Canvas& background = Album->Background().GetCanvas();
    background.BrushColor = Window().ButtonFace();
    background.FillRect(Album->Background().Bounds());
}

void Game::MakeAlbum() {
    if (!Board) return;
    const auto floor = FilledBitmap(Board->Width(), Board->Height(), Window().ButtonFace());
    Album.reset();
    Album = std::make_unique<TAlbum>(Board->GetCanvas(), *floor);
}

// The main window is destroyed: the pieces, the album and the pictures go.
void Game::FormDestroy() {
    // A loop still gliding a piece must see that its pieces are gone.
    ReleasePieces();
    BoardMode = 0;
    Album.reset();
    SetSourcePicture(nullptr);
    BoardPicture.reset();
}

void Game::BoardResized() {
    if (!Board) return;
    const int width = std::max(0, Window().BoardWidth());
    const int height = std::max(0, Window().BoardHeight());
    if (width != Board->Width() || height != Board->Height()) {
        Board->SetSize(width, height);
        if (Album) {
            Album->Resize(width, height);
            ClearBackground();
            if (PiecesBuilt) DrawPictureFrame();
        }
        KeepLoosePiecesOnBoard(Reach::HotSpot);
        // Pieces moved one by one to follow the board leave their groups unless still exact.
        if (!Dragging) RegroupFromBoard();
    }
    PaintBox1Paint();
}

void Game::KeepLoosePiecesOnBoard(Reach reach) {
    if (Pool == nullptr || !Board) return;
    const int maxX = std::max(0, Board->Width() - 1);
    const int maxY = std::max(0, Board->Height() - 1);
    for (int n = 1; n <= Pool->Capacity; ++n) {
        // Placed pieces stay home; a piece gliding home is on its way there; a group moves as
        // a whole.
        if (IsPlaced(*this, n) || (Placing && n == CurrentPiece)) continue;
        if (InGroup(n)) {
            if (Groups.Members(n).front() == n) KeepGroupOnBoard(n);
            continue;
        }
        const TSprite* s = Pool->Sprite(n);
        if (s == nullptr || s->Strip == nullptr) continue;
        const int x = Pool->PositionX(n);
        const int y = Pool->PositionY(n);
        if (reach == Reach::AnyPart) {
            if (!IntersectRect(FrameRectOf(*this, n), Board->Bounds()).IsEmpty()) continue;
        }
        const int hx = Pool->HotSpotX(n);
        const int hy = Pool->HotSpotY(n);
        const int nx = std::clamp(x + hx, 0, maxX) - hx;
        const int ny = std::clamp(y + hy, 0, maxY) - hy;
        if (nx != x || ny != y) Pool->SetPosition(n, nx, ny);
    }
}

// The board (PaintBox1) needs painting in full: the background, then the picture or the
// pieces.
void Game::PaintBox1Paint() {
    if (BoardMode == 0 || !Album || !Board) return;
    Canvas& board = Board->GetCanvas();
    Album->DrawBackground({0, 0, Board->Width(), Board->Height()});
    if (BoardMode == 1 && BoardPicture) {
        const CopyMode mode = board.Mode;
        board.Mode = SRCCOPY;
        board.Draw(PictureLeft, PictureTop, *BoardPicture);
        board.Mode = mode;
    }
    if (PiecesBuilt && Pool != nullptr) Pool->Update();
}

void Game::DisableGameMenus(bool flag) {
    SetMenuEnabled(MenuItem::VoirImage, !flag);
    SetMenuEnabled(MenuItem::Solution, !flag);
}

}  // namespace morcel
