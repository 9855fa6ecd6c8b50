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

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Game& game_;
    bool pressed_ = false;
};

}  // namespace morcel
