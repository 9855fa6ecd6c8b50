// The game options dialog.
#include "ui/GameOptionsDialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <iterator>

#include "game/Game.h"
#include "platform/Translate.h"
#include "ui/DialogButtons.h"
#include "ui/ErrorReport.h"
#include "ui/RadioGroup.h"
#include "ui/Texts.h"

namespace morcel {

namespace {

const char* const kSizeNames[] = {TrNoop("Difficile"), TrNoop("Moyen"), TrNoop("Normal"),
                                  TrNoop("Facile"), TrNoop("Au choix")};
// The cuts, in the order of their numbers in the game.
const char* const kCutNames[] = {TrNoop("Classique"),  TrNoop("Régulière"),
                                 TrNoop("Variée"),     TrNoop("Grandes attaches"),
                                 TrNoop("Hexagonale"), TrNoop("Irrégulière")};

}  // namespace

GameOptionsDialog::GameOptionsDialog(Game& game, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      game_(game) {
    setWindowTitle(QTr("Options du jeu"));
    setFixedSize(kClientWidth, kClientHeight);

    QStringList names;
    for (const char* name : kSizeNames) names << QTr(name);
    size_ = new RadioGroup(QTr("Jeu"), names, 1, this);
    size_->setGeometry(4, 6, 185, 125);
    // The player chose another item: the control holds it, then its click handler runs.
    size_->onSelect = [this](int i) {
        Guarded([&] {
            game_.Options().Form2.PieceSize = i;
            game_.RadioGroup1Click();
        });
    };

    // The fifth item's count: 12 to 10,000 pieces, taken as the player types or steps it.
    count_ = new QSpinBox(this);
    count_->setRange(kMinChosenCount, kMaxChosenCount);
    count_->setSingleStep(10);
    count_->setKeyboardTracking(true);
    count_->setSuffix(QTr(" demandées"));
    count_->setGeometry(26, 134, 130, 22);
    count_->setAccessibleName(QTr("Nombre de pièces"));
    connect(count_, &QSpinBox::valueChanged, this, [this](int value) {
        Guarded([&] {
            game_.Options().Form2.ChosenCount = value;
            if (game_.Options().Form2.PieceSize == kChosenCountItem) game_.RadioGroup1Click();
            ShowCounts();
        });
    });

    rotation_ = new QCheckBox(QTr("Rotation"), this);
    rotation_->setGeometry(200, 9, 69, 20);
    connect(rotation_, &QCheckBox::toggled, this,
            [this](bool on) { game_.Options().Form2.RotatePieces = on; });
    auto* label = new QLabel(QTr("des pièces"), this);
    label->move(216, 26);
    label->adjustSize();
    // The box's text goes on in the label under it: a screen reader hears both as one name.
    rotation_->setAccessibleName(rotation_->text() + QLatin1Char(' ') + label->text());

    shade_ = new RadioGroup(QTr("Découpes"), {QTr("Gris foncé"), QTr("Gris clair")}, 1, this);
    shade_->setGeometry(196, 44, 101, 55);
    shade_->onSelect = [this](int i) {
        Guarded([&] {
            game_.Options().Form2.CutShade = i;
            game_.RadioGroup2Click();
        });
    };

    // The cut, under the shade: the list opens as wide as its longest name.
    auto* cutLabel = new QLabel(QTr("Découpe"), this);
    cutLabel->move(198, 104);
    cutLabel->adjustSize();
    cut_ = new QComboBox(this);
    for (const char* name : kCutNames) cut_->addItem(QTr(name));
    cut_->setGeometry(196, 122, 101, 24);
    cutLabel->setBuddy(cut_);
    cut_->view()->setMinimumWidth(cut_->view()->sizeHintForColumn(0) + 16);
    connect(cut_, &QComboBox::activated, this,
            [this](int i) { Guarded([&] { game_.ChooseCut(i); }); });

    QPushButton* ok = MakeOkButton(this, 217, 160, 80, 27);
    QPushButton* cancel = MakeCancelButton(this, 5, 161, 80, 27);

    // Tab goes in reading order: the piece size and its count, the rotation, the shade and
    // the cut beside them, then the two buttons from the left.
    QList<QWidget*> order;
    for (int i = 0; size_->Item(i); ++i) order << size_->Item(i);
    order << count_ << rotation_;
    for (int i = 0; shade_->Item(i); ++i) order << shade_->Item(i);
    order << cut_ << cancel << ok;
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

void GameOptionsDialog::ShowCounts() {
    for (int i = 0; i < int(std::size(kSizeNames)); ++i) {
        const int count = game_.PieceCountFor(i);
        QString text = QTr(kSizeNames[i]);
        if (count > 0) {
            // Numbers as the game's language writes them ("1 000", "1,000").
            const std::string& language = TranslationLanguage();
            const QLocale numbers = language.empty() ? QLocale(QLocale::French)
                                                     : QLocale(QString::fromStdString(language));
            text = QTrN("%1 (%2 pièce)", "%1 (%2 pièces)", (unsigned long)count)
                       .arg(text, numbers.toString(count));
        }
        size_->Item(i)->setText(text);
    }
}

void GameOptionsDialog::Sync() {
    {
        const QSignalBlocker block(count_);
        count_->setValue(game_.Options().Form2.ChosenCount);
    }
    ShowCounts();
    size_->SetItemIndex(game_.Options().Form2.PieceSize);
    shade_->SetItemIndex(game_.Options().Form2.CutShade);
    {
        const QSignalBlocker block(cut_);
        cut_->setCurrentIndex(std::clamp(game_.Options().Form2.Cut, 0, cut_->count() - 1));
    }
    const QSignalBlocker block(rotation_);
    rotation_->setChecked(game_.Options().Form2.RotatePieces);
}

}  // namespace morcel
