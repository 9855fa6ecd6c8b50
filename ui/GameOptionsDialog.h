// The game options dialog (Form2, "Options du jeu"): piece size, cut shade and rotation, edited
// live in the game so that the board shows the cut grid while the dialog is open.
#pragma once

#include <QDialog>

class QCheckBox;
class QSpinBox;
class QComboBox;

namespace morcel {

class Game;
class RadioGroup;

class GameOptionsDialog : public QDialog {
  public:
    GameOptionsDialog(Game& game, QWidget* parent);

    // Shows the game's values in the controls.
    void Sync();
    // Each "Jeu" item's name with the pieces it gives the chosen picture.
    void ShowCounts();

    RadioGroup* RadioGroup1() const { return size_; }
    RadioGroup* RadioGroup2() const { return shade_; }
    QCheckBox* CheckBox1() const { return rotation_; }
    // The "Découpe" list.
    QComboBox* CutBox() const { return cut_; }
    // The pieces asked for with the fifth item.
    QSpinBox* CountBox() const { return count_; }

    static constexpr int kClientWidth = 301;
    static constexpr int kClientHeight = 191;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Game& game_;
    RadioGroup* size_;
    RadioGroup* shade_;
    QCheckBox* rotation_;
    QSpinBox* count_;
    QComboBox* cut_;
};

}  // namespace morcel
