// The view's zoom and origin, and its mapping between view and table pixels.
#include "ui/TableView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/Resample.h"

namespace morcel {

namespace {

using i64 = std::int64_t;

// Roughly steps of the square root of 2, on fractions that keep pixels simple.
constexpr std::array<double, 19> kLadder = {1.0 / 16,
                                            1.0 / 12,
                                            1.0 / 8,
                                            1.0 / 6,
                                            1.0 / 4,
                                            1.0 / 3,
                                            1.0 / 2,
                                            2.0 / 3,
                                            1.0,
                                            1.5,
                                            2.0,
                                            3.0,
                                            TableView::kMaxZoom,
                                            6.0,
                                            8.0,
                                            12.0,
                                            16.0,
                                            24.0,
                                            32.0};
// Zooms closer than this ratio are one.
constexpr double kSameZoom = 1e-6;
// A step just above the fit would hardly change the view: the fit stands for it.
constexpr double kLeastStepAboveFit = 1.2;

// Rounds towards minus infinity, where C++ division rounds towards zero: for -1 and 4, q is 0 and
// the result -1. View pixels left of or above a centred table need this, or they would count as
// table pixel 0.
i64 FloorDiv(i64 a, i64 b) {
    const i64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

i64 CeilDiv(i64 a, i64 b) {
    return -FloorDiv(-a, b);
}

// The origin along one side: centred when the scaled table is narrower than the view.
int ClampOrigin(int origin, int scaled, int view) {
    // A centred table has a negative origin: 100 scaled pixels in a view of 160 give -30, so the
    // table starts at view pixel 30.
    if (scaled <= view) return -((view - scaled) / 2);
    return std::clamp(origin, 0, scaled - view);
}

}  // namespace

// Sides of at least 1 keep the divisions by the table's size valid.
void TableView::SetTableSize(int width, int height) {
    tableWidth_ = std::max(1, width);
    tableHeight_ = std::max(1, height);
    Clamp();
}

void TableView::SetViewSize(int width, int height) {
    viewWidth_ = std::max(1, width);
    viewHeight_ = std::max(1, height);
    Clamp();
}

double TableView::FitZoom() const {
    // Never above 1, so a small table is not enlarged to fill the view. A 2000 x 1000 table in a
    // 1000 x 800 view gives min(1, 0.5, 0.8) = 0.5.
    return std::min({1.0, double(viewWidth_) / tableWidth_, double(viewHeight_) / tableHeight_});
}

int TableView::ScaledWidth() const {
    return int(std::max<i64>(1, std::llround(tableWidth_ * zoom_)));
}

int TableView::ScaledHeight() const {
    return int(std::max<i64>(1, std::llround(tableHeight_ * zoom_)));
}

// Restores the view's rules after a change of size, zoom or origin. The zoom is settled first,
// because the origin's range depends on the scaled size. While fitted_ is set, the zoom follows
// the fit through every resize; a zoom that comes down to the fit sets it again.
void TableView::Clamp() {
    const double fit = FitZoom();
    if (fitted_) zoom_ = fit;
    zoom_ = std::clamp(zoom_, fit, maxZoom_);
    fitted_ = zoom_ <= fit * (1 + kSameZoom);
    originX_ = ClampOrigin(originX_, ScaledWidth(), viewWidth_);
    originY_ = ClampOrigin(originY_, ScaledHeight(), viewHeight_);
}

// Keeps the table point under the anchor in place, up to rounding and the origin's limits. With a
// 1000-pixel-wide table at zoom 1, origin 0 and anchor 100, tx is 100.5; at zoom 2 the origin
// becomes 201 - 100.5, rounded to 101.
void TableView::ZoomAt(double zoom, Point anchor) {
    // The table point under the anchor pixel's centre, in table pixels.
    const double tx = (anchor.x + originX_ + 0.5) * tableWidth_ / ScaledWidth();
    const double ty = (anchor.y + originY_ + 0.5) * tableHeight_ / ScaledHeight();
    zoom_ = std::clamp(zoom, FitZoom(), maxZoom_);
    // Left set, this would make Clamp put the fit zoom back.
    fitted_ = false;
    // The same point back under it at the new zoom.
    originX_ = int(std::lround(tx * ScaledWidth() / tableWidth_ - anchor.x - 0.5));
    originY_ = int(std::lround(ty * ScaledHeight() / tableHeight_ - anchor.y - 0.5));
    Clamp();
}

void TableView::SetMaxZoom(double zoom) {
    maxZoom_ = std::clamp(zoom, kMaxZoom, kLadder.back());
    Clamp();
}

bool TableView::IsStep(double zoom) const {
    // Full size is a step even close to the fit. With a fit of 0.45 the threshold is 0.54, so 1/2
    // is passed over and 2/3 is the first step.
    return zoom <= maxZoom_ && (zoom == 1.0 || zoom >= FitZoom() * kLeastStepAboveFit);
}

void TableView::ZoomIn(Point anchor) {
    double next = maxZoom_;
    for (const double z : kLadder) {
        // The margin keeps a zoom that differs from a step only by rounding from picking that same
        // step again.
        if (z > zoom_ * (1 + kSameZoom) && IsStep(z)) {
            next = z;
            break;
        }
    }
    ZoomAt(next, anchor);
}

void TableView::ZoomOut(Point anchor) {
    // With no smaller step left, zooming out ends at the fit.
    double next = FitZoom();
    for (auto z = kLadder.rbegin(); z != kLadder.rend(); ++z) {
        if (*z < zoom_ * (1 - kSameZoom) && IsStep(*z)) {
            next = std::max(*z, FitZoom());
            break;
        }
    }
    ZoomAt(next, anchor);
}

// Brings the table pixel at to the middle of the view, unlike ZoomAt, which holds a point where it
// already is.
void TableView::ZoomOnto(double zoom, Point at) {
    zoom_ = std::clamp(zoom, FitZoom(), maxZoom_);
    fitted_ = false;
    originX_ = int(std::lround((at.x + 0.5) * ScaledWidth() / tableWidth_ - viewWidth_ / 2.0));
    originY_ = int(std::lround((at.y + 0.5) * ScaledHeight() / tableHeight_ - viewHeight_ / 2.0));
    Clamp();
}

void TableView::Fit() {
    fitted_ = true;
    Clamp();
}

void TableView::SetOrigin(Point origin) {
    originX_ = origin.x;
    originY_ = origin.y;
    Clamp();
}

void TableView::PanBy(int dx, int dy) {
    // Far beyond the table is as good as at its edge.
    constexpr i64 kFar = i64(1) << 30;
    // The sum is made in 64 bits and limited before narrowing, so a huge dx or dy cannot overflow
    // an int.
    SetOrigin({int(std::clamp<i64>(i64(originX_) + dx, -kFar, kFar)),
               int(std::clamp<i64>(i64(originY_) + dy, -kFar, kFar))});
}

int TableView::ScrollRangeX() const {
    return std::max(0, ScaledWidth() - viewWidth_);
}

int TableView::ScrollRangeY() const {
    return std::max(0, ScaledHeight() - viewHeight_);
}

Rect TableView::Dest() const {
    return {-originX_, -originY_, ScaledWidth() - originX_, ScaledHeight() - originY_};
}

// Numerator and denominator are doubled so that the half pixel stays a whole number. With a
// 100-pixel-wide table scaled to 200 and origin 0, view pixel 3 gives 7 * 100 / 400, rounded down
// to 1. Points off the table give coordinates outside it, not the nearest edge.
Point TableView::ToTable(Point p) const {
    // The pixel under the centre of p, as an enlargement shows it.
    return {int(FloorDiv((2 * (i64(p.x) + originX_) + 1) * tableWidth_, 2 * i64(ScaledWidth()))),
            int(FloorDiv((2 * (i64(p.y) + originY_) + 1) * tableHeight_, 2 * i64(ScaledHeight())))};
}

Rect TableView::ToView(const Rect& r) const {
    return StretchedArea(Dest(), tableWidth_, tableHeight_, r, {0, 0, viewWidth_, viewHeight_});
}

Rect TableView::TableUnder(const Rect& v) const {
    const i64 sw = ScaledWidth();
    const i64 sh = ScaledHeight();
    const i64 x0 = std::clamp<i64>(i64(originX_) + v.left, 0, sw);
    const i64 y0 = std::clamp<i64>(i64(originY_) + v.top, 0, sh);
    const i64 x1 = std::clamp<i64>(i64(originX_) + v.right, 0, sw);
    const i64 y1 = std::clamp<i64>(i64(originY_) + v.bottom, 0, sh);
    if (x1 <= x0 || y1 <= y0) return {};
    // Rounded outwards, so partly covered table pixels are included: at zoom 2 and origin 0, view
    // columns 3 to 5 give 1 to 3.
    return {int(FloorDiv(x0 * tableWidth_, sw)), int(FloorDiv(y0 * tableHeight_, sh)),
            int(CeilDiv(x1 * tableWidth_, sw)), int(CeilDiv(y1 * tableHeight_, sh))};
}

}  // namespace morcel
