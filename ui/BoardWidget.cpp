// The board widget: copies dirty parts of the framebuffer to the screen, never recomposing.
#include "ui/BoardWidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "game/Game.h"
#include "ui/ErrorReport.h"

namespace morcel {

namespace {

bool ToButton(Qt::MouseButton b, MouseButton& out) {
    switch (b) {
        case Qt::LeftButton:
            out = MouseButton::Left;
            return true;
        case Qt::RightButton:
            out = MouseButton::Right;
            return true;
        case Qt::MiddleButton:
            out = MouseButton::Middle;
            return true;
        default:
            return false;
    }
}

ShiftState ToShift(Qt::KeyboardModifiers m) {
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
            m.testFlag(Qt::AltModifier)};
}

}  // namespace

BoardWidget::BoardWidget(Game& game, QWidget* parent) : QWidget(parent), game_(game) {
    // Every pixel comes from the framebuffer or the button face: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void BoardWidget::SetLive(bool live) {
    live_ = live;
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
    return {int(std::lround(width() * r)), int(std::lround(height() * r))};
}

void BoardWidget::UpdateFramebufferRect(const QRect& r) {
    const double ratio = Ratio();
    if (ratio == 1.0) {
        update(r);
        return;
    }
    // Every logical pixel that shows part of the rectangle.
    const int left = int(std::floor(r.left() / ratio));
    const int top = int(std::floor(r.top() / ratio));
    const int right = int(std::ceil((r.right() + 1) / ratio));
    const int bottom = int(std::ceil((r.bottom() + 1) / ratio));
    update(QRect(left, top, right - left, bottom - top));
}

QPoint BoardWidget::FramebufferPoint(const QMouseEvent* event) const {
    return (event->position() * Ratio()).toPoint();
}

bool BoardWidget::WrapFramebuffer() {
    const Bitmap* board = live_ ? game_.Board() : nullptr;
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
    }
    // Drawn at this ratio, each framebuffer pixel covers one device pixel.
    if (frame_.devicePixelRatio() != Ratio()) frame_.setDevicePixelRatio(Ratio());
    return true;
}

void BoardWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const bool haveFrame = WrapFramebuffer();
    const double ratio = Ratio();
    // The framebuffer's extent in logical pixels; a partly covered last pixel counts as shown.
    const QRect frameRect = haveFrame ? QRect(0, 0, int(std::floor(frame_.width() / ratio)),
                                              int(std::floor(frame_.height() / ratio)))
                                      : QRect();
    const QColor face = palette().color(QPalette::Button);
    for (const QRect& r : event->region()) {
        const QRect inside = r & frameRect;
        if (!inside.isEmpty()) {
            if (ratio == 1.0) {
                p.drawImage(inside.topLeft(), frame_, inside);
            } else {
                // The device pixels under the logical rectangle, copied one to one.
                const QRect source = QRect(int(std::lround(inside.left() * ratio)),
                                           int(std::lround(inside.top() * ratio)),
                                           int(std::lround((inside.right() + 1) * ratio)) -
                                               int(std::lround(inside.left() * ratio)),
                                           int(std::lround((inside.bottom() + 1) * ratio)) -
                                               int(std::lround(inside.top() * ratio))) &
                                     frame_.rect();
                const QRectF target(source.left() / ratio, source.top() / ratio,
                                    source.width() / ratio, source.height() / ratio);
                p.drawImage(target, frame_, QRectF(source));
            }
        }
        if (inside == r) continue;
        // Parts of the widget beyond the framebuffer (before it follows a resize).
        for (const QRect& rest : QRegion(r).subtracted(QRegion(inside))) p.fillRect(rest, face);
    }
}

void BoardWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FollowSize();
}

void BoardWidget::FollowSize() {
    if (!live_) return;
    Guarded([this] { game_.BoardResized(); });
    update();
}

void BoardWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RequestRepaint();
}

void BoardWidget::Press(QMouseEvent* event) {
    MouseButton button;
    if (!live_ || !ToButton(event->button(), button)) return;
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
    const QPoint at = FramebufferPoint(event);
    Guarded([&] { game_.PaintBox1MouseMove(ToShift(event->modifiers()), at.x(), at.y()); });
}

void BoardWidget::mouseReleaseEvent(QMouseEvent* event) {
    MouseButton button;
    if (!live_ || !ToButton(event->button(), button)) return;
    const QPoint at = FramebufferPoint(event);
    Guarded([&] { game_.PaintBox1MouseUp(button, ToShift(event->modifiers()), at.x(), at.y()); });
}

}  // namespace morcel
