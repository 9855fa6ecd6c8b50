// The game options dialog (Form2, "Options du jeu"): piece size, cut shade and rotation, edited
// live in the game so that the board shows the cut grid while the dialog is open.
#pragma once

#include <QDialog>

class QCheckBox;

namespace morcel {

class Game;
class RadioGroup;

class GameOptionsDialog : public QDialog {
  public:
    GameOptionsDialog(Game& game, QWidget* parent);

    // Shows the game's values in the controls.
    void Sync();

    RadioGroup* RadioGroup1() const { return size_; }
    RadioGroup* RadioGroup2() const { return shade_; }
    QCheckBox* CheckBox1() const { return rotation_; }

    static constexpr int kClientWidth = 181;
    static constexpr int kClientHeight = 143;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Game& game_;
    RadioGroup* size_;
    RadioGroup* shade_;
    QCheckBox* rotation_;
};

}  // namespace morcel
