// The options dialog (Form4, "Puzzle - Options"): its controls edit the game's play options live;
// the game keeps or undoes them when the dialog ends.
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace morcel {

class Game;
class RadioGroup;

class OptionsDialog : public QDialog {
  public:
    OptionsDialog(Game& game, QWidget* parent);

    // Shows the game's values in the controls.
    void Sync();

    RadioGroup* RadioGroup1() const { return display_; }
    RadioGroup* RadioGroup2() const { return grid_; }
    RadioGroup* RadioGroup3() const { return speed_; }
    RadioGroup* RadioGroup4() const { return rotation_; }
    QCheckBox* CheckBox1() const { return autoPlace_; }
    QCheckBox* CheckBox2() const { return autoSolution_; }
    QCheckBox* CheckBox3() const { return chronometer_; }
    QCheckBox* CheckBox4() const { return edgesFirst_; }
    QCheckBox* CheckBox5() const { return autoPause_; }
    QCheckBox* ClickToMoveBox() const { return clickToMove_; }
    QGroupBox* GroupBox1() const { return group_; }

    // The row of the table's colour, under the chronometer's.
    static constexpr int kAidsHeight = 28;
    // The row of "Déplacer par clics", under "Pause automatique".
    static constexpr int kClickRowHeight = 24;
    // The window's outer size, frame included.
    static constexpr int kOuterWidth = 335;
    static constexpr int kOuterHeight = 386 + kAidsHeight + kClickRowHeight;
    // The client area under the usual frame and title bar, until the real frame is known.
    static constexpr int kClientWidth = 327;
    static constexpr int kClientHeight = 339 + kAidsHeight + kClickRowHeight;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FitFrame(int attempt);

    Game& game_;
    RadioGroup* display_;
    RadioGroup* grid_;
    RadioGroup* speed_;
    RadioGroup* rotation_;
    QGroupBox* group_;
    QCheckBox* autoPlace_;
    QCheckBox* autoSolution_;
    QCheckBox* chronometer_;
    QCheckBox* edgesFirst_;
    QCheckBox* sounds_;
    QCheckBox* tableColour_;
    QPushButton* chooseColour_;
    QCheckBox* autoPause_;
    QCheckBox* clickToMove_;
    bool framed_ = false;
};

}  // namespace morcel
