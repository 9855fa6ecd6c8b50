// Cutting the laid-out picture into piece strips, and dealing the pieces over the board.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/Chronometer.h"
#include "game/Dealer.h"
#include "game/Outline.h"
#include "game/PieceDetail.h"
#include "game/Pieces.h"
#include "game/RunInParts.h"
#include "game/WindowModel.h"
#include "platform/PlatformRandom.h"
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

// A piece's shape: white inside its outline on black, and the outline alone, white on black.
struct PieceShape {
    std::unique_ptr<Bitmap> fill;
    std::unique_ptr<Bitmap> outline;
};

struct PieceToCut {
    int number;
    Rect bounds;              // on the picture, inclusive
    const PieceShape* shape;  // nullptr: the piece's own, from the cut's cells
};

// The strip of one piece: its shape filled with the picture's own pixels, one to one, so that
// neighbours match along their cut line, and its outline in the cut colour. The last column
// and row reach one pixel past the picture, and the knob of a damaged saved game's outer side
// reaches farther; off the picture the piece stays transparent except for its outline. Reads
// only what it is given, so that pieces may be cut side by side.
std::unique_ptr<Bitmap> CutPiece(const PieceToCut& p, const Canvas& picture, TColor cutColour,
                                 const PieceCut& cut) {
    const Rect& b = p.bounds;
    const int w = b.right - b.left + 1;
    const int h = b.bottom - b.top + 1;
    PieceShape own;
    if (p.shape == nullptr) {
        own.fill = std::make_unique<Bitmap>();
        own.outline = std::make_unique<Bitmap>();
        cut.DrawShape(p.number, *own.fill, *own.outline);
    }
    const PieceShape& shape = p.shape != nullptr ? *p.shape : own;
    auto piece = std::make_unique<Bitmap>(w, h);
    Canvas& canvas = piece->GetCanvas();
    canvas.Mode = SRCCOPY;
    canvas.Draw(0, 0, *shape.fill);

    const Rect source =
        IntersectRect({b.left, b.top, b.right + 1, b.bottom + 1}, picture.Owner().Bounds());
    canvas.BrushColor = clBlack;
    if (source.IsEmpty()) {
        canvas.FillRect(piece->Bounds());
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

    // The outline in the cut colour, where the shape's outline lies.
    const std::uint32_t pen = ColourToPixel(cutColour);
    const Bitmap& outline = *shape.outline;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* line = outline.Row(y);
        std::uint32_t* row = piece->Row(y);
        for (int x = 0; x < w; ++x)
            if (line[x] != 0) row[x] = pen;
    }
    return piece;
}

// A place for one piece of a chosen count's table: anywhere on the grid of the room around
// the picture, from the platform's generator (the engine's table of 1,024 draws would deal a
// few thousand pieces into the same few hundred places), never over the picture's frame.
Point ScatterInRoom(const Rect& frame, int side, int xmax, int ymax, int grid, int offset) {
    // The positions that would put a piece of this size over the frame.
    const Rect zone{frame.left - side, frame.top - side, frame.right, frame.bottom};
    Point at{};
    for (int attempt = 0; attempt < 64; ++attempt) {
        at = {AlignToGrid(RandomBelow(std::max(xmax, 0) + 1), grid, offset),
              AlignToGrid(RandomBelow(std::max(ymax, 0) + 1), grid, offset)};
        if (!zone.Contains(at.x, at.y)) break;
    }
    return at;
}

}  // namespace

void Dealer::BuildPieces(bool restore) {
    if (!state_.table.Album || !state_.pictures.BoardPicture || !state_.pictures.SourcePicture)
        return;
    if (state_.layout.Columns < 1 || state_.layout.Rows < 1 || state_.layout.Columns > kMaxGrid ||
        state_.layout.Rows > kMaxGrid)
        return;
    BusyCursor busy(window_);

    DrawFrameAndPicture();
    // The pieces hold the picture now: its clean copy goes (a next layout makes its own).
    state_.pictures.SmoothPicture.reset();
    // The progress bar runs once through the cutting and once through the dealing.
    window_.SetProgress(0);
    window_.SetProgressMax(2 * state_.layout.Columns * state_.layout.Rows);
    CutPieces();
    state_.table.Pool = state_.table.Album->NewPool(state_.layout.PieceCount);
    // A chosen count's pieces are cut with their detail; the four sizes' when first zoomed in.
    if (options_.Form2.PieceSize == kChosenCountItem) CutDetailNow();
    DealPieces(restore);

    state_.table.Pool->Update();
    window_.ShowWholeTable();
    // Every piece alone: a resumed game's joined pieces are joined again by the caller.
    state_.table.Groups.Reset(state_.table.Pool->Capacity, state_.layout.Columns,
                              state_.table.Cut.Adjacency());
    state_.Enter(morcel::Phase::Playing);
    model_.DisableGameMenus(false);
    chronometer_.StartNow();
    window_.SetProgress(0);
}

void Dealer::CutDetail() {
    if (state_.table.DetailCut || !state_.table.Pool) return;
    // The photo is read again: the hourglass while it is.
    BusyCursor busy(window_);
    CutDetailNow();
}

void Dealer::CutDetailNow() {
    PieceDetail::CutInto(state_.table, state_.layout, state_.pictures);
    if (!state_.table.Detail || !state_.pictures.BoardPicture) return;
    // The frame's line stays as thin in the view as it is on the table.
    DetailFrame& frame = state_.table.Detail->Frame;
    frame.rect = PictureFrameRect();
    frame.line = std::clamp(model_.DeviceLength(1), 1,
                            std::max(1, state_.layout.PictureLeft - frame.rect.left));
    frame.colour = kFrameOutline;
    frame.inside = kFrameInside;
}

void Dealer::DrawFrameAndPicture() {
    DrawPictureFrame();
    state_.table.Album->DrawBackground({0, 0, model_.BoardWidth(), model_.BoardHeight()});

    // A fresh copy of the picture also drops the cut lines of the preview.
    Canvas& picture = state_.pictures.BoardPicture->GetCanvas();
    picture.Mode = SRCCOPY;
    RestoreBoardPicture();
    ReplaceBlack(*state_.pictures.BoardPicture, state_.layout.PictureRect);
    state_.pictures.BoardPicture->SetFormat(PixelFormat::pf24bit);
    if (options_.PiecesMenu.Ghost) {
        DrawGhost();
        state_.table.Album->DrawBackground(PictureFrameRect());
    }
}

Rect Dealer::PictureFrameRect() const {
    const int outer = model_.DeviceLength(2);
    return {state_.layout.PictureLeft - outer, state_.layout.PictureTop - outer,
            state_.layout.PictureLeft + state_.pictures.BoardPicture->Width() + outer,
            state_.layout.PictureTop + state_.pictures.BoardPicture->Height() + outer};
}

void Dealer::DrawPictureFrame() {
    if (!state_.table.Album || !state_.pictures.BoardPicture) return;
    // The outer logical pixel in the outline colour.
    const Rect frame = PictureFrameRect();
    const int line =
        std::clamp(model_.DeviceLength(1), 1, std::max(1, state_.layout.PictureLeft - frame.left));
    Canvas& background = state_.table.Album->Background().GetCanvas();
    background.BrushColor = kFrameOutline;
    background.FillRect(frame);
    background.BrushColor = kFrameInside;
    background.FillRect(
        {frame.left + line, frame.top + line, frame.right - line, frame.bottom - line});
    // In a game the picture is clean; the cut draws the ghost once it has made it so.
    if (HasPieces(state_.phase)) DrawGhost();
}

void Dealer::DrawGhost() {
    if (!options_.PiecesMenu.Ghost || !state_.table.Album || !state_.pictures.BoardPicture) return;
    Bitmap& background = state_.table.Album->Background();
    const Bitmap& picture = *state_.pictures.BoardPicture;
    const std::uint32_t table = ColourToPixel(TableColourOf(options_.Form4, window_.ButtonFace()));
    const Rect r = IntersectRect(
        {state_.layout.PictureLeft, state_.layout.PictureTop,
         state_.layout.PictureLeft + picture.Width(), state_.layout.PictureTop + picture.Height()},
        background.Bounds());
    // A quarter of the picture over three quarters of the table, channel by channel.
    const auto blend = [table](std::uint32_t p, int shift) {
        const std::uint32_t a = (p >> shift) & 0xFF;
        const std::uint32_t b = (table >> shift) & 0xFF;
        return ((a + 3 * b + 2) / 4) << shift;
    };
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* to = background.Row(y);
        const std::uint32_t* from = picture.Row(y - state_.layout.PictureTop);
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t p = from[x - state_.layout.PictureLeft];
            to[x] = blend(p, 16) | blend(p, 8) | blend(p, 0);
        }
    }
}

void Dealer::CutPieces() {
    const int hw = state_.pictures.BoardPicture->Width() / 2;
    const int hh = state_.pictures.BoardPicture->Height() / 2;
    const Canvas& picture = state_.pictures.BoardPicture->GetCanvas();

    // A piece's white shape on black, and its outline alone, depend only on its four side
    // codes, as its outline is drawn relative to its own bounds: each is drawn once per build.
    std::array<PieceShape, 81> shapes;
    std::vector<PieceToCut> pieces;
    pieces.reserve(std::size_t(std::max(state_.layout.PieceCount, 0)));
    for (const PieceRef place : AllPieces(state_.layout)) {
        const int r = place.row, c = place.column;
        const Rect b = GetPieceBounds(r, c);
        // A cut with cells gives each piece a shape of its own, made where it is cut.
        if (state_.table.Cut.HasCells()) {
            pieces.push_back({place.number, b, nullptr});
            continue;
        }
        const int w = b.right - b.left + 1;
        const int h = b.bottom - b.top + 1;
        PieceShape& shape = shapes[std::size_t(ShapeKey(state_.table.Pieces[r][c]))];
        if (!shape.fill || shape.fill->Width() != w || shape.fill->Height() != h) {
            shape.fill = std::make_unique<Bitmap>(w, h);
            shape.outline = std::make_unique<Bitmap>(w, h);
            for (Bitmap* bitmap : {shape.fill.get(), shape.outline.get()}) {
                Canvas& canvas = bitmap->GetCanvas();
                canvas.BrushColor = clBlack;
                canvas.FillRect(bitmap->Bounds());
                canvas.PenColor = clWhite;
                DrawPieceOutline(canvas, r, c);
            }
            if (state_.layout.SizeLevel < std::max(1, model_.DeviceLength(2))) {
                // Pieces finer than the four sizes' may have their inside pinched in parts.
                FillInsideOutline(*shape.fill, clWhite, clWhite);
            } else {
                Canvas& fill = shape.fill->GetCanvas();
                fill.BrushColor = clWhite;
                fill.FloodFill(w / 2, h / 2, clWhite, FillStyle::fsBorder);
            }
        }
        pieces.push_back({place.number, b, &shape});
    }

    // The strips are cut in batches, each piece of a batch on its own by one of the threads,
    // and added to the album in order; only one batch of strips is held at once.
    const std::size_t threads = CutThreads();
    constexpr std::size_t kBatch = 512;
    std::vector<std::unique_ptr<TToon>> cut(std::min(kBatch, pieces.size()));
    std::string name;
    for (std::size_t first = 0; first < pieces.size(); first += kBatch) {
        const std::size_t count = std::min(kBatch, pieces.size() - first);
        const auto work = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) {
                const std::unique_ptr<Bitmap> strip = CutPiece(
                    pieces[first + i], picture, state_.pictures.CutColour, state_.table.Cut);
                // The strip's one frame and its mask, as the album would cut them.
                auto toon = std::make_unique<TToon>();
                toon->Cut(*strip, 1, 1, 1, strip->Width(), strip->Height(), 0, clBlack);
                cut[i] = std::move(toon);
            }
        };
        RunInParts(count, count >= 64 ? threads : 1, work);
        for (std::size_t i = 0; i < count; ++i) {
            const PieceToCut& piece = pieces[first + i];
            window_.SetProgress(piece.number);
            name = StripName(piece.number);
            state_.table.Album->AddToon(name, std::move(cut[i]));
            state_.table.Album->SetStripOffset(name, piece.bounds.left - hw, piece.bounds.top - hh);
        }
    }
}

void Dealer::DealPieces(bool restore) {
    const int pictureW = state_.pictures.BoardPicture->Width();
    const int pictureH = state_.pictures.BoardPicture->Height();
    const int boardW = model_.BoardWidth();
    const int boardH = model_.BoardHeight();
    const int cells = state_.layout.Columns * state_.layout.Rows;

    const int g = state_.layout.CellSize + state_.layout.TabSize;
    ScatterArea area{};
    area.zone = {state_.layout.PictureLeft - state_.layout.CellSize - 2 * state_.layout.TabSize,
                 state_.layout.PictureTop - state_.layout.CellSize - 2 * state_.layout.TabSize,
                 state_.layout.PictureLeft + pictureW, state_.layout.PictureTop + pictureH};
    const bool roomAbove = state_.layout.PictureTop >= g;
    const bool roomBeside = state_.layout.PictureLeft >= g;
    area.margin = roomAbove ? (roomBeside ? 0 : 2) : (roomBeside ? 1 : 3);
    area.xmax = boardW - state_.layout.CellSize - state_.layout.TabSize;
    area.ymax = boardH - state_.layout.CellSize - state_.layout.TabSize;
    area.centreX = state_.layout.BoardCentreX - state_.layout.CellSize;
    area.centreY = state_.layout.BoardCentreY - state_.layout.CellSize;
    area.tab = state_.layout.TabSize;
    area.cell = state_.layout.CellSize;
    area.boardHeight = boardH;
    area.grid = std::max(1, model_.DeviceLength(16));
    area.gridOffset = model_.DeviceLength(8);
    // Pieces finer than the four sizes' smallest are dealt on a grid as much finer.
    if (const int least = std::max(1, model_.DeviceLength(2)); state_.layout.SizeLevel < least) {
        area.grid = std::max(1, area.grid * state_.layout.SizeLevel / least);
        area.gridOffset = area.grid / 2;
    }

    // A chosen count's table has room all round the picture for every piece.
    const bool chosenCount = options_.Form2.PieceSize == kChosenCountItem;
    std::string name;
    for (const PieceRef piece : AllPieces(state_.layout)) {
        PieceCell& p = state_.table.Pieces[piece.row][piece.column];
        const int k = piece.number;
        window_.SetProgress(cells + k);
        name = StripName(k);
        state_.table.Pool->AddSprite(k, name);
        Point at{};
        if (restore) {
            at = {p.StartX, p.StartY};
            // A piece is placed only where it belongs: a saved tag elsewhere reads as loose.
            const Point home = HomeOf(state_.layout, *state_.table.Pool, k);
            SetPlaced(*state_.table.Pool, k,
                      p.SavedPlaced == 1 && at.x == home.x && at.y == home.y);
        } else if (chosenCount) {
            at = ScatterInRoom(PictureFrameRect(), PieceSlotSide(state_.layout.SizeLevel),
                               area.xmax, area.ymax, area.grid, area.gridOffset);
        } else {
            at = Scatter(area);
        }
        state_.table.Pool->SetPosition(k, at.x, at.y);
        state_.table.Pool->SetLayer(k, -k);
        p.StartX = at.x;
        p.StartY = at.y;

        int turn = 0;
        if (restore) {
            // The pool clamps a turn to 0..3; the table keeps the turn the piece shows.
            turn = std::clamp(p.StartRotation, 0, 3);
        } else if (options_.Form4.RotationItem == 1) {
            turn = chosenCount ? RandomBelow(4) : RandomInt(0, 3);
        }
        // A new sprite is unturned, and asking the pool for no turn would turn its frame
        // four times round for nothing.
        if (turn != 0) state_.table.Pool->SetRotation(k, turn);
        p.Rotation = turn;
        p.StartRotation = turn;
    }
}

}  // namespace morcel
