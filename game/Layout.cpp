// Board layout from the chosen picture and level: the pure fits of the four sizes and the chosen
// count.
#include "game/Layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace morcel {

namespace {

// The largest size level of a chosen count: the level a saved game may give.
constexpr int kMaxCountLevel = 64;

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

// The most cells one side of the picture may have at this level so that the picture stays
// within `limit` pixels; at most what a saved game may hold.
int MaxCells(double limit, int level) {
    const double cells = (limit + 8.0 * level) / (15.0 * level);
    if (!std::isfinite(cells) || cells < 0) return 0;
    return int(std::min(cells, double(kMaxSavedGrid)));
}

struct CountGrid {
    int columns = 3;
    int rows = 3;
};

// The grid whose count is closest to `count` among those that keep the picture's shape (the
// columns within one of what the shape asks for each row count) and the caps; the nearer shape
// among equally close counts.
CountGrid ClosestGrid(int count, double w, double h, int maxColumns, int maxRows) {
    CountGrid best;
    bool found = false;
    int bestMiss = 0;
    double bestShape = 0;
    const double aspect = w / h;
    for (int rows = 3; rows <= std::min(maxRows, kMaxSavedGrid); ++rows) {
        const double ideal = ((15.0 * rows - 8.0) * aspect + 8.0) / 15.0;
        if (!std::isfinite(ideal) || ideal > kMaxSavedGrid + 1) break;
        const int low = int(std::floor(ideal));
        for (const int columns : {low, low + 1}) {
            if (columns < 3 || columns > std::min(maxColumns, kMaxSavedGrid)) continue;
            // Never more pieces than the dialog offers.
            if (columns * rows > kMaxChosenCount) continue;
            const int miss = std::abs(columns * rows - count);
            const double shape =
                std::abs(std::log((15.0 * columns - 8.0) / (15.0 * rows - 8.0) / aspect));
            if (!found || miss < bestMiss || (miss == bestMiss && shape < bestShape)) {
                best = {columns, rows};
                bestMiss = miss;
                bestShape = shape;
                found = true;
            }
        }
    }
    if (found) return best;
    // A picture too small, or too long and narrow, for three cells a side within the caps:
    // three cells across its short side, the count along the other as far as its cap allows.
    const int cap = std::clamp(w >= h ? maxColumns : maxRows, 3, kMaxSavedGrid);
    const int along = std::clamp(count / 3, 3, cap);
    return w >= h ? CountGrid{along, 3} : CountGrid{3, along};
}

struct TableSize {
    int width = 0;
    int height = 0;
};

// The picture's rectangle of this grid and level with its frame, and bands of whole slots all
// round it, one slot for each piece: top and bottom bands across the whole table, `deep` slots
// deep, and side bands beside the frame, `wide` slots wide. Of the depths that hold every
// piece, the smallest table within the board, else the one that needs the least zoom to fit.
TableSize TableFor(CountGrid grid, int level, int frame, int boardW, int boardH) {
    const std::int64_t count = std::int64_t(grid.columns) * grid.rows;
    const int side = PieceSlotSide(level);
    const int frameW = grid.columns * 15 * level - 8 * level + 2 * frame;
    const int frameH = grid.rows * 15 * level - 8 * level + 2 * frame;
    const int beside = frameH / side;
    TableSize best;
    bool bestFits = false;
    double bestCost = 0;
    for (int deep = 1; deep <= count; ++deep) {
        // The least side width that holds the rest, the top and bottom bands widening with it.
        int wide = 1;
        for (;; ++wide) {
            const int width = frameW + 2 * wide * side;
            const std::int64_t slots =
                2 * std::int64_t(deep) * (width / side) + 2 * std::int64_t(wide) * beside;
            if (slots >= count) break;
        }
        const TableSize t{frameW + 2 * wide * side, frameH + 2 * deep * side};
        const bool fits = t.width <= boardW && t.height <= boardH;
        const double cost = fits ? double(t.width) * t.height
                                 : std::max(double(t.width) / std::max(boardW, 1),
                                            double(t.height) / std::max(boardH, 1));
        if (best.width == 0 || (fits && !bestFits) || (fits == bestFits && cost < bestCost)) {
            best = t;
            bestFits = fits;
            bestCost = cost;
        }
        // Deeper bands only make the table taller once the sides need a single column.
        if (wide == 1) break;
    }
    return best;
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
    l.TableWidth = q.boardWidth;
    l.TableHeight = q.boardHeight;
    return l;
}

int PieceSlotSide(int sizeLevel) {
    // A cell, a knob's reach and two pixels of its outline each side, inclusive bounds.
    return 15 * sizeLevel + 2 * (4 * sizeLevel + 2) + 1;
}

BoardLayout CountLayout(const FitRequest& q) {
    BoardLayout l;
    const int count = std::clamp(q.pieceCount, kMinChosenCount, kMaxChosenCount);
    const double w = std::max(q.ownWidth, 1);
    const double h = std::max(q.ownHeight, 1);
    // A picture pixel never grows beyond one logical pixel, and a cell is never smaller than
    // the smallest of the four sizes: two logical pixels a unit.
    const double r = q.ratio;
    int smallest = std::max(1, DeviceLength(2, r));
    // Where no level from two logical pixels fits the board, the pieces' detail stands in for
    // the table's pixels: the finest level keeps the table small.
    if (q.finerLevels) {
        const CountGrid at =
            ClosestGrid(count, w, h, MaxCells(r * w, smallest), MaxCells(r * h, smallest));
        const TableSize t = TableFor(at, smallest, DeviceLength(2, r), q.boardWidth, q.boardHeight);
        if (t.width > q.boardWidth || t.height > q.boardHeight) smallest = 1;
    }
    const int frame = DeviceLength(2, r);
    const int maxColumns = MaxCells(r * w, smallest);
    const int maxRows = MaxCells(r * h, smallest);
    // A table past the memory it may take (a high pixel ratio makes every piece larger)
    // offers fewer pieces, so many that it still fits.
    const std::int64_t budget =
        std::max(kMaxCountTablePixels, std::int64_t(q.boardWidth) * q.boardHeight);
    CountGrid grid;
    for (int target = count, tries = 0; tries < 64; ++tries) {
        grid = ClosestGrid(target, w, h, maxColumns, maxRows);
        const TableSize t = TableFor(grid, smallest, frame, q.boardWidth, q.boardHeight);
        const std::int64_t area =
            std::int64_t(std::max(t.width, q.boardWidth)) * std::max(t.height, q.boardHeight);
        if (area <= budget || target <= 9) break;
        target =
            int(std::min<std::int64_t>(target - std::max(1, target / 64), target * budget / area));
    }

    int level = smallest;
    TableSize table = TableFor(grid, level, frame, q.boardWidth, q.boardHeight);
    for (int next = smallest + 1; next <= kMaxCountLevel; ++next) {
        if (grid.columns > MaxCells(r * w, next) || grid.rows > MaxCells(r * h, next)) break;
        const TableSize larger = TableFor(grid, next, frame, q.boardWidth, q.boardHeight);
        if (larger.width > q.boardWidth || larger.height > q.boardHeight) break;
        level = next;
        table = larger;
    }

    l.SizeLevel = level;
    l.CellSize = 15 * level;
    l.TabSize = 4 * level;
    l.Columns = grid.columns;
    l.Rows = grid.rows;
    l.PieceCount = grid.columns * grid.rows;
    l.PictureRect = {0, 0, l.Columns * l.CellSize - 2 * l.TabSize,
                     l.Rows * l.CellSize - 2 * l.TabSize};
    l.TableWidth = std::max(table.width, q.boardWidth);
    l.TableHeight = std::max(table.height, q.boardHeight);
    l.BoardCentreX = l.TableWidth / 2;
    l.BoardCentreY = l.TableHeight / 2;
    l.PictureLeft = l.BoardCentreX - l.PictureRect.Width() / 2;
    l.PictureTop = l.BoardCentreY - l.PictureRect.Height() / 2;
    return l;
}

BoardLayout ChooseLayout(const FitRequest& request) {
    return request.pieceCount > 0 ? CountLayout(request) : FitLayout(request);
}

std::optional<BoardLayout> SavedTableLayout(FitRequest q, const BoardLayout& saved) {
    q.boardWidth = saved.TableWidth;
    q.boardHeight = saved.TableHeight;
    // A chosen count's game may come from the rule before finer levels.
    for (const bool finer : {true, false}) {
        if (!finer && q.pieceCount == 0) break;
        FitRequest t = q;
        t.finerLevels = finer;
        if (ChooseLayout(t) == saved) return saved;
        // The level follows the screen's width class and the ratio; the fit follows the ratio.
        for (const int screen : {801, 800}) {
            for (int hundredths = 50; hundredths <= 800; ++hundredths) {
                t.screenWidth = screen;
                t.ratio = hundredths / 100.0;
                if (ChooseLayout(t) == saved) return saved;
            }
        }
    }
    return std::nullopt;
}

}  // namespace morcel
