// The board widget: shows the damaged parts of the framebuffer through the view, never
// recomposing; zooms and pans; forwards the mouse to the game in table pixels.
#include "ui/BoardWidget.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/Game.h"
#include "game/Pieces.h"
#include "platform/Bitmap.h"
#include "platform/Resample.h"
#include "sprites/Toon.h"
#include "ui/Accessibility.h"
#include "ui/ErrorReport.h"
#include "ui/TrayDock.h"

namespace morcel {

namespace {

// The piece cursor's outline: this many logical pixels outside the piece, two wide.
constexpr int kCursorMargin = 3;
// What one notch of the wheel and one arrow key pan, in logical pixels.
constexpr int kWheelStep = 60;
constexpr int kKeyStep = 40;
// The wheel's turn per notch, in eighths of a degree.
constexpr int kNotch = 120;
// The largest wheel turn and pan taken from one event.
constexpr int kMostTurn = 16 * kNotch;
constexpr int kMostPan = 1 << 20;
// The damaged table rectangles kept apart for the view's next redraw.
constexpr int kMostPending = 64;

bool ToButton(Qt::MouseButton b, MouseButton& out) {
    switch (b) {
        case Qt::LeftButton:
            out = MouseButton::Left;
            return true;
        case Qt::RightButton:
            out = MouseButton::Right;
            return true;
        default:
            return false;
    }
}

ShiftState ToShift(Qt::KeyboardModifiers m) {
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
            m.testFlag(Qt::AltModifier)};
}

QRect ToQRect(const Rect& r) {
    return {r.left, r.top, r.Width(), r.Height()};
}

Rect FromQRect(const QRect& r) {
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

// The logical rectangle of device pixels, as a painter at that ratio draws them.
QRectF Logical(const QRect& device, double ratio) {
    return {device.x() / ratio, device.y() / ratio, device.width() / ratio,
            device.height() / ratio};
}

}  // namespace

BoardWidget::BoardWidget(Game& game, QWidget* parent)
    : QWidget(parent), game_(game), cache_(std::make_unique<Bitmap>()) {
    // Every pixel comes from the framebuffer or the button face: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // A click gives the board the keyboard, for the arrow keys and the piece cursor.
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // In the click mode a lifted piece follows the pointer with no button held.
    setMouseTracking(true);
    InstallBoardAccessibility();
    horizontal_ = new QScrollBar(Qt::Horizontal, this);
    vertical_ = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (syncing_) return;
            const Point before = view_.Origin();
            view_.SetOrigin({horizontal_->value(), vertical_->value()});
            Panned(before);
        });
    }
}

BoardWidget::~BoardWidget() {
    if (pieceAccessible_ != 0) QAccessible::deleteAccessibleInterface(pieceAccessible_);
}

const Bitmap* BoardWidget::Table() const {
    return live_ ? game_.Board() : nullptr;
}

const DetailSet* BoardWidget::Detail() const {
    if (!live_) return nullptr;
    const morcel::Table& t = game_.Table();
    return t.Album && t.Pool && t.Detail ? t.Detail.get() : nullptr;
}

void BoardWidget::SetLive(bool live) {
    live_ = live;
    SyncView();
    cacheStale_ = true;
    update();
}

void BoardWidget::RequestRepaint() {
    if (repaintQueued_) return;
    repaintQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            repaintQueued_ = false;
            if (live_) Guarded([this] { game_.PaintBox1Paint(); });
        },
        Qt::QueuedConnection);
}

QSize BoardWidget::FramebufferSize() const {
    const double r = Ratio();
    return QSize(int(std::lround(width() * r)), int(std::lround(height() * r)))
        .expandedTo(leastTable_);
}

void BoardWidget::SetLeastTableSize(QSize size) {
    leastTable_ = size;
    FollowSize();
}

void BoardWidget::UpdateFramebufferRect(const QRect& r) {
    const Bitmap* board = Table();
    if (board && (board->Width() != view_.TableWidth() || board->Height() != view_.TableHeight()))
        SyncView();
    if (board && !view_.OneToOne()) {
        pending_ += r;
        // Many small rectangles cost more to keep apart than to redraw as one.
        if (pending_.rectCount() > kMostPending) pending_ = pending_.boundingRect();
    } else {
        // At 1:1 the cache is not kept up to date.
        cacheStale_ = true;
    }
    // The view pixels that show the rectangle.
    const QRect v = board ? ToQRect(view_.ToView(FromQRect(r))) : r;
    if (v.isEmpty()) return;
    const double ratio = Ratio();
    if (ratio == 1.0) {
        update(v);
        return;
    }
    // Every logical pixel that shows part of the rectangle.
    const int left = int(std::floor(v.left() / ratio));
    const int top = int(std::floor(v.top() / ratio));
    const int right = int(std::ceil((v.right() + 1) / ratio));
    const int bottom = int(std::ceil((v.bottom() + 1) / ratio));
    update(QRect(left, top, right - left, bottom - top));
}

QPoint BoardWidget::FramebufferPoint(const QMouseEvent* event) const {
    const QPoint device = (event->position() * Ratio()).toPoint();
    const Point at = view_.ToTable({device.x(), device.y()});
    return {at.x, at.y};
}

Point BoardWidget::DevicePoint(QPointF logical) const {
    const QPointF device = logical * Ratio();
    return {int(std::floor(device.x())), int(std::floor(device.y()))};
}

Point BoardWidget::Anchor() const {
    const Point at = DevicePoint(mapFromGlobal(QCursor::pos()));
    if (at.x >= 0 && at.y >= 0 && at.x < view_.ViewWidth() && at.y < view_.ViewHeight()) return at;
    return {view_.ViewWidth() / 2, view_.ViewHeight() / 2};
}

bool BoardWidget::WrapFramebuffer() {
    const Bitmap* board = Table();
    if (!board || board->Empty()) {
        frame_ = QImage();
        frameBits_ = nullptr;
        return false;
    }
    // The framebuffer's pixels move only when it is resized: rewrap then, not at every paint.
    if (frameBits_ != board->Bits() || frame_.width() != board->Width() ||
        frame_.height() != board->Height()) {
        frame_ = QImage(reinterpret_cast<const uchar*>(board->Bits()), board->Width(),
                        board->Height(), qsizetype(board->Width()) * 4, QImage::Format_RGB32);
        frameBits_ = board->Bits();
        cacheStale_ = true;
    }
    if (board->Width() != view_.TableWidth() || board->Height() != view_.TableHeight()) {
        SyncView();
        update();
    }
    // Drawn at this ratio, each framebuffer pixel covers one device pixel.
    if (frame_.devicePixelRatio() != Ratio()) frame_.setDevicePixelRatio(Ratio());
    return true;
}

void BoardWidget::SyncView() {
    const double ratio = Ratio();
    auto device = [ratio](int logical) { return int(std::lround(std::max(0, logical) * ratio)); };
    const Bitmap* board = Table();
    const QSize table =
        board && !board->Empty() ? QSize(board->Width(), board->Height()) : FramebufferSize();
    const Point origin = view_.Origin();

    // Pieces that hold more than 4 pixels a table pixel may be seen at every one of them.
    const DetailSet* detail = Detail();
    view_.SetMaxZoom(detail ? detail->Scale : TableView::kMaxZoom);
    // The scroll bars show where the scaled table is larger than what is left of the view.
    view_.SetTableSize(table.width(), table.height());
    view_.SetViewSize(device(width()), device(height()));
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool across = view_.ScaledWidth() > device(width());
    bool down = view_.ScaledHeight() > device(height());
    if (across && !down) down = view_.ScaledHeight() > device(height() - extent);
    if (down && !across) across = view_.ScaledWidth() > device(width() - extent);
    const int viewWidth = std::max(0, width() - (down ? extent : 0));
    const int viewHeight = std::max(0, height() - (across ? extent : 0));
    view_.SetViewSize(device(viewWidth), device(viewHeight));
    view_.SetOrigin(origin);

    syncing_ = true;
    horizontal_->setGeometry(0, viewHeight, viewWidth, extent);
    vertical_->setGeometry(viewWidth, 0, extent, viewHeight);
    horizontal_->setRange(0, view_.ScrollRangeX());
    vertical_->setRange(0, view_.ScrollRangeY());
    horizontal_->setPageStep(view_.ViewWidth());
    vertical_->setPageStep(view_.ViewHeight());
    horizontal_->setSingleStep(device(kKeyStep));
    vertical_->setSingleStep(device(kKeyStep));
    horizontal_->setValue(std::max(0, view_.Origin().x));
    vertical_->setValue(std::max(0, view_.Origin().y));
    horizontal_->setVisible(across);
    vertical_->setVisible(down);
    syncing_ = false;
    if (onViewChanged) onViewChanged();
}

void BoardWidget::ViewChanged() {
    SyncView();
    update();
}

QRect BoardWidget::ShownArea(const QRect& table) const {
    const double r = Ratio();
    const Rect dest = view_.Dest();
    const double sx = double(dest.Width()) / std::max(1, view_.TableWidth());
    const double sy = double(dest.Height()) / std::max(1, view_.TableHeight());
    const auto x = [&](int v) { return int(std::lround((dest.left + v * r * sx) / r)); };
    const auto y = [&](int v) { return int(std::lround((dest.top + v * r * sy) / r)); };
    return QRect(
        QPoint(x(table.left()), y(table.top())),
        QPoint(x(table.left() + table.width()), y(table.top() + table.height())) - QPoint(1, 1));
}

void BoardWidget::Panned(Point before) {
    const Point now = view_.Origin();
    if (now == before) return;
    SyncView();
    const int dx = now.x - before.x;
    const int dy = now.y - before.y;
    const double ratio = Ratio();
    // What is on the screen moves with the view, and only the strip it uncovers is painted;
    // a pan of a fraction of a logical pixel, or past the view, paints it all.
    const bool whole = std::lround(dx / ratio) * ratio != dx ||
                       std::lround(dy / ratio) * ratio != dy || std::abs(dx) >= view_.ViewWidth() ||
                       std::abs(dy) >= view_.ViewHeight();
    if (whole || !live_) {
        update();
        return;
    }
    const QRect area(0, 0, int(std::lround(view_.ViewWidth() / ratio)),
                     int(std::lround(view_.ViewHeight() / ratio)));
    scroll(-int(std::lround(dx / ratio)), -int(std::lround(dy / ratio)), area);
}

void BoardWidget::RefreshCache(const Bitmap& table) {
    const int w = view_.ViewWidth();
    const int h = view_.ViewHeight();
    if (cache_->Width() != w || cache_->Height() != h) {
        cache_->SetSize(w, h);
        cacheImage_ = QImage(reinterpret_cast<const uchar*>(cache_->Bits()), w, h, qsizetype(w) * 4,
                             QImage::Format_RGB32);
        cacheStale_ = true;
    }
    if (cacheImage_.devicePixelRatio() != Ratio()) cacheImage_.setDevicePixelRatio(Ratio());
    // Area averages below 1, so that the smaller table keeps its detail without aliasing; above
    // it the pieces' own detail where they have more, else repeated pixels, so that pixels and
    // cut lines stay sharp.
    const Rect dest = view_.Dest();
    // The four sizes' pieces have their detail cut the first time the view needs it.
    if (view_.Zoom() > 1.0 && !Detail() && live_) {
        Guarded([this] { game_.CutDetail(); });
        if (Detail()) SyncView();
    }
    const DetailSet* detail = Detail();
    const auto stretch = [&](Bitmap& cache, const Rect& to, const Bitmap& from, const Rect& part) {
        if (view_.Zoom() < 1.0) return SmoothStretchPart(cache, to, from, part);
        if (!detail) return PixelStretchPart(cache, to, from, part);
        const morcel::Table& t = game_.Table();
        return composer_.Compose(cache, to, view_.ToView(part), from, *t.Album, *t.Pool, *detail);
    };
    if (cacheZoom_ != view_.Zoom() || cacheTable_ != QSize(table.Width(), table.Height()) ||
        cacheDetail_ != detail)
        cacheStale_ = true;
    // After a pan at the same zoom, the cache's pixels move with the view: only the strips it
    // uncovers are scaled anew.
    const int dx = view_.Origin().x - cacheOrigin_.x;
    const int dy = view_.Origin().y - cacheOrigin_.y;
    if (!cacheStale_ && (dx != 0 || dy != 0)) {
        if (std::abs(dx) >= w || std::abs(dy) >= h) {
            cacheStale_ = true;
        } else {
            ShiftPixels(*cache_, dx, dy);
            if (dx != 0) {
                const Rect strip = dx > 0 ? Rect{w - dx, 0, w, h} : Rect{0, 0, -dx, h};
                stretch(*cache_, dest, table, view_.TableUnder(strip));
            }
            if (dy != 0) {
                const Rect strip = dy > 0 ? Rect{0, h - dy, w, h} : Rect{0, 0, w, -dy};
                stretch(*cache_, dest, table, view_.TableUnder(strip));
            }
        }
    }
    if (cacheStale_) {
        stretch(*cache_, dest, table, view_.VisibleTable());
        cacheStale_ = false;
    } else {
        for (const QRect& r : pending_) stretch(*cache_, dest, table, FromQRect(r));
    }
    pending_ = QRegion();
    cacheZoom_ = view_.Zoom();
    cacheDetail_ = detail;
    cacheTable_ = QSize(table.Width(), table.Height());
    cacheOrigin_ = view_.Origin();
}

void BoardWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const bool haveFrame = WrapFramebuffer();
    const double ratio = Ratio();
    // Where the table shows, in device pixels of the view; the rest is button face.
    QRect content;
    const QImage* image = nullptr;
    QPoint shift;
    if (haveFrame) {
        content =
            ToQRect(IntersectRect(view_.Dest(), {0, 0, view_.ViewWidth(), view_.ViewHeight()}));
        if (view_.OneToOne()) {
            // The framebuffer itself, one pixel per device pixel.
            image = &frame_;
            shift = QPoint(view_.Origin().x, view_.Origin().y);
            pending_ = QRegion();
        } else {
            RefreshCache(*Table());
            image = &cacheImage_;
        }
    }
    const QColor face = palette().color(QPalette::Button);
    for (const QRect& r : event->region()) {
        // The device pixels under the logical rectangle.
        const QRect d = ratio == 1.0
                            ? r
                            : QRect(QPoint(int(std::lround(r.left() * ratio)),
                                           int(std::lround(r.top() * ratio))),
                                    QPoint(int(std::lround((r.right() + 1) * ratio)) - 1,
                                           int(std::lround((r.bottom() + 1) * ratio)) - 1));
        const QRect shown = d & content;
        if (!shown.isEmpty()) {
            if (ratio == 1.0)
                p.drawImage(shown.topLeft(), *image, shown.translated(shift));
            else
                p.drawImage(Logical(shown, ratio), *image, QRectF(shown.translated(shift)));
        }
        if (shown == d) continue;
        // Beside a table smaller than the view, under the scroll bars, or before the
        // framebuffer follows a resize.
        for (const QRect& rest : QRegion(d).subtracted(QRegion(shown))) {
            if (ratio == 1.0)
                p.fillRect(rest, face);
            else
                p.fillRect(Logical(rest, ratio), face);
        }
    }
    // The piece cursor's outline, dark and light dashes that show on any picture.
    const QRect cursor = PieceCursorRect();
    if (!cursor.isEmpty() && event->region().intersects(cursor)) {
        const QRectF line = QRectF(cursor).adjusted(1, 1, -1, -1);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 2));
        p.drawRect(line);
        QPen dashes(QColor(255, 215, 0), 2, Qt::CustomDashLine);
        dashes.setDashPattern({3, 3});
        p.setPen(dashes);
        p.drawRect(line);
    }
}

void BoardWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FollowSize();
    SyncView();
}

void BoardWidget::FollowSize() {
    if (!live_) return;
    Guarded([this] { game_.BoardResized(); });
    SyncView();
    cacheStale_ = true;
    update();
}

void BoardWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RequestRepaint();
}

void BoardWidget::ZoomIn() {
    view_.ZoomIn(Anchor());
    ViewChanged();
}

void BoardWidget::ZoomOut() {
    view_.ZoomOut(Anchor());
    ViewChanged();
}

void BoardWidget::ZoomToFit() {
    view_.Fit();
    ViewChanged();
}

void BoardWidget::ZoomToActualSize() {
    const Point pointer = DevicePoint(mapFromGlobal(QCursor::pos()));
    const Rect shown = IntersectRect(view_.Dest(), {0, 0, view_.ViewWidth(), view_.ViewHeight()});
    if (shown.Contains(pointer.x, pointer.y)) {
        view_.ZoomAt(1.0, pointer);
    } else {
        view_.ZoomOnto(1.0, LoosePiecesCentre());
    }
    ViewChanged();
}

void BoardWidget::ZoomToPercent(int percent) {
    view_.ZoomAt(percent / 100.0, {view_.ViewWidth() / 2, view_.ViewHeight() / 2});
    ViewChanged();
}

Point BoardWidget::LoosePiecesCentre() const {
    const morcel::Table& t = game_.Table();
    double x = 0, y = 0;
    int count = 0;
    if (live_ && t.Pool) {
        for (const TSprite* s = t.Pool->First; s; s = s->Next) {
            if (!s->Strip || IsPlaced(t.Pool, s->Index)) continue;
            x += s->Left + s->Strip->FrameWidth / 2.0;
            y += s->Top + s->Strip->FrameHeight / 2.0;
            ++count;
        }
    }
    if (count == 0) return {view_.TableWidth() / 2, view_.TableHeight() / 2};
    // Pieces dealt all round the frame have their mean on it: the loose piece nearest the mean
    // is where they lie.
    const double mx = x / count;
    const double my = y / count;
    Point best{};
    double nearest = -1;
    for (const TSprite* s = t.Pool->First; s; s = s->Next) {
        if (!s->Strip || IsPlaced(t.Pool, s->Index)) continue;
        const double cx = s->Left + s->Strip->FrameWidth / 2.0;
        const double cy = s->Top + s->Strip->FrameHeight / 2.0;
        const double d = (cx - mx) * (cx - mx) + (cy - my) * (cy - my);
        if (nearest < 0 || d < nearest) {
            nearest = d;
            best = {int(std::lround(cx)), int(std::lround(cy))};
        }
    }
    return best;
}

void BoardWidget::PanWithLeftButton() {
    pan_ = Pan::Left;
    panFrom_ = lastPress_;
    setCursor(Qt::ClosedHandCursor);
}

void BoardWidget::DragView(QPointF to) {
    const double ratio = Ratio();
    const int dx = int(std::lround(to.x() * ratio)) - int(std::lround(panFrom_.x() * ratio));
    const int dy = int(std::lround(to.y() * ratio)) - int(std::lround(panFrom_.y() * ratio));
    panFrom_ = to;
    const Point before = view_.Origin();
    // The table follows the pointer.
    view_.PanBy(-dx, -dy);
    Panned(before);
}

void BoardWidget::Press(QMouseEvent* event) {
    if (!live_) return;
    if (event->button() == Qt::MiddleButton) {
        pan_ = Pan::Middle;
        panFrom_ = event->position();
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    MouseButton button;
    if (!ToButton(event->button(), button)) return;
    lastPress_ = event->position();
    const QPoint at = FramebufferPoint(event);
    Guarded([&] { game_.PaintBox1MouseDown(button, ToShift(event->modifiers()), at.x(), at.y()); });
}

void BoardWidget::mousePressEvent(QMouseEvent* event) {
    Press(event);
}

// A second click in quick succession is still a press for the game (a piece turned twice).
void BoardWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    Press(event);
}

void BoardWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!live_) return;
    // Without a button held the pointer moves a piece only in the click mode.
    if (event->buttons() == Qt::NoButton && pan_ == Pan::None && !game_.Options().Form4.ClickToMove)
        return;
    if (pan_ != Pan::None) {
        DragView(event->position());
        return;
    }
    const QPoint at = FramebufferPoint(event);
    Guarded([&] { game_.PaintBox1MouseMove(ToShift(event->modifiers()), at.x(), at.y()); });
}

void BoardWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!live_) return;
    if (event->button() == Qt::MiddleButton) {
        if (pan_ == Pan::Middle) {
            pan_ = Pan::None;
            unsetCursor();
        }
        return;
    }
    if (pan_ == Pan::Left && event->button() == Qt::LeftButton) {
        pan_ = Pan::None;
        unsetCursor();
    }
    // The game had the press: it has the release too; over a tray, the dragged pieces go in.
    MouseButton button;
    if (!ToButton(event->button(), button)) return;
    if (const int tray =
            trayAt && game_.CurrentDrag() ? trayAt(event->globalPosition().toPoint()) : 0;
        tray > 0) {
        Guarded([&] { game_.DropOnTray(tray); });
        return;
    }
    const QPoint at = FramebufferPoint(event);
    Guarded([&] { game_.PaintBox1MouseUp(button, ToShift(event->modifiers()), at.x(), at.y()); });
}

void BoardWidget::wheelEvent(QWheelEvent* event) {
    if (!live_) {
        event->ignore();
        return;
    }
    const QPoint angle = event->angleDelta();
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        // Zoom about the pointer, a step a notch; smooth wheels add up to notches.
        // More than the whole ladder at once is the whole ladder.
        const int turn = angle.y() != 0 ? angle.y() : angle.x();
        wheelZoom_ =
            std::clamp(wheelZoom_ + std::clamp(turn, -kMostTurn, kMostTurn), -kMostTurn, kMostTurn);
        const Point anchor = DevicePoint(event->position());
        const double before = view_.Zoom();
        for (; wheelZoom_ >= kNotch; wheelZoom_ -= kNotch) view_.ZoomIn(anchor);
        for (; wheelZoom_ <= -kNotch; wheelZoom_ += kNotch) view_.ZoomOut(anchor);
        if (view_.Zoom() != before) ViewChanged();
        event->accept();
        return;
    }
    QPointF logical = event->pixelDelta().isNull() ? QPointF(angle) * kWheelStep / kNotch
                                                   : QPointF(event->pixelDelta());
    // Shift turns the wheel's vertical motion across.
    if (event->modifiers().testFlag(Qt::ShiftModifier) && logical.x() == 0)
        logical = QPointF(logical.y(), 0);
    const Point before = view_.Origin();
    // However far a wheel says it turned, a pan goes no farther than a table's side.
    const auto device = [this](double d) {
        return -int(std::clamp<double>(std::round(d * Ratio()), -kMostPan, kMostPan));
    };
    view_.PanBy(device(logical.x()), device(logical.y()));
    Panned(before);
    event->accept();
}

bool BoardWidget::focusNextPrevChild(bool next) {
    if (live_ && game_.Table().Pool != nullptr) return false;
    return QWidget::focusNextPrevChild(next);
}

bool BoardWidget::CursorKey(QKeyEvent* event) {
    if (!live_) return false;
    BoardKey key;
    switch (event->key()) {
        case Qt::Key_Tab:
            key = BoardKey::Tab;
            break;
        case Qt::Key_Backtab:
            key = BoardKey::Backtab;
            break;
        case Qt::Key_Home:
            key = BoardKey::Home;
            break;
        case Qt::Key_Left:
            key = BoardKey::Left;
            break;
        case Qt::Key_Right:
            key = BoardKey::Right;
            break;
        case Qt::Key_Up:
            key = BoardKey::Up;
            break;
        case Qt::Key_Down:
            key = BoardKey::Down;
            break;
        case Qt::Key_Space:
            key = BoardKey::Space;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            key = BoardKey::Enter;
            break;
        case Qt::Key_R:
            // Alt and Ctrl with R are the menus'.
            if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
            key = BoardKey::Turn;
            break;
        default:
            return false;
    }
    const Qt::KeyboardModifiers m = event->modifiers();
    const KeyModifiers modifiers{m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
                                 m.testFlag(Qt::AltModifier)};
    bool taken = false;
    Guarded([&] { taken = game_.BoardKeyPressed(key, modifiers); });
    return taken;
}

void BoardWidget::ShowPieceCursor(int piece, const Rect& area, const QString& description) {
    const QRect before = PieceCursorRect();
    // A screen reader hears of another piece as a focus, of the same one as a new name.
    const bool moved = piece != cursorPiece_;
    const bool renamed = description != cursorDescription_;
    cursorPiece_ = piece;
    cursorArea_ = area;
    cursorDescription_ = description;
    if (!area.IsEmpty()) KeepInSight(area);
    update(before);
    update(PieceCursorRect());
    if (moved || renamed) NotifyPieceFocus(this, moved);
}

QRect BoardWidget::PieceCursorRect() const {
    if (cursorArea_.IsEmpty() || Table() == nullptr) return {};
    const double ratio = Ratio();
    const QRectF logical = Logical(ToQRect(view_.ToView(cursorArea_)), ratio);
    // The outline lies just outside the piece.
    return logical.toAlignedRect().adjusted(-kCursorMargin, -kCursorMargin, kCursorMargin,
                                            kCursorMargin);
}

void BoardWidget::Announce(const QString& text) {
    announcement_ = text;
    NotifyAnnouncement(this);
}

void BoardWidget::KeepInSight(const Rect& area) {
    const Rect v = view_.ToView(area);
    const int margin = int(std::lround(2 * kCursorMargin * Ratio()));
    int dx = 0, dy = 0;
    if (v.right + margin > view_.ViewWidth()) dx = v.right + margin - view_.ViewWidth();
    if (v.left - margin - dx < 0) dx = v.left - margin;
    if (v.bottom + margin > view_.ViewHeight()) dy = v.bottom + margin - view_.ViewHeight();
    if (v.top - margin - dy < 0) dy = v.top - margin;
    if (dx == 0 && dy == 0) return;
    const Point before = view_.Origin();
    view_.PanBy(dx, dy);
    if (!(view_.Origin() == before)) ViewChanged();
}

void BoardWidget::keyPressEvent(QKeyEvent* event) {
    if (CursorKey(event)) {
        event->accept();
        return;
    }
    const int step = int(std::lround(kKeyStep * Ratio()));
    int dx = 0, dy = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            dx = -step;
            break;
        case Qt::Key_Right:
            dx = step;
            break;
        case Qt::Key_Up:
            dy = -step;
            break;
        case Qt::Key_Down:
            dy = step;
            break;
        case Qt::Key_PageUp:
            dy = -view_.ViewHeight() * 9 / 10;
            break;
        case Qt::Key_PageDown:
            dy = view_.ViewHeight() * 9 / 10;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    const Point before = view_.Origin();
    view_.PanBy(dx, dy);
    Panned(before);
    event->accept();
}

std::optional<Point> BoardWidget::PointerOnTable() const {
    const QPointF logical = mapFromGlobal(QCursor::pos());
    if (!live_ || !rect().contains(logical.toPoint())) return std::nullopt;
    const QPoint device = (logical * Ratio()).toPoint();
    return view_.ToTable({device.x(), device.y()});
}

void BoardWidget::contextMenuEvent(QContextMenuEvent* event) {
    // The right button turns and drags pieces: only the keyboard asks for the menu.
    if (event->reason() != QContextMenuEvent::Keyboard || !onContextMenu) {
        event->ignore();
        return;
    }
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    onContextMenu(rect().contains(pointer) ? QCursor::pos() : mapToGlobal(rect().center()));
    event->accept();
}

void BoardWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (live_ && event->mimeData()->hasFormat(kTrayPieceMime)) event->acceptProposedAction();
}

void BoardWidget::dragMoveEvent(QDragMoveEvent* event) {
    if (live_ && event->mimeData()->hasFormat(kTrayPieceMime)) event->acceptProposedAction();
}

void BoardWidget::dropEvent(QDropEvent* event) {
    const int piece = event->mimeData()->data(kTrayPieceMime).toInt();
    if (!live_ || piece <= 0) return;
    const QPoint device = (event->position() * Ratio()).toPoint();
    const Point at = view_.ToTable({device.x(), device.y()});
    Guarded([&] { game_.Trays().TakeFromTray(piece, at.x, at.y); });
    event->acceptProposedAction();
}

}  // namespace morcel
