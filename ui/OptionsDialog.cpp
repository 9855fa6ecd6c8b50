// The options dialog.
#include "ui/OptionsDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include "game/Game.h"
#include "ui/BevelPanel.h"
#include "ui/DialogButtons.h"
#include "ui/RadioGroup.h"
#include "ui/Texts.h"

namespace morcel {

namespace {

// The box writes straight into target, which the slot holds by reference, so the option must
// outlive parent, the connection's context object. The signal is toggled, not clicked: a
// setChecked from code that changes the state writes the option too, while building the box writes
// nothing.
QCheckBox* MakeCheckBox(const QString& text, QWidget* parent, int l, int t, int w, int h,
                        bool& target) {
    auto* box = new QCheckBox(text, parent);
    box->setGeometry(l, t, w, h);
    QObject::connect(box, &QCheckBox::toggled, parent, [&target](bool on) { target = on; });
    return box;
}

QLabel* MakeLabel(const QString& text, QWidget* parent, int l, int t) {
    auto* label = new QLabel(text, parent);
    label->move(l, t);
    label->adjustSize();
    return label;
}

// Simplifying drops the leading space some captions carry and folds double spaces, so "
// Autorisation d'utiliser" and "Clic  +  Ctrl (ou Maj)" become "Autorisation d'utiliser Clic +
// Ctrl (ou Maj)".
void NameWithLabel(QCheckBox* box, QLabel* label) {
    box->setAccessibleName((box->text() + QLatin1Char(' ') + label->text()).simplified());
}

}  // namespace

OptionsDialog::OptionsDialog(Game& game, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      game_(game) {
    setWindowTitle(QTr("Puzzle - Options"));
    // Its controls do not follow the window's size: a fixed size keeps the window manager from
    // offering to maximize it or adding a resize handle under the buttons.
    setFixedSize(kClientWidth, kClientHeight);
    // The handlers below capture this reference and go on writing through it after the constructor
    // returns. The options must therefore stay at the same address for the dialog's life;
    // assigning a new value to them in place is fine.
    PlayOptions& o = game_.Options().Form4;

    display_ = new RadioGroup(
        QTr("Affichage de l'image"),
        {QTr("Taille normale"), QTr("Taille réduite"), QTr("Ne pas afficher")}, 1, this);
    display_->setGeometry(12, 8, 157, 73);
    // The index of the choice is the stored value, so reordering the captions would change what an
    // existing value means. The same holds for the other radio groups.
    display_->onSelect = [&o](int i) { o.PictureDisplay = i; };

    grid_ = new RadioGroup(QTr("Grille magnétique"),
                           {QTr("Attraction forte"), QTr("Attraction faible")}, 1, this);
    grid_->setGeometry(184, 8, 133, 73);
    grid_->onSelect = [&o](int i) { o.MagneticGrid = i; };

    rotation_ = new RadioGroup(QTr("Rotation des pièces (clic bouton droit)") + QLatin1Char(' '),
                               {QTr("Sans rotation"), QTr("Avec rotation")}, 2, this);
    rotation_->setGeometry(12, 88, 305, 45);
    rotation_->onSelect = [&o](int i) { o.RotationItem = i; };

    group_ = new QGroupBox(QTr("Placement Automatique"), this);
    group_->setGeometry(12, 140, 305, 121);
    autoPlace_ = MakeCheckBox(QLatin1Char(' ') + QTr("Autorisation d'utiliser"), group_, 12, 20,
                              165, 17, o.AutoPlace);
    // Each box's text goes on in the label under it: a screen reader hears both as one name.
    NameWithLabel(autoPlace_, MakeLabel(QTr("Clic  +  Ctrl (ou Maj)"), group_, 34, 36));
    autoSolution_ = MakeCheckBox(QLatin1Char(' ') + QTr("Autorisation d'utiliser la"), group_, 12,
                                 56, 169, 17, o.AutoSolution);
    NameWithLabel(autoSolution_, MakeLabel(QTr("Solution automatique"), group_, 34, 72));
    edgesFirst_ =
        MakeCheckBox(QTr("Commencer par les bords"), group_, 12, 92, 173, 17, o.EdgesFirst);
    speed_ = new RadioGroup(QTr("Vitesse"),
                            {QTr("Lente"), QTr("Moyenne"), QTr("Grande"), QTr("Instantanée")}, 1,
                            group_);
    QFont small = font();
    small.setPixelSize(11);
    speed_->setFont(small);
    // Relative to the group box, its parent, not to the dialog.
    speed_->setGeometry(196, 16, 93, 93);
    speed_->onSelect = [&o](int i) { o.Speed = i; };

    chronometer_ =
        MakeCheckBox(QTr("Affichage du  Chronomètre"), this, 24, 264, 209, 17, o.Chronometer);
    // The aids at the table: sounds, and the table's colour (off: the button face).
    sounds_ = MakeCheckBox(QTr("Sons"), this, 240, 264, 77, 17, o.Sounds);
    tableColour_ =
        MakeCheckBox(QTr("Couleur de la table"), this, 24, 288, 160, 17, o.CustomTableColour);
    chooseColour_ = new QPushButton(QTr("Choisir..."), this);
    chooseColour_->setGeometry(196, 284, 97, 25);
    connect(chooseColour_, &QPushButton::clicked, this, [this] {
        PlayOptions& options = game_.Options().Form4;
        const TColor c = options.TableColour;
        // The colour keeps red in its lowest byte, then green, then blue: 0x00804020 opens the
        // chooser at red 32, green 64, blue 128.
        const QColor chosen = QColorDialog::getColor(
            QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)), this,
            QTr("Couleur de la table"));
        // Cancelling the chooser returns an invalid colour; both the colour and its check box then
        // stay as they were.
        if (!chosen.isValid()) return;
        options.TableColour = RGB(chosen.red(), chosen.green(), chosen.blue());
        // Choosing a colour also turns its use on, through the box's own toggled handler. If the
        // box is already ticked no signal comes, which is why the colour is stored separately
        // above.
        tableColour_->setChecked(true);
    });

    autoPause_ =
        MakeCheckBox(QTr("Pause automatique"), this, 24, 284 + kAidsHeight, 209, 17, o.AutoPause);
    // Play without a pointer: a row of its own under the pause.
    clickToMove_ = MakeCheckBox(QTr("Déplacer par clics"), this, 24, 308 + kAidsHeight, 209, 17,
                                o.ClickToMove);
    // The two added rows push the bottom down by 28 + 24 = 52: the line lands at 360 and the
    // buttons at 372.
    constexpr int below = kAidsHeight + kClickRowHeight;
    auto* line = new BevelLine(this);
    line->setGeometry(-4, 308 + below, 329, 5);
    MakeCancelButton(this, 56, 320 + below, 95, 29);
    MakeOkButton(this, 188, 320 + below, 97, 29);
}

// Works from a copy, because setting a control can fire its handler and write to the live options
// while the later values are still to be read.
void OptionsDialog::Sync() {
    const PlayOptions o = game_.Options().Form4;  // the controls write back as they change
    display_->SetItemIndex(o.PictureDisplay);
    grid_->SetItemIndex(o.MagneticGrid);
    speed_->SetItemIndex(o.Speed);
    rotation_->SetItemIndex(o.RotationItem);
    autoPlace_->setChecked(o.AutoPlace);
    autoSolution_->setChecked(o.AutoSolution);
    chronometer_->setChecked(o.Chronometer);
    edgesFirst_->setChecked(o.EdgesFirst);
    sounds_->setChecked(o.Sounds);
    tableColour_->setChecked(o.CustomTableColour);
    autoPause_->setChecked(o.AutoPause);
    clickToMove_->setChecked(o.ClickToMove);
    // Puts the copy back whole, so that showing the values leaves the options exactly as they
    // were, whatever the handlers wrote meanwhile.
    game_.Options().Form4 = o;
}

void OptionsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!framed_) FitFrame(0);
}

// Checks once as soon as the event loop runs, then up to ten more times 50 ms apart, about half a
// second in all. If no frame appears, the client size from the constructor stays and the next
// showing tries again.
void OptionsDialog::FitFrame(int attempt) {
    // The outer size is what counts; the frame's size is known only once the window manager has
    // framed the window, a moment after it is shown.
    QTimer::singleShot(attempt == 0 ? 0 : 50, this, [this, attempt] {
        // A dialog hidden meanwhile ends this chain of checks; framed_ also stops a second chain
        // left over from an earlier showing.
        if (framed_ || !isVisible()) return;
        const QSize frame = frameGeometry().size() - geometry().size();
        // Both differences must be zero to mean "not framed yet": a title bar without side borders
        // still counts as a frame.
        if (frame.width() <= 0 && frame.height() <= 0) {
            if (attempt < 10) FitFrame(attempt + 1);
            return;
        }
        framed_ = true;
        // With a frame adding 8 by 30, the client area becomes 335 - 8 = 327 by 438 - 30 = 408.
        setFixedSize(kOuterWidth - frame.width(), kOuterHeight - frame.height());
    });
}

}  // namespace morcel
