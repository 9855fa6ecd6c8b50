// The board widget: copies dirty parts of the framebuffer to the screen, never recomposing.
#include "ui/BoardWidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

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

bool BoardWidget::WrapFramebuffer() {
    const Bitmap* board = live_ ? game_.Board.get() : nullptr;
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
    return true;
}

void BoardWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const bool haveFrame = WrapFramebuffer();
    const QRect frameRect = haveFrame ? frame_.rect() : QRect();
    const QColor face = palette().color(QPalette::Button);
    for (const QRect& r : event->region()) {
        const QRect inside = r & frameRect;
        if (!inside.isEmpty()) p.drawImage(inside.topLeft(), frame_, inside);
        if (inside == r) continue;
        // Parts of the widget beyond the framebuffer (before it follows a resize).
        for (const QRect& rest : QRegion(r).subtracted(QRegion(inside))) p.fillRect(rest, face);
    }
}

void BoardWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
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
    const QPoint at = event->position().toPoint();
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
    const QPoint at = event->position().toPoint();
    Guarded([&] { game_.PaintBox1MouseMove(ToShift(event->modifiers()), at.x(), at.y()); });
}

void BoardWidget::mouseReleaseEvent(QMouseEvent* event) {
    MouseButton button;
    if (!live_ || !ToButton(event->button(), button)) return;
    const QPoint at = event->position().toPoint();
    Guarded([&] { game_.PaintBox1MouseUp(button, ToShift(event->modifiers()), at.x(), at.y()); });
}

}  // namespace morcel
