// Cutting the pieces' detail from the photo: its picture at the detail's scale, its reduced
// copies, and each piece's shape drawn again at that scale.
#include "game/PieceDetail.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "game/Highlight.h"
#include "game/Outline.h"
#include "game/Pictures.h"
#include "game/RunInParts.h"
#include "game/Table.h"
#include "platform/PictureFile.h"
#include "platform/Resample.h"

namespace morcel {

namespace {

// The photo stretched into width x height: the held copy when it has the pixels, else the file
// read again at that size; the held copy, whatever it holds, when the file is gone.
std::unique_ptr<Bitmap> DetailPicture(const PictureSet& p, int width, int height) {
    auto picture = std::make_unique<Bitmap>(width, height);
    const Bitmap& held = *p.SourcePicture;
    if ((held.Width() < width || held.Height() < height) && !p.SourcePath.empty()) {
        try {
            Picture read = LoadPicture(p.SourcePath, {width, height, true});
            if (read.width == p.SourceWidth && read.height == p.SourceHeight && read.pixels) {
                SmoothStretch(*picture, picture->Bounds(), *read.pixels);
                return picture;
            }
        } catch (const std::exception&) {
            // The file changed or went since it was chosen: the held copy serves.
        }
    }
    SmoothStretch(*picture, picture->Bounds(), held);
    return picture;
}

// The frame of a piece of inclusive bounds b, at the table's scale and at the detail's, without
// its cells yet.
DetailShape ShapeFrame(const Rect& b, double scale) {
    DetailShape shape;
    shape.stripLeft = b.left;
    shape.stripTop = b.top;
    shape.frameWidth = b.right - b.left + 1;
    shape.frameHeight = b.bottom - b.top + 1;
    shape.left = int(std::floor(b.left * scale));
    shape.top = int(std::floor(b.top * scale));
    shape.width = int(std::floor((b.right + 1) * scale)) - shape.left + 1;
    shape.height = int(std::floor((b.bottom + 1) * scale)) - shape.top + 1;
    return shape;
}

// One piece's shape at the scale: its outline, and what it shuts off from the edge. A shape
// with no inside is left empty (the piece then shows its table pixels).
DetailShape CutShape(const BoardLayout& layout, const PieceTable& pieces, const PieceRef& place,
                     double scale, Bitmap& room) {
    const Rect b = PieceBounds(layout, pieces, place.row, place.column);
    DetailShape shape = ShapeFrame(b, scale);
    const int w = shape.width;
    const int h = shape.height;
    room.SetSize(w, h);
    Canvas& canvas = room.GetCanvas();
    canvas.Mode = SRCCOPY;
    canvas.BrushColor = clBlack;
    canvas.FillRect(room.Bounds());
    canvas.PenColor = clRed;
    DrawOutline(canvas, layout, pieces, place.row, place.column, scale);
    FillInsideOutline(room, clRed, clWhite);

    const std::uint32_t red = ColourToPixel(clRed);
    const std::uint32_t white = ColourToPixel(clWhite);
    shape.cells.resize(std::size_t(w) * std::size_t(h));
    bool inside = false;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = room.Row(y);
        std::uint8_t* cells = shape.cells.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = row[x] & 0xFFFFFF;
            cells[x] = v == red ? kDetailOutline : v == white ? kDetailInside : kDetailClear;
            inside = inside || cells[x] == kDetailInside;
        }
    }
    // The outline that lies beside no inside cell (a flat side's line run past the piece).
    std::vector<std::uint8_t>& c = shape.cells;
    const auto insideAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h &&
               c[std::size_t(y) * std::size_t(w) + std::size_t(x)] == kDetailInside;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t& cell = c[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            if (cell == kDetailOutline && !insideAt(x - 1, y) && !insideAt(x + 1, y) &&
                !insideAt(x, y - 1) && !insideAt(x, y + 1) && !insideAt(x - 1, y - 1) &&
                !insideAt(x + 1, y - 1) && !insideAt(x - 1, y + 1) && !insideAt(x + 1, y + 1))
                cell = kDetailClear;
        }
    if (!inside) shape.cells.clear();
    return shape;
}

// The same for a piece of a cut with cells: the cell's outline at the scale, its pixels those
// whose centre the scaled outline holds, its outline their rim.
DetailShape CutCellShape(const PieceCut& cut, int n, double scale) {
    const Rect b = cut.InclusiveBounds(n);
    DetailShape shape = ShapeFrame(b, scale);
    const TileCell* cell = cut.Cell(n);
    if (cell == nullptr) return shape;
    std::vector<PointD> outline = cell->outline;
    for (PointD& p : outline) p = {p.x * scale, p.y * scale};
    const CellMask mask = RasteriseOutline(
        outline, {shape.left, shape.top, shape.left + shape.width, shape.top + shape.height});
    if (mask.bounds.IsEmpty()) return shape;
    const int w = shape.width;
    const int h = shape.height;
    const auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h &&
               mask.bits[std::size_t(y) * std::size_t(w) + std::size_t(x)] != 0;
    };
    shape.cells.resize(std::size_t(w) * std::size_t(h));
    bool inside = false;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* cells = shape.cells.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x) {
            if (!in(x, y)) {
                cells[x] = kDetailClear;
                continue;
            }
            const bool rim = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            cells[x] = rim ? kDetailOutline : kDetailInside;
            inside = inside || !rim;
        }
    }
    if (!inside) shape.cells.clear();
    return shape;
}

}  // namespace

double DetailScale(const BoardLayout& layout, int ownWidth, int ownHeight) {
    const int w = layout.PictureRect.Width();
    const int h = layout.PictureRect.Height();
    if (w <= 0 || h <= 0 || ownWidth <= 0 || ownHeight <= 0 || layout.CellSize <= 0) return 1.0;
    const double own = std::min(double(ownWidth) / w, double(ownHeight) / h);
    const double budget = std::sqrt(double(kMaxDetailPixels) / (double(w) * h));
    const double cell = double(kMaxDetailCell) / layout.CellSize;
    return std::max(1.0, std::min({own, budget, cell}));
}

std::unique_ptr<DetailSet> PieceDetail::Cut(const BoardLayout& layout, const PieceTable& pieces,
                                            const PictureSet& pictures, const PieceCut& cut) {
    if (!pictures.SourcePicture || pictures.SourcePicture->Empty()) return nullptr;
    // Without its file, the photo has only the pixels held.
    const bool file = !pictures.SourcePath.empty();
    const int ownWidth = file ? pictures.SourceWidth : pictures.SourcePicture->Width();
    const int ownHeight = file ? pictures.SourceHeight : pictures.SourcePicture->Height();
    const double scale = DetailScale(layout, ownWidth, ownHeight);
    // Less than a tenth more than the table's pixels is not worth its memory.
    if (scale < 1.1) return nullptr;
    const int w = int(std::lround(layout.PictureRect.Width() * scale));
    const int h = int(std::lround(layout.PictureRect.Height() * scale));
    // The photo is read, and its reduced copies made, on a thread of its own while the shapes
    // are cut on the others.
    DetailSet levels;
    levels.Scale = scale;
    std::exception_ptr failed;
    std::thread reader([&] {
        try {
            levels.Levels.push_back(DetailPicture(pictures, w, h));
            levels.MakeLevels();
        } catch (...) {
            failed = std::current_exception();
        }
    });
    std::unique_ptr<DetailSet> detail;
    try {
        detail = CutShapes(layout, pieces, scale, pictures.CutColour, cut);
    } catch (...) {
        reader.join();
        throw;
    }
    reader.join();
    if (failed) std::rethrow_exception(failed);
    detail->Levels = std::move(levels.Levels);
    return detail;
}

void PieceDetail::CutInto(Table& table, const BoardLayout& layout, const PictureSet& pictures) {
    if (table.DetailCut || !table.Pool) return;
    table.DetailCut = true;
    table.Detail = Cut(layout, table.Pieces, pictures, table.Cut);
}

std::unique_ptr<DetailSet> PieceDetail::CutFrom(const BoardLayout& layout, const PieceTable& pieces,
                                                std::unique_ptr<Bitmap> photo, double scale,
                                                TColor outline) {
    std::unique_ptr<DetailSet> detail = CutShapes(layout, pieces, scale, outline);
    AddPicture(*detail, std::move(photo));
    return detail;
}

std::unique_ptr<DetailSet> PieceDetail::CutShapes(const BoardLayout& layout,
                                                  const PieceTable& pieces, double scale,
                                                  TColor outline, const PieceCut& cut) {
    auto detail = std::make_unique<DetailSet>();
    detail->Scale = scale;
    detail->OutlineColour = outline;
    detail->MarkColours = {kSelectionOutline, kFlashOutline};
    std::vector<PieceRef> places;
    for (const PieceRef place : AllPieces(layout)) places.push_back(place);
    detail->Shapes.resize(std::size_t(std::max(layout.PieceCount, 0)) + 1);
    const auto work = [&](std::size_t from, std::size_t to) {
        Bitmap room;
        for (std::size_t i = from; i < to; ++i) {
            const PieceRef& place = places[i];
            if (place.number < 0 || std::size_t(place.number) >= detail->Shapes.size()) continue;
            detail->Shapes[std::size_t(place.number)] =
                cut.HasCells() ? CutCellShape(cut, place.number, scale)
                               : CutShape(layout, pieces, place, scale, room);
        }
    };
    RunInParts(places.size(), places.size() >= 64 ? CutThreads() : 1, work);
    return detail;
}

void PieceDetail::AddPicture(DetailSet& detail, std::unique_ptr<Bitmap> photo) {
    detail.Levels.clear();
    detail.Levels.push_back(std::move(photo));
    detail.MakeLevels();
}

}  // namespace morcel
