// Drawing of the program's icon.
#include "ui/PuzzleIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace morcel {

QImage DrawPuzzleIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);

    // A square body with a knob on top and on the right, and a socket on the left.
    QPainterPath body;
    body.addRect(QRectF(5, 9, 19, 19));
    QPainterPath knobs;
    knobs.addEllipse(QPointF(14.5, 6.0), 4.5, 4.5);
    knobs.addEllipse(QPointF(27.0, 18.5), 4.5, 4.5);
    QPainterPath socket;
    socket.addEllipse(QPointF(5.0, 18.5), 4.0, 4.0);
    const QPainterPath piece = body.united(knobs).subtracted(socket);

    QLinearGradient fill(QPointF(4, 2), QPointF(28, 30));
    fill.setColorAt(0.0, QColor(0xFF, 0xC8, 0x50));
    fill.setColorAt(1.0, QColor(0xD0, 0x60, 0x10));
    p.setBrush(fill);
    p.setPen(QPen(QColor(0x50, 0x28, 0x08), 1.4));
    p.drawPath(piece);

    // A light edge on the upper left gives the piece some thickness.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 140), 1.0));
    p.drawLine(QPointF(7, 11), QPointF(10, 11));
    p.drawLine(QPointF(19, 11), QPointF(22, 11));
    p.drawLine(QPointF(7, 11), QPointF(7, 14));
    return image;
}

}  // namespace morcel
