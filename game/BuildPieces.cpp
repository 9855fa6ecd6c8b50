// Cutting the laid-out picture into piece strips, and dealing the pieces over the board.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>

#include "game/Game.h"
#include "game/Pieces.h"
#include "sprites/Random.h"

namespace morcel {

namespace {

constexpr TColor kFrameOutline = 0x0000FF;
constexpr TColor kFrameInside = 0xCBCB96;
// Black is the strips' transparent colour, so black picture pixels are shown in this grey.
constexpr TColor kBlackReplacement = 0x353535;

// Turns the black pixels of r (clipped to b) into kBlackReplacement.
void ReplaceBlack(Bitmap& b, const Rect& r) {
    const Rect c = IntersectRect(r, b.Bounds());
    const std::uint32_t grey = ColourToPixel(kBlackReplacement);
    for (int y = c.top; y < c.bottom; ++y) {
        std::uint32_t* row = b.Row(y);
        for (int x = c.left; x < c.right; ++x) {
            if ((row[x] & 0xFFFFFF) == 0) row[x] = grey;
        }
    }
}

// Shows the hourglass for as long as it lives, however the build ends.
class BusyCursor {
  public:
    explicit BusyCursor(GameWindow& window) : window_(window) { window_.SetBusyCursor(true); }
    ~BusyCursor() { window_.SetBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

  private:
    GameWindow& window_;
};

// Where the pieces that fall on the picture's place are moved to.
struct ScatterArea {
    Rect zone;   // sprite positions that would put a piece over the picture's place
    int margin;  // 0 room all round, 1 only at the sides, 2 only above and below, 3 none
    int xmax;
    int ymax;
    int centreX;  // x below this moves left, others right
    int centreY;  // y below this moves up, others down
    int tab;
    int cell;
    int boardHeight;
    int grid;        // pieces land on a grid of this step (16 logical pixels)
    int gridOffset;  // at this offset from its lines (half a step)
};

// "P" followed by the piece number, the name of its strip.
void SetPieceName(std::string& name, int k) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, k).ptr;
    name.assign(1, 'P');
    name.append(digits, end);
}

// The four side codes as one number 0..80, a code outside 1..2 counting as flat as it does
// for the outline.
int ShapeKey(const PieceCell& p) {
    const auto code = [](std::uint8_t v) { return v == 1 || v == 2 ? int(v) : 0; };
    return ((code(p.LeftSide) * 3 + code(p.TopSide)) * 3 + code(p.RightSide)) * 3 +
           code(p.BottomSide);
}

// grid x (v div grid) + offset, the division truncating toward zero.
int AlignToGrid(int v, int grid, int offset) {
    return grid * (v / grid) + offset;
}

// A random place for one piece, off the picture's place when it can be. The table is drawn
// for x, y and u, then for a new x and a new y when they are drawn.
Point Scatter(const ScatterArea& a) {
    int x = RandomInt(0, a.xmax);
    int y = RandomInt(0, a.ymax);
    const int u = RandomInt(0, 9);
    const bool even = u % 2 == 0;
    if (a.zone.Contains(x, y)) {
        if (x < a.centreX) {
            if ((a.margin == 0 && even) || a.margin == 1)
                x = RandomInt(0, a.zone.left);
            else if (a.margin == 3 && even)
                x = -a.cell;
        } else {
            if ((a.margin == 0 && even) || a.margin == 1)
                x = RandomInt(a.zone.right, a.xmax);
            else if (a.margin == 3 && even)
                x = a.xmax;
        }
        if (y < a.centreY) {
            if ((a.margin == 0 && !even) || a.margin == 2)
                y = RandomInt(0, a.zone.top - a.tab);
            else if (a.margin == 3 && !even)
                y = -a.cell;
        } else {
            if ((a.margin == 0 && !even) || a.margin == 2)
                y = RandomInt(a.zone.bottom, a.ymax);
            else if (a.margin == 3 && !even)
                y = a.boardHeight - a.cell;
        }
    }
    return {AlignToGrid(x, a.grid, a.gridOffset), AlignToGrid(y, a.grid, a.gridOffset)};
}

}  // namespace

void Game::BuildPieces(bool restore) {
    if (!table_.Album || !pictures_.BoardPicture || !pictures_.SourcePicture) return;
    if (layout_.Columns < 1 || layout_.Rows < 1 || layout_.Columns > kMaxGrid ||
        layout_.Rows > kMaxGrid)
        return;
    BusyCursor busy(Window());

    DrawFrameAndPicture();
    // The progress bar runs once through the cutting and once through the dealing.
    Window().SetProgress(0);
    Window().SetProgressMax(2 * layout_.Columns * layout_.Rows);
    CutPieces();
    table_.Pool = table_.Album->NewPool(layout_.PieceCount);
    DealPieces(restore);

    table_.Pool->Update();
    // A new deal has no groups; a resumed game's joined pieces lie exactly beside each other.
    table_.Groups.Reset(table_.Pool->Capacity, layout_.Columns);
    if (restore) RegroupFromBoard();
    EnterPhase(morcel::Phase::Playing);
    DisableGameMenus(false);
    startTime_ = GetClock().Now();
    // A stop still lasting (the help panel open) counts for the new game from now.
    if (pause_.stops > 0) pause_.stoppedAt = startTime_;
    Window().SetProgress(0);
}

void Game::DrawFrameAndPicture() {
    DrawPictureFrame();
    table_.Album->DrawBackground({0, 0, BoardWidth(), BoardHeight()});

    // A fresh copy of the picture also drops the cut lines of the preview.
    Canvas& picture = pictures_.BoardPicture->GetCanvas();
    picture.Mode = SRCCOPY;
    RestoreBoardPicture();
    ReplaceBlack(*pictures_.BoardPicture, layout_.PictureRect);
    pictures_.BoardPicture->SetFormat(PixelFormat::pf24bit);
}

Rect Game::PictureFrameRect() const {
    const int outer = DeviceLength(2);
    return {layout_.PictureLeft - outer, layout_.PictureTop - outer,
            layout_.PictureLeft + pictures_.BoardPicture->Width() + outer,
            layout_.PictureTop + pictures_.BoardPicture->Height() + outer};
}

void Game::DrawPictureFrame() {
    if (!table_.Album || !pictures_.BoardPicture) return;
    // The outer logical pixel in the outline colour.
    const Rect frame = PictureFrameRect();
    const int outer = layout_.PictureLeft - frame.left;
    const int line = std::clamp(DeviceLength(1), 1, outer);
    Canvas& background = table_.Album->Background().GetCanvas();
    background.BrushColor = kFrameOutline;
    background.FillRect(frame);
    background.BrushColor = kFrameInside;
    background.FillRect(
        {frame.left + line, frame.top + line, frame.right - line, frame.bottom - line});
}

void Game::CutPieces() {
    const int hw = pictures_.BoardPicture->Width() / 2;
    const int hh = pictures_.BoardPicture->Height() / 2;
    const Rect pictureBounds = pictures_.BoardPicture->Bounds();
    Canvas& picture = pictures_.BoardPicture->GetCanvas();

    // The white shape of a piece on black depends only on its four side codes, as its outline
    // is drawn relative to its own bounds; each shape is drawn and filled once per build.
    std::array<std::unique_ptr<Bitmap>, 81> shapes;

    std::string name;
    for (const PieceRef place : AllPieces(layout_)) {
        const int r = place.row, c = place.column, k = place.number;
        const Rect b = GetPieceBounds(r, c);
        const int w = b.right - b.left + 1;
        const int h = b.bottom - b.top + 1;
        std::unique_ptr<Bitmap>& shape = shapes[std::size_t(ShapeKey(table_.Pieces[r][c]))];
        if (!shape || shape->Width() != w || shape->Height() != h) {
            shape = std::make_unique<Bitmap>(w, h);
            Canvas& canvas = shape->GetCanvas();
            canvas.BrushColor = clBlack;
            canvas.FillRect(shape->Bounds());
            canvas.PenColor = clWhite;
            DrawPieceOutline(canvas, r, c);
            canvas.BrushColor = clWhite;
            canvas.FloodFill(w / 2, h / 2, clWhite, FillStyle::fsBorder);
        }

        // Freed when this step ends, whether or not the strip could be made.
        Bitmap piece(w, h);
        Canvas& canvas = piece.GetCanvas();
        canvas.Mode = SRCCOPY;
        canvas.Draw(0, 0, *shape);

        // The piece's pixels are the picture's own, one to one, so that neighbours match
        // along their cut line. The last column and row reach one pixel past the picture,
        // and the knob of a damaged saved game's outer side reaches farther; off the
        // picture the piece stays transparent except for its outline.
        const Rect source =
            IntersectRect({b.left, b.top, b.right + 1, b.bottom + 1}, pictureBounds);
        canvas.BrushColor = clBlack;
        if (source.IsEmpty()) {
            canvas.FillRect(piece.Bounds());
        } else {
            const Rect dest{source.left - b.left, source.top - b.top, source.right - b.left,
                            source.bottom - b.top};
            canvas.Mode = SRCAND;
            canvas.CopyRect(dest, picture, source);
            canvas.Mode = SRCCOPY;
            canvas.FillRect({0, 0, dest.left, h});
            canvas.FillRect({dest.right, 0, w, h});
            canvas.FillRect({0, 0, w, dest.top});
            canvas.FillRect({0, dest.bottom, w, h});
        }

        canvas.PenColor = pictures_.CutColour;
        DrawPieceOutline(canvas, r, c);

        Window().SetProgress(k);
        SetPieceName(name, k);
        table_.Album->AddStrip(name, piece, 1, 1, 1, w, h, 0, clBlack);
        table_.Album->SetStripOffset(name, b.left - hw, b.top - hh);
    }
}

void Game::DealPieces(bool restore) {
    const int pictureW = pictures_.BoardPicture->Width();
    const int pictureH = pictures_.BoardPicture->Height();
    const int boardW = BoardWidth();
    const int boardH = BoardHeight();
    const int cells = layout_.Columns * layout_.Rows;

    const int g = layout_.CellSize + layout_.TabSize;
    ScatterArea area{};
    area.zone = {layout_.PictureLeft - layout_.CellSize - 2 * layout_.TabSize,
                 layout_.PictureTop - layout_.CellSize - 2 * layout_.TabSize,
                 layout_.PictureLeft + pictureW, layout_.PictureTop + pictureH};
    const bool roomAbove = layout_.PictureTop >= g;
    const bool roomBeside = layout_.PictureLeft >= g;
    area.margin = roomAbove ? (roomBeside ? 0 : 2) : (roomBeside ? 1 : 3);
    area.xmax = boardW - layout_.CellSize - layout_.TabSize;
    area.ymax = boardH - layout_.CellSize - layout_.TabSize;
    area.centreX = layout_.BoardCentreX - layout_.CellSize;
    area.centreY = layout_.BoardCentreY - layout_.CellSize;
    area.tab = layout_.TabSize;
    area.cell = layout_.CellSize;
    area.boardHeight = boardH;
    area.grid = std::max(1, DeviceLength(16));
    area.gridOffset = DeviceLength(8);

    std::string name;
    for (const PieceRef piece : AllPieces(layout_)) {
        PieceCell& p = table_.Pieces[piece.row][piece.column];
        const int k = piece.number;
        Window().SetProgress(cells + k);
        SetPieceName(name, k);
        table_.Pool->AddSprite(k, name);
        Point at{};
        if (restore) {
            at = {p.StartX, p.StartY};
            // A piece is placed only where it belongs: a saved tag elsewhere reads as loose.
            const Point home = HomeOf(layout_, *table_.Pool, k);
            SetPlaced(*table_.Pool, k, p.SavedPlaced == 1 && at.x == home.x && at.y == home.y);
        } else {
            at = Scatter(area);
        }
        table_.Pool->SetPosition(k, at.x, at.y);
        table_.Pool->SetLayer(k, -k);
        p.StartX = at.x;
        p.StartY = at.y;

        int turn = 0;
        if (restore) {
            // The pool clamps a turn to 0..3; the table keeps the turn the piece shows.
            turn = std::clamp(p.StartRotation, 0, 3);
        } else if (Form4.RotationItem == 1) {
            turn = RandomInt(0, 3);
        }
        // A new sprite is unturned, and asking the pool for no turn would turn its frame
        // four times round for nothing.
        if (turn != 0) table_.Pool->SetRotation(k, turn);
        p.Rotation = turn;
        p.StartRotation = turn;
    }
}

}  // namespace morcel
