// The picture preview panel.
#include "ui/PreviewPanel.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "game/Game.h"
#include "ui/ErrorReport.h"

namespace morcel {

// Paints the game's board picture inside the panel's frame and turns a left click there into a
// call to the game. The picture is fetched from the game at each paint. A rectangle given to
// SetShownPicture takes precedence over the game's choice between stretched and plain size, and a
// click counts only when its press and release both fall inside PaintArea.
PreviewPanel::PreviewPanel(Game& game, QWidget* parent) : BevelPanel(parent), game_(game) {
    SetSingleBorder(true);
    SetBevels(Bevel::Raised, Bevel::None, 1);
}

QRect PreviewPanel::PaintArea() const {
    const int inset = Inset();
    return rect().adjusted(inset, inset, -inset, -inset);
}

void PreviewPanel::paintEvent(QPaintEvent* event) {
    BevelPanel::paintEvent(event);
    const Bitmap* picture = game_.Pictures().BoardPicture.get();
    const QRect area = PaintArea();
    if (!picture || picture->Empty() || area.isEmpty()) return;
    // The image borrows the bitmap's pixels without copying them, so the bitmap must stay alive
    // until the drawing below is done.
    QImage image(reinterpret_cast<const uchar*>(picture->Bits()), picture->Width(),
                 picture->Height(), qsizetype(picture->Width()) * 4, QImage::Format_RGB32);
    // The picture has the board's resolution: one of its pixels per device pixel.
    image.setDevicePixelRatio(game_.PixelRatio());
    QPainter p(this);
    // The shown picture's rectangle may reach past the panel; the clip keeps it off the frame.
    p.setClipRect(area);
    if (!shownPicture_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(shownPicture_, image);
    } else if (game_.PreviewStretched()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(area, image);
    } else {
        p.drawImage(area.topLeft(), image);
    }
}

void PreviewPanel::mousePressEvent(QMouseEvent* event) {
    pressed_ =
        event->button() == Qt::LeftButton && PaintArea().contains(event->position().toPoint());
}

void PreviewPanel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       PaintArea().contains(event->position().toPoint());
    pressed_ = false;
    if (click) Guarded([this] { game_.Paintbox2Click(); });
}

}  // namespace morcel
