// Board layout from the chosen picture and level, and the random side codes of the grid.
#include "game/Layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/Game.h"
#include "platform/PlatformRandom.h"
#include "platform/Resample.h"
#include "platform/Translate.h"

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

BoardLayout FitLayout(const FitRequest& q) {
    BoardLayout l;
    // An item index outside the group (none selected, a damaged settings file) would give a
    // cell of no size; it counts as the nearest level.
    const int item = std::clamp(q.sizeItem, 0, 3);
    // The level follows the screen's logical width and then the pixel ratio, so that a
    // high-DPI screen gets the same puzzle as an ordinary one of the same logical size.
    l.SizeLevel = std::max(1, DeviceLength(item + (q.screenWidth > 800 ? 3 : 2), q.ratio));
    l.CellSize = 15 * l.SizeLevel;
    l.TabSize = 4 * l.SizeLevel;

    const float w = float(q.ownWidth);
    const float h = float(q.ownHeight);
    const float bw = float(q.boardWidth);
    // A portrait or square picture keeps a band of 24 logical pixels and one row of pieces free
    // below or above it; a landscape one keeps room for three rows of pieces.
    const int ahPixels =
        h >= w ? q.boardHeight - DeviceLength(24, q.ratio) - l.CellSize - 2 * l.TabSize
               : q.boardHeight - 3 * (l.CellSize + l.TabSize);
    const float ah = float(ahPixels);

    // A picture pixel never grows beyond one logical pixel: r board pixels at a ratio r.
    const float r = float(q.ratio);
    const float sx = w * r > bw ? bw / w : r;
    const float sy = h * r > ah ? ah / h : r;
    const float s = sx >= sy ? sy : sx;
    const int pw = RoundedSize(w * s);
    const int ph = RoundedSize(h * s);

    l.Columns = GridCount(pw, l.CellSize);
    l.Rows = GridCount(ph, l.CellSize);
    l.PieceCount = l.Columns * l.Rows;
    l.PictureRect = {0, 0, l.Columns * l.CellSize - 2 * l.TabSize,
                     l.Rows * l.CellSize - 2 * l.TabSize};
    l.BoardCentreX = q.boardWidth / 2;
    l.BoardCentreY = q.boardHeight / 2;
    l.PictureLeft = l.BoardCentreX - l.PictureRect.Width() / 2;
    l.PictureTop = l.BoardCentreY - l.PictureRect.Height() / 2;
    return l;
}

void Game::ComputeLayout() {
    if (!pictures_.SourcePicture) return;
    PictureSet& p = pictures_;
    layout_ = FitLayout({p.SourceWidth, p.SourceHeight, BoardWidth(), BoardHeight(),
                         Form2.PieceSize, Window().ScreenWidth(), PixelRatio()});
    table_.TopLayer = layout_.PieceCount;

    const Rect& rect = layout_.PictureRect;
    p.BoardPicture.reset();  // the old picture goes before the new one is made
    p.BoardPicture = std::make_unique<Bitmap>(rect.Width(), rect.Height());
    p.SmoothPicture.reset();
    p.SmoothPicture = std::make_unique<Bitmap>(rect.Width(), rect.Height());
    SmoothStretch(*p.SmoothPicture, rect, *p.SourcePicture);
    p.BoardPicture->GetCanvas().Mode = SRCCOPY;
    RestoreBoardPicture();

    SetPiecesText(Fill(TrN("%1 pièce", "%1 pièces", layout_.PieceCount),
                       {std::to_string(layout_.PieceCount)}));
    PlacePreview(false);
}

void Game::RestoreBoardPicture() {
    const PictureSet& p = pictures_;
    if (!p.BoardPicture || !p.SourcePicture) return;
    if (p.SmoothPicture && p.SmoothPicture->Bounds() == p.BoardPicture->Bounds()) {
        std::copy_n(p.SmoothPicture->Bits(),
                    std::size_t(p.SmoothPicture->Width()) * std::size_t(p.SmoothPicture->Height()),
                    p.BoardPicture->Bits());
        return;
    }
    SmoothStretch(*p.BoardPicture, layout_.PictureRect, *p.SourcePicture);
}

void Game::SetSourcePicture(std::unique_ptr<Bitmap> pixels, int width, int height) {
    // The smooth board picture is made from the source: it goes with it.
    PictureSet& p = pictures_;
    p.SmoothPicture.reset();
    p.SourcePicture.reset();
    p.SourcePicture = std::move(pixels);
    p.SourceWidth = p.SourcePicture ? width : 0;
    p.SourceHeight = p.SourcePicture ? height : 0;
}

void Game::SetSourcePicture(std::unique_ptr<Bitmap> pixels) {
    const int w = pixels ? pixels->Width() : 0;
    const int h = pixels ? pixels->Height() : 0;
    SetSourcePicture(std::move(pixels), w, h);
}

void Game::NewSideCodes() {
    PieceTable& cells = table_.Pieces;
    for (auto& row : cells) row.fill(PieceCell{});

    const int rows = std::clamp(layout_.Rows, 0, kMaxGrid);
    const int columns = std::clamp(layout_.Columns, 0, kMaxGrid);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            PieceCell& cell = cells[r][c];
            if (r > 0) {
                const std::uint8_t v = DrawSideCode();
                cell.TopSide = v;
                cells[r - 1][c].BottomSide = v;
            }
            if (c > 0) {
                const std::uint8_t v = DrawSideCode();
                cell.LeftSide = v;
                cells[r][c - 1].RightSide = v;
            }
        }
    }
}

}  // namespace morcel
