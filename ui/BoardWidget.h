// The board (PaintBox1): a view of the game's framebuffer, the table, that zooms and pans, and
// the mouse forwarded to the game in table pixels.
//
// The framebuffer holds device pixels: by default its size is the widget's logical size times the
// device pixel ratio, rounded, so that at zoom 1 each of its pixels is one pixel of the screen.
// The view (TableView) maps the widget's device pixels to table pixels and back. At zoom 1 the
// paint event copies the framebuffer's damaged rectangles as they are; at any other zoom the
// damaged rectangles are first scaled into a cache of the view's size (area-averaged below 1,
// pixels repeated above), and the paint event copies the cache.
#pragma once

#include <QImage>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Geometry.h"
#include "sprites/Detail.h"
#include "ui/TableView.h"

class QScrollBar;

namespace morcel {

class Bitmap;
class Game;

class BoardWidget : public QWidget {
  public:
    BoardWidget(Game& game, QWidget* parent);
    ~BoardWidget() override;

    // Once the game has made its board, resizes reach it and the mouse drives it.
    void SetLive(bool live);
    // Runs the game's full board paint soon; several requests before it runs make one paint.
    void RequestRepaint();

    // Device pixels per logical pixel.
    double Ratio() const { return devicePixelRatioF(); }
    // The size the framebuffer must have: the widget's in device pixels, or the least table size
    // when that is larger.
    QSize FramebufferSize() const;
    // A table at least this large in device pixels, whatever the window; none by default.
    void SetLeastTableSize(QSize size);
    // Schedules the repaint of a framebuffer rectangle.
    void UpdateFramebufferRect(const QRect& r);
    // The widget's size or pixel ratio changed: the game's board follows.
    void FollowSize();

    // ---- The view
    const TableView& View() const { return view_; }
    // A rectangle of the table in logical pixels where the view shows it, in the widget's
    // logical pixels (reaching past the widget where the view shows only part of it).
    QRect ShownArea(const QRect& table) const;
    // The table pixels in sight.
    Rect VisibleTable() const { return view_.VisibleTable(); }
    // One zoom step, about the pointer when it is over the view, else about the view's centre.
    void ZoomIn();
    void ZoomOut();
    // The whole table in the view.
    void ZoomToFit();
    // One table pixel per device pixel, about the pointer when it is over the table, else about
    // the loose piece nearest the loose pieces' middle (the table's centre when none is loose).
    void ZoomToActualSize();
    // The zoom in percent (brought into range), about the view's centre.
    void ZoomToPercent(int percent);
    // Runs after every change of the view's zoom, origin or sizes.
    std::function<void()> onViewChanged;
    // The left button's drag from the last press pans the view instead of reaching the game:
    // for a press that hit nothing on the table.
    void PanWithLeftButton();

    // ---- Trays
    // The table pixel under the pointer, none when the pointer is not over the view.
    std::optional<Point> PointerOnTable() const;
    // Gives the tray under a point of the screen (0 for none): a drag released there drops its
    // pieces into that tray.
    std::function<int(QPoint)> trayAt;
    // The keyboard asked for the board's context menu, to be shown at this point of the screen.
    std::function<void(QPoint)> onContextMenu;
    // ---- The piece cursor (BoardAccessible.h tells a screen reader of it)
    // The outline round this table rectangle, kept in sight, and what a screen reader says of
    // the piece; an empty rectangle takes the outline away.
    void ShowPieceCursor(int piece, const Rect& area, const QString& description);
    // Where the outline goes round, in the widget's logical pixels; empty when none shows.
    QRect PieceCursorRect() const;
    const QString& PieceCursorDescription() const { return cursorDescription_; }
    // What the game told last of a change on the table, for a screen reader.
    void Announce(const QString& text);
    const QString& LastAnnouncement() const { return announcement_; }
    // The accessible child that stands for the focused piece, 0 until made.
    unsigned PieceAccessibleId() const { return pieceAccessible_; }
    void SetPieceAccessibleId(unsigned id) { pieceAccessible_ = id; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Tab and Shift+Tab move the piece cursor while a game is on the board.
    bool focusNextPrevChild(bool next) override;

  private:
    enum class Pan { None, Middle, Left };

    // The game's framebuffer once the board is live, else none.
    const Bitmap* Table() const;
    // The dealt pieces' detail, when they have more than the table's pixels.
    const DetailSet* Detail() const;
    // Points frame_ at the framebuffer's pixels; false when there is nothing to show.
    bool WrapFramebuffer();
    // Brings the view to the table's and the widget's sizes, and the scroll bars to the view.
    void SyncView();
    // The zoom or the origin changed: scroll bars, cache, screen.
    void ViewChanged();
    // The origin moved from `before` at the same zoom: the screen's pixels move with it.
    void Panned(Point before);
    // Scales the damaged table rectangles, or the whole view, into the cache.
    void RefreshCache(const Bitmap& table);
    // A view pixel, the one at the pointer, or the view's centre when the pointer is away.
    Point DevicePoint(QPointF logical) const;
    Point Anchor() const;
    // The centre of the loose piece nearest the mean of the loose pieces' centres, on the table.
    Point LoosePiecesCentre() const;
    void Press(QMouseEvent* event);
    // The mouse position in framebuffer pixels.
    QPoint FramebufferPoint(const QMouseEvent* event) const;
    void DragView(QPointF to);
    // A key of the piece cursor, given to the game; false when it is not one.
    bool CursorKey(QKeyEvent* event);
    // The view pans as little as it must to show this table rectangle.
    void KeepInSight(const Rect& area);

    Game& game_;
    bool live_ = false;
    bool repaintQueued_ = false;
    QImage frame_;
    const void* frameBits_ = nullptr;
    QSize leastTable_;

    TableView view_;
    QScrollBar* horizontal_ = nullptr;
    QScrollBar* vertical_ = nullptr;
    bool syncing_ = false;
    // The view at any zoom but 1, the zoom, table size and origin it was drawn for, and the
    // table rectangles changed since it was last brought up to date (all of it when stale).
    std::unique_ptr<Bitmap> cache_;
    QImage cacheImage_;
    bool cacheStale_ = true;
    double cacheZoom_ = 0;
    const DetailSet* cacheDetail_ = nullptr;
    DetailComposer composer_;
    QSize cacheTable_;
    Point cacheOrigin_;
    QRegion pending_;
    Pan pan_ = Pan::None;
    QPointF panFrom_;
    QPointF lastPress_;
    int wheelZoom_ = 0;  // eighths of a degree turned with Ctrl, not yet a zoom step
    // The piece cursor's table rectangle and description, and the last announcement.
    int cursorPiece_ = 0;
    Rect cursorArea_;
    QString cursorDescription_;
    QString announcement_;
    unsigned pieceAccessible_ = 0;
};

}  // namespace morcel
