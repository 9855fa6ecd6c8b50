// What the board shows of the table, and how large: the zoom and the origin, and the mapping
// between view pixels (device pixels of the board's view area, from its top-left corner) and
// table pixels (the framebuffer's).
//
// At zoom z the table is drawn as a ScaledWidth() x ScaledHeight() picture, each of its sides
// the table's times z, rounded; the origin is the view's top-left corner on that picture, so
// view pixel v shows scaled pixel v + origin. Along a side where the scaled table is narrower
// than the view it is centred (the origin is negative); elsewhere the origin keeps the view on
// the table. Every setter leaves zoom and origin valid for the sizes given. A view that shows the
// whole table (at first, and after Fit or a zoom down to the fit) goes on showing it whole when
// either size changes; any other zoom stays.
#pragma once

#include "platform/Geometry.h"

namespace morcel {

class TableView {
  public:
    // The least of the largest zooms: a table whose pieces hold more detail zooms further.
    static constexpr double kMaxZoom = 4.0;

    int TableWidth() const { return tableWidth_; }
    int TableHeight() const { return tableHeight_; }
    int ViewWidth() const { return viewWidth_; }
    int ViewHeight() const { return viewHeight_; }
    // Sizes below 1 count as 1. The zoom stays unless it leaves its range; the origin stays
    // unless it leaves the table.
    void SetTableSize(int width, int height);
    void SetViewSize(int width, int height);

    double Zoom() const { return zoom_; }
    double MaxZoom() const { return maxZoom_; }
    // The largest zoom: at least kMaxZoom, at most the ladder's last step.
    void SetMaxZoom(double zoom);
    bool OneToOne() const { return zoom_ == 1.0; }
    // The largest zoom that shows the whole table, at most 1: the lowest zoom there is.
    double FitZoom() const;
    // Zooms to `zoom` (brought into range), keeping the table point under view pixel `anchor`
    // where it is, as far as the table's edges let it.
    void ZoomAt(double zoom, Point anchor);
    // One step up or down a ladder of zooms (1 and the fit among them, the fit standing for any
    // step just above it), about `anchor`.
    void ZoomIn(Point anchor);
    void ZoomOut(Point anchor);
    // Zooms to `zoom` (brought into range) with the table point `at` at the view's centre, as far
    // as the table's edges let it.
    void ZoomOnto(double zoom, Point at);
    // The whole table, centred.
    void Fit();

    Point Origin() const { return {originX_, originY_}; }
    void SetOrigin(Point origin);
    void PanBy(int dx, int dy);
    // How far the origin can go along each side: 0 when the table fits that way.
    int ScrollRangeX() const;
    int ScrollRangeY() const;

    int ScaledWidth() const;
    int ScaledHeight() const;
    // Where the whole scaled table lies in view pixels.
    Rect Dest() const;
    // The table pixel that view pixel p shows (outside the table when p shows none).
    Point ToTable(Point p) const;
    // The view pixels that show some of the table rectangle r, clipped to the view.
    Rect ToView(const Rect& r) const;
    // The table pixels that view rectangle v shows, whole or in part.
    Rect TableUnder(const Rect& v) const;
    // The table pixels that the view shows, whole or in part.
    Rect VisibleTable() const { return TableUnder({0, 0, viewWidth_, viewHeight_}); }

  private:
    void Clamp();
    // Whether a zoom of the ladder is a step here.
    bool IsStep(double zoom) const;

    int tableWidth_ = 1;
    int tableHeight_ = 1;
    int viewWidth_ = 1;
    int viewHeight_ = 1;
    double zoom_ = 1.0;
    double maxZoom_ = kMaxZoom;
    bool fitted_ = true;
    int originX_ = 0;
    int originY_ = 0;
};

}  // namespace morcel
