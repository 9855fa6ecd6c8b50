// The pieces' detail: its reduced copies, and a view of the table composed from it.
#include "sprites/Detail.h"

#include <algorithm>
#include <cmath>

#include "sprites/Album.h"
#include "sprites/Pool.h"
#include "sprites/Toon.h"

namespace morcel {

namespace {

// The largest offset that stays inside a pixel.
constexpr double kInsidePixel = 1.0 - 1e-9;

// The average of a 2 x 2 block, rounded; a block cut by the edge averages what it holds.
std::unique_ptr<Bitmap> Halve(const Bitmap& from) {
    const int w = (from.Width() + 1) / 2;
    const int h = (from.Height() + 1) / 2;
    auto half = std::make_unique<Bitmap>(w, h);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* a = from.Row(2 * y);
        const std::uint32_t* b = from.Row(std::min(2 * y + 1, from.Height() - 1));
        std::uint32_t* out = half->Row(y);
        for (int x = 0; x < w; ++x) {
            const int x1 = std::min(2 * x + 1, from.Width() - 1);
            const std::uint32_t p[4] = {a[2 * x], a[x1], b[2 * x], b[x1]};
            std::uint32_t sum[3] = {0, 0, 0};
            for (const std::uint32_t v : p) {
                sum[0] += (v >> 16) & 0xFF;
                sum[1] += (v >> 8) & 0xFF;
                sum[2] += v & 0xFF;
            }
            out[x] = (((sum[0] + 2) / 4) << 16) | (((sum[1] + 2) / 4) << 8) | ((sum[2] + 2) / 4);
        }
    }
    return half;
}

// The first index of a non-decreasing run of table pixels at or past v.
std::size_t FirstAtOrPast(const std::vector<int>& pixels, int v) {
    return std::size_t(std::lower_bound(pixels.begin(), pixels.end(), v) - pixels.begin());
}

}  // namespace

void DetailSet::MakeLevels() {
    if (Levels.empty() || !Levels.front()) return;
    Levels.resize(1);
    double scale = Scale;
    while (scale / 2 > 1.0 && Levels.back()->Width() > 1 && Levels.back()->Height() > 1) {
        Levels.push_back(Halve(*Levels.back()));
        scale /= 2;
    }
}

int DetailSet::LevelFor(double zoom) const {
    int level = 0;
    double scale = Scale / 2;
    while (level + 1 < int(Levels.size()) && scale >= zoom) {
        ++level;
        scale /= 2;
    }
    return level;
}

std::size_t DetailSet::Bytes() const {
    std::size_t bytes = 0;
    for (const auto& level : Levels)
        if (level) bytes += std::size_t(level->Width()) * std::size_t(level->Height()) * 4;
    for (const DetailShape& shape : Shapes) bytes += shape.cells.size();
    return bytes;
}

Rect DetailComposer::Compose(Bitmap& view, const Rect& dest, const Rect& clip, const Bitmap& board,
                             const TAlbum& album, const TPool& pool, const DetailSet& detail) {
    const Rect area = IntersectRect(IntersectRect(clip, view.Bounds()), dest);
    const Bitmap& work = album.Work();
    const Bitmap& background = album.Background();
    if (area.IsEmpty() || board.Empty() || detail.Levels.empty() || !detail.Levels.front() ||
        work.Width() != board.Width() || work.Height() != board.Height() ||
        background.Width() != board.Width() || background.Height() != board.Height())
        return {};

    // Each column's and row's centre on the table, and the table pixel holding it.
    const double stepX = double(board.Width()) / dest.Width();
    const double stepY = double(board.Height()) / dest.Height();
    const int columns = area.Width();
    const int rows = area.Height();
    tableX_.resize(std::size_t(columns));
    pixelX_.resize(std::size_t(columns));
    tableY_.resize(std::size_t(rows));
    pixelY_.resize(std::size_t(rows));
    for (int i = 0; i < columns; ++i) {
        tableX_[std::size_t(i)] = (area.left + i - dest.left + 0.5) * stepX;
        pixelX_[std::size_t(i)] =
            std::clamp(int(std::floor(tableX_[std::size_t(i)])), 0, board.Width() - 1);
    }
    for (int j = 0; j < rows; ++j) {
        tableY_[std::size_t(j)] = (area.top + j - dest.top + 0.5) * stepY;
        pixelY_[std::size_t(j)] =
            std::clamp(int(std::floor(tableY_[std::size_t(j)])), 0, board.Height() - 1);
    }

    // The floor: the background, or whatever the board shows above the pieces.
    for (int j = 0; j < rows; ++j) {
        const int py = pixelY_[std::size_t(j)];
        const std::uint32_t* shown = board.Row(py);
        const std::uint32_t* composed = work.Row(py);
        const std::uint32_t* floor = background.Row(py);
        std::uint32_t* out = view.Row(area.top + j) + area.left;
        for (int i = 0; i < columns; ++i) {
            const int px = pixelX_[std::size_t(i)];
            out[i] = shown[px] != composed[px] ? shown[px] : floor[px];
        }
    }

    const double zoom = double(dest.Width()) / board.Width();
    const int level = detail.LevelFor(zoom);
    const Bitmap& picture = *detail.Levels[std::size_t(level)];
    const double scale = detail.Scale;
    const std::uint32_t outline = ColourToPixel(detail.OutlineColour);
    const Rect tableArea{pixelX_.front(), pixelY_.front(), pixelX_.back() + 1, pixelY_.back() + 1};

    for (const TSprite* s = pool.First; s; s = s->Next) {
        if (!s->Strip) continue;
        const TToon& strip = *s->Strip;
        const Rect frame{s->Left, s->Top, s->Left + strip.FrameWidth, s->Top + strip.FrameHeight};
        if (IntersectRect(frame, tableArea).IsEmpty()) continue;
        const DetailShape* shape = nullptr;
        if (s->Index >= 0 && std::size_t(s->Index) < detail.Shapes.size() &&
            !detail.Shapes[std::size_t(s->Index)].cells.empty())
            shape = &detail.Shapes[std::size_t(s->Index)];
        const Bitmap* coarse = strip.Frames.empty() ? nullptr : strip.Frames.front().get();
        const Bitmap* coarseMask = strip.Masks.empty() ? nullptr : strip.Masks.front().get();
        if (!shape && (!coarse || !coarseMask)) continue;

        const std::size_t i0 = FirstAtOrPast(pixelX_, frame.left);
        const std::size_t i1 = FirstAtOrPast(pixelX_, frame.right);
        const std::size_t j0 = FirstAtOrPast(pixelY_, frame.top);
        const std::size_t j1 = FirstAtOrPast(pixelY_, frame.bottom);
        const int turns = s->QuarterTurns & 3;
        for (std::size_t j = j0; j < j1; ++j) {
            const int py = pixelY_[j];
            const std::uint32_t* shown = board.Row(py);
            const std::uint32_t* composed = work.Row(py);
            std::uint32_t* out = view.Row(area.top + int(j));
            const double y = tableY_[j] - s->Top;
            for (std::size_t i = i0; i < i1; ++i) {
                const int px = pixelX_[i];
                if (shown[px] != composed[px]) continue;
                if (!shape) {
                    // No detail for this strip: its own pixels, repeated.
                    const int fx = px - s->Left;
                    const int fy = py - s->Top;
                    if (fx < coarseMask->Width() && fy < coarseMask->Height() &&
                        fx < coarse->Width() && fy < coarse->Height() &&
                        (coarseMask->Row(fy)[fx] & 0xFFFFFF) == 0)
                        out[area.left + int(i)] = coarse->Row(fy)[fx];
                    continue;
                }
                // The point on the unturned frame: each turn undone in turn, and kept inside
                // the pixel the turns bring its table pixel to, as a point on a pixel's edge
                // would leave it.
                double fx = tableX_[i] - s->Left;
                double fy = y;
                int ax = px - s->Left;
                int ay = py - s->Top;
                int w = strip.FrameWidth;
                int h = strip.FrameHeight;
                for (int t = 0; t < turns; ++t) {
                    const double nx = fy;
                    fy = w - fx;
                    fx = nx;
                    const int na = ay;
                    ay = w - 1 - ax;
                    ax = na;
                    std::swap(w, h);
                }
                if (turns != 0) {
                    fx = std::clamp(fx, double(ax), ax + kInsidePixel);
                    fy = std::clamp(fy, double(ay), ay + kInsidePixel);
                }
                const double dx = (shape->stripLeft + fx) * scale;
                const double dy = (shape->stripTop + fy) * scale;
                const int cx = int(std::floor(dx)) - shape->left;
                const int cy = int(std::floor(dy)) - shape->top;
                if (cx < 0 || cy < 0 || cx >= shape->width || cy >= shape->height) continue;
                const std::uint8_t cell =
                    shape->cells[std::size_t(cy) * std::size_t(shape->width) + std::size_t(cx)];
                if (cell == kDetailClear) continue;
                if (cell == kDetailOutline) {
                    out[area.left + int(i)] = outline;
                    continue;
                }
                const int qx = std::clamp(int(std::floor(dx)) >> level, 0, picture.Width() - 1);
                const int qy = std::clamp(int(std::floor(dy)) >> level, 0, picture.Height() - 1);
                out[area.left + int(i)] = picture.Row(qy)[qx];
            }
        }
    }
    return area;
}

}  // namespace morcel
