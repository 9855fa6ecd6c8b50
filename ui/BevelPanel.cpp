// Bevelled panels and separator lines.
#include "ui/BevelPanel.h"

#include <QPainter>

namespace morcel {

namespace {

// One bevel ring per pixel of width, highlight on the top and left, shadow on the bottom and right
// (the other way round when lowered); returns the rectangle left inside.
QRect DrawBevel(QPainter& p, QRect r, Bevel bevel, int width, const QPalette& pal) {
    if (bevel == Bevel::None) return r;
    const QColor light = pal.color(QPalette::Light);
    const QColor dark = pal.color(QPalette::Dark);
    const QColor top = bevel == Bevel::Raised ? light : dark;
    const QColor bottom = bevel == Bevel::Raised ? dark : light;
    // Stops early once a side is down to one pixel, so the rectangle never turns inside out: a 5 x
    // 5 one asked for 4 rings gets 2 and ends as 1 x 1.
    for (int i = 0; i < width && r.width() > 1 && r.height() > 1; ++i) {
        // The top and left strips stop one pixel short, leaving the top right and bottom left
        // corners to the other colour.
        p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), top);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), top);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottom);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottom);
        r.adjust(1, 1, -1, -1);
    }
    return r;
}

}  // namespace

BevelPanel::BevelPanel(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rectangle itself.
    setAutoFillBackground(false);
}

void BevelPanel::SetBevels(Bevel outer, Bevel inner, int width) {
    outer_ = outer;
    inner_ = inner;
    width_ = width;
    update();
}

void BevelPanel::SetSingleBorder(bool on) {
    border_ = on;
    update();
}

void BevelPanel::SetText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

// Has to follow the same sums as paintEvent: a border and two bevels of width 2 give 1 + 2 + 2 =
// 5.
int BevelPanel::Inset() const {
    return (border_ ? 1 : 0) + (outer_ != Bevel::None ? width_ : 0) +
           (inner_ != Bevel::None ? width_ : 0);
}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    QRect r = rect();
    p.fillRect(r, pal.color(QPalette::Button));
    if (border_ && r.width() > 1 && r.height() > 1) {
        p.setPen(pal.color(QPalette::Shadow));
        // A one pixel pen draws the right and bottom edges just past the given size, hence the -1.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    // The order matters: each bevel takes its rings off the rectangle, and the text is centred in
    // what remains.
    r = DrawBevel(p, r, outer_, width_, pal);
    r = DrawBevel(p, r, inner_, width_, pal);
    if (!text_.isEmpty()) {
        p.setPen(pal.color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter, text_);
    }
}

BevelLine::BevelLine(QWidget* parent) : QWidget(parent) {}

// Dark above light reads as a groove; only the top two rows are painted, however tall the widget
// is.
void BevelLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), 1), palette().color(QPalette::Dark));
    p.fillRect(QRect(0, 1, width(), 1), palette().color(QPalette::Light));
}

}  // namespace morcel
