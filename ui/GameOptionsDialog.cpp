// The game options dialog.
#include "ui/GameOptionsDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "game/Game.h"
#include "ui/DialogButtons.h"
#include "ui/ErrorReport.h"
#include "ui/RadioGroup.h"
#include "ui/Texts.h"

namespace morcel {

GameOptionsDialog::GameOptionsDialog(Game& game, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      game_(game) {
    setWindowTitle(QTr("Options du jeu"));
    setFixedSize(kClientWidth, kClientHeight);

    size_ = new RadioGroup(QTr("Jeu"),
                           {QTr("Difficile"), QTr("Moyen"), QTr("Normal"), QTr("Facile")}, 1, this);
    size_->setGeometry(4, 6, 73, 95);
    // The player chose another item: the control holds it, then its click handler runs.
    size_->onSelect = [this](int i) {
        Guarded([&] {
            game_.Form2.PieceSize = i;
            game_.RadioGroup1Click();
        });
    };

    rotation_ = new QCheckBox(QTr("Rotation"), this);
    rotation_->setGeometry(88, 9, 69, 20);
    connect(rotation_, &QCheckBox::toggled, this,
            [this](bool on) { game_.Form2.RotatePieces = on; });
    auto* label = new QLabel(QTr("des pièces"), this);
    label->move(104, 26);
    label->adjustSize();

    shade_ = new RadioGroup(QTr("Découpes"), {QTr("Gris foncé"), QTr("Gris clair")}, 1, this);
    shade_->setGeometry(84, 44, 93, 55);
    shade_->onSelect = [this](int i) {
        Guarded([&] {
            game_.Form2.CutShade = i;
            game_.RadioGroup2Click();
        });
    };

    QPushButton* ok = MakeOkButton(this, 97, 108, 80, 27);
    QPushButton* cancel = MakeCancelButton(this, 5, 109, 80, 27);

    // Tab goes in reading order: the piece size, the rotation and the shade above, then the
    // two buttons from the left.
    QList<QWidget*> order;
    for (int i = 0; size_->Item(i); ++i) order << size_->Item(i);
    order << rotation_;
    for (int i = 0; shade_->Item(i); ++i) order << shade_->Item(i);
    order << cancel << ok;
    for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

void GameOptionsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The piece size has the keyboard, so that the arrows change it, and its focus frame shows.
    QRadioButton* chosen = size_->Item(std::max(0, size_->ItemIndex()));
    if (!chosen) return;
    setAttribute(Qt::WA_KeyboardFocusChange);
    chosen->setFocus(Qt::TabFocusReason);
}

void GameOptionsDialog::Sync() {
    size_->SetItemIndex(game_.Form2.PieceSize);
    shade_->SetItemIndex(game_.Form2.CutShade);
    const QSignalBlocker block(rotation_);
    rotation_->setChecked(game_.Form2.RotatePieces);
}

}  // namespace morcel
