// The picture preview (Panel2 holding PaintBox2): the board's picture over the board, at normal or
// reduced size; a click switches the size.
#pragma once

#include "ui/BevelPanel.h"

namespace morcel {

class Game;

class PreviewPanel : public BevelPanel {
  public:
    PreviewPanel(Game& game, QWidget* parent);

    // PaintBox2: the panel less its frame and bevel.
    QRect PaintArea() const;
    // Where the whole picture lies in the panel's coordinates when the panel shows the picture's
    // place through a zoomed or moved view (it may reach past the panel); none at 1:1.
    void SetShownPicture(const QRect& picture) {
        shownPicture_ = picture;
        update();
    }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Game& game_;
    bool pressed_ = false;
    QRect shownPicture_;
};

}  // namespace morcel
