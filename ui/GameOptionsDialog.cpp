// The game options dialog.
#include "ui/GameOptionsDialog.h"

#include <QCheckBox>
#include <QLabel>

#include "game/Game.h"
#include "ui/DialogButtons.h"
#include "ui/ErrorReport.h"
#include "ui/RadioGroup.h"

namespace morcel {

GameOptionsDialog::GameOptionsDialog(Game& game, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      game_(game) {
    setWindowTitle(QStringLiteral("Options du jeu"));
    setFixedSize(kClientWidth, kClientHeight);

    size_ = new RadioGroup(QStringLiteral("Jeu"),
                           {QStringLiteral("Difficile"), QStringLiteral("Moyen"),
                            QStringLiteral("Normal"), QStringLiteral("Facile")},
                           1, this);
    size_->setGeometry(4, 6, 73, 95);
    // The player chose another item: the control holds it, then its click handler runs.
    size_->onSelect = [this](int i) {
        Guarded([&] {
            game_.Form2.PieceSize = i;
            game_.RadioGroup1Click();
        });
    };

    rotation_ = new QCheckBox(QStringLiteral("Rotation"), this);
    rotation_->setGeometry(88, 9, 69, 20);
    connect(rotation_, &QCheckBox::toggled, this,
            [this](bool on) { game_.Form2.RotatePieces = on; });
    auto* label = new QLabel(QStringLiteral("des pièces"), this);
    label->move(104, 26);
    label->adjustSize();

    shade_ = new RadioGroup(QStringLiteral("Découpes"),
                            {QStringLiteral("Gris foncé"), QStringLiteral("Gris clair")}, 1, this);
    shade_->setGeometry(84, 44, 93, 55);
    shade_->onSelect = [this](int i) {
        Guarded([&] {
            game_.Form2.CutShade = i;
            game_.RadioGroup2Click();
        });
    };

    MakeOkButton(this, 97, 108, 80, 27);
    MakeCancelButton(this, 5, 109, 80, 27);
}

void GameOptionsDialog::Sync() {
    size_->SetItemIndex(game_.Form2.PieceSize);
    shade_->SetItemIndex(game_.Form2.CutShade);
    const QSignalBlocker block(rotation_);
    rotation_->setChecked(game_.Form2.RotatePieces);
}

}  // namespace morcel
