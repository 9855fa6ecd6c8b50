// The board (PaintBox1): shows the game's framebuffer and forwards the mouse to the game.
//
// The framebuffer holds device pixels: its size is the widget's logical size times the device
// pixel ratio, rounded, and each of its pixels is one pixel of the screen. The widget turns
// logical coordinates (mouse, paint regions) into framebuffer ones and back.
#pragma once

#include <QImage>
#include <QWidget>

namespace morcel {

class Game;

class BoardWidget : public QWidget {
  public:
    BoardWidget(Game& game, QWidget* parent);

    // Once the game has made its board, resizes reach it and the mouse drives it.
    void SetLive(bool live);
    bool Live() const { return live_; }
    // Runs the game's full board paint soon; several requests before it runs make one paint.
    void RequestRepaint();

    // Device pixels per logical pixel.
    double Ratio() const { return devicePixelRatioF(); }
    // The size the framebuffer must have.
    QSize FramebufferSize() const;
    // Schedules the repaint of a framebuffer rectangle.
    void UpdateFramebufferRect(const QRect& r);
    // The widget's size or pixel ratio changed: the game's board follows.
    void FollowSize();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Points frame_ at the framebuffer's pixels; false when there is nothing to show.
    bool WrapFramebuffer();
    void Press(QMouseEvent* event);
    // The mouse position in framebuffer pixels.
    QPoint FramebufferPoint(const QMouseEvent* event) const;

    Game& game_;
    bool live_ = false;
    bool repaintQueued_ = false;
    QImage frame_;
    const void* frameBits_ = nullptr;
};

}  // namespace morcel
