// Board layout from the chosen picture and level, and the random side codes of the grid.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/Game.h"
#include "platform/PlatformRandom.h"
#include "platform/Resample.h"

namespace morcel {

namespace {

// A fitted picture size as a whole number of pixels, ties to the even one; a size that is not
// a finite number (a picture without pixels on a board too small for it) counts as 0.
int RoundedSize(float size) {
    if (!std::isfinite(size)) return 0;
    const float r = std::nearbyint(size);
    if (r < -1e9f) return -1000000000;
    if (r > 1e9f) return 1000000000;
    return int(r);
}

// Cells of the picture along one axis, the two border cells included. The grid never grows
// past the piece table, nor past what a saved game may hold.
int GridCount(int fittedSize, int cellSize) {
    const int cells = std::clamp(fittedSize / cellSize, 1, kMaxSavedGrid - 2);
    return cells + 2;
}

// 1 or 2 with equal chances, from the platform's generator.
std::uint8_t DrawSideCode() {
    return RandomBelow(2) == 0 ? 1 : 2;
}

}  // namespace

void Game::ComputeLayout() {
    if (!PictureChosen || !SourcePicture) return;

    // An item index outside the group (none selected, a damaged settings file) would give a
    // cell of no size; it counts as the nearest level.
    const int item = std::clamp(Form2.PieceSize, 0, 3);
    // The level follows the screen's logical width and then the pixel ratio, so that a
    // high-DPI screen gets the same puzzle as an ordinary one of the same logical size.
    SizeLevel = std::max(1, DeviceLength(item + (Window().ScreenWidth() > 800 ? 3 : 2)));
    CellSize = 15 * SizeLevel;
    TabSize = 4 * SizeLevel;

    const float w = float(SourceWidth);
    const float h = float(SourceHeight);
    const float bw = float(BoardWidth());
    // A portrait or square picture keeps a band of 24 logical pixels and one row of pieces free
    // below or above it; a landscape one keeps room for three rows of pieces.
    const int ahPixels = h >= w ? BoardHeight() - DeviceLength(24) - CellSize - 2 * TabSize
                                : BoardHeight() - 3 * (CellSize + TabSize);
    const float ah = float(ahPixels);

    // A picture pixel never grows beyond one logical pixel: r board pixels at a ratio r.
    const float r = float(PixelRatio());
    const float sx = w * r > bw ? bw / w : r;
    const float sy = h * r > ah ? ah / h : r;
    const float s = sx >= sy ? sy : sx;
    const int pw = RoundedSize(w * s);
    const int ph = RoundedSize(h * s);

    Columns = GridCount(pw, CellSize);
    Rows = GridCount(ph, CellSize);
    PieceCount = Columns * Rows;
    TopLayer = PieceCount;

    PictureRect = {0, 0, Columns * CellSize - 2 * TabSize, Rows * CellSize - 2 * TabSize};
    BoardPicture.reset();  // the old picture goes before the new one is made
    BoardPicture = std::make_unique<Bitmap>(PictureRect.Width(), PictureRect.Height());

    BoardCentreX = BoardWidth() / 2;
    BoardCentreY = BoardHeight() / 2;
    PictureLeft = BoardCentreX - BoardPicture->Width() / 2;
    PictureTop = BoardCentreY - BoardPicture->Height() / 2;

    SmoothPicture.reset();
    SmoothPicture = std::make_unique<Bitmap>(PictureRect.Width(), PictureRect.Height());
    SmoothStretch(*SmoothPicture, PictureRect, *SourcePicture);
    BoardPicture->GetCanvas().Mode = SRCCOPY;
    RestoreBoardPicture();

    SetPiecesText(std::to_string(PieceCount) + " pièces");
    PlacePreview(false);
}

void Game::RestoreBoardPicture() {
    if (!BoardPicture || !SourcePicture) return;
    if (SmoothPicture && SmoothPicture->Bounds() == BoardPicture->Bounds()) {
        std::copy_n(SmoothPicture->Bits(),
                    std::size_t(SmoothPicture->Width()) * std::size_t(SmoothPicture->Height()),
                    BoardPicture->Bits());
        return;
    }
    SmoothStretch(*BoardPicture, PictureRect, *SourcePicture);
}

void Game::SetSourcePicture(std::unique_ptr<Bitmap> pixels, int width, int height) {
    // The smooth board picture is made from the source: it goes with it.
    SmoothPicture.reset();
    SourcePicture.reset();
    SourcePicture = std::move(pixels);
    SourceWidth = SourcePicture ? width : 0;
    SourceHeight = SourcePicture ? height : 0;
}

void Game::SetSourcePicture(std::unique_ptr<Bitmap> pixels) {
    const int w = pixels ? pixels->Width() : 0;
    const int h = pixels ? pixels->Height() : 0;
    SetSourcePicture(std::move(pixels), w, h);
}

void Game::NewSideCodes() {
    for (auto& row : Pieces) row.fill(PieceCell{});

    const int rows = std::clamp(Rows, 0, kMaxGrid);
    const int columns = std::clamp(Columns, 0, kMaxGrid);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            PieceCell& cell = Pieces[r][c];
            if (r > 0) {
                const std::uint8_t v = DrawSideCode();
                cell.TopSide = v;
                Pieces[r - 1][c].BottomSide = v;
            }
            if (c > 0) {
                const std::uint8_t v = DrawSideCode();
                cell.LeftSide = v;
                Pieces[r][c - 1].RightSide = v;
            }
        }
    }
}

}  // namespace morcel
