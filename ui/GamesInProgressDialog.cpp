// The list of the games in progress.
#include "ui/GamesInProgressDialog.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "game/Game.h"
#include "ui/Texts.h"

namespace morcel {

namespace {

// Shows the saved games as one text line and thumbnail each, and lets the player pick one to
// continue or remove. Fill reads the list from the game and builds the rows in the same order as
// games_, so a row number indexes both; the handlers rely on that match. The outcome is left in
// chosen_, which the caller reads after the dialog closes: Fill empties it, ContinueSelected sets
// it and done leaves it alone.
QString FromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Pads with zeros to two digits, so 7 gives "07"; a longer number is not cut.
QString TwoDigits(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

}  // namespace

GamesInProgressDialog::GamesInProgressDialog(Game& game, QWidget* parent)
    : QDialog(parent), game_(game) {
    setWindowTitle(QTr("Parties en cours"));
    setModal(true);
    list_ = new QListWidget(this);
    list_->setIconSize(QSize(GamesInProgress::kThumbnailSize, GamesInProgress::kThumbnailSize));
    list_->setMinimumSize(560, 420);
    continue_ = new QPushButton(QTr("Continuer"), this);
    remove_ = new QPushButton(QTr("Supprimer"), this);
    auto* close = new QPushButton(QTr("Fermer"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(continue_);
    buttons->addWidget(remove_);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);

    connect(list_, &QListWidget::currentRowChanged, this, [this] { SelectionChanged(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { ContinueSelected(); });
    connect(continue_, &QPushButton::clicked, this, [this] { ContinueSelected(); });
    connect(remove_, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QString GamesInProgressDialog::LineText(const GameInProgress& g) {
    if (!g.readable) return QTr("%1 : fichier illisible").arg(FromUtf8(g.id));
    QString text = FromUtf8(g.pictureName) + QLatin1Char('\n');
    // The plural follows the total, not the count placed: 1 placed of 48 selects the form for 48.
    text += QTrN("%1 / %2 pièce placée", "%1 / %2 pièces placées", (unsigned long)g.total)
                .arg(g.placed)
                .arg(g.total);
    text += QStringLiteral(", ");
    text += QTr("%1 h %2 mn %3 s")
                .arg(g.played.hours)
                .arg(TwoDigits(g.played.minutes))
                .arg(TwoDigits(g.played.seconds));
    if (g.lastPlayed > 0) {
        const QDateTime when = QDateTime::fromSecsSinceEpoch(g.lastPlayed);
        text +=
            QLatin1Char('\n') + QTr("Jouée le %1").arg(when.toString(QTr("dd/MM/yyyy à HH:mm")));
    }
    if (!g.pictureFound)
        text += QLatin1Char('\n') + QTr("L'image n'existe plus : partie impossible à continuer.");
    return text;
}

void GamesInProgressDialog::Fill() {
    // Without this, closing the dialog without a choice would hand back the game chosen the time
    // before.
    chosen_.clear();
    games_ = game_.Games().List();
    list_->clear();
    for (const GameInProgress& g : games_) {
        auto* item = new QListWidgetItem(LineText(g), list_);
        // Read by the game within its bounds, from the file's own bytes, whatever its name.
        if (const auto thumbnail = GamesInProgress::ReadThumbnail(g.thumbnailPath)) {
            // QImage wraps the bitmap's memory without copying it. The stride is four bytes a
            // pixel, so a row 100 pixels wide takes 400 bytes.
            const QImage image(reinterpret_cast<const uchar*>(thumbnail->Bits()),
                               thumbnail->Width(), thumbnail->Height(),
                               qsizetype(thumbnail->Width()) * 4, QImage::Format_RGB32);
            // A copy: the pixmap may keep the image's pixels, which go with the bitmap.
            item->setIcon(QIcon(QPixmap::fromImage(image.copy())));
        }
    }
    if (!games_.empty()) list_->setCurrentRow(0);
    // Called directly too, since an empty list may signal no row change and the buttons must still
    // be disabled.
    SelectionChanged();
}

void GamesInProgressDialog::done(int result) {
    QDialog::done(result);
    list_->clear();
    games_.clear();
}

void GamesInProgressDialog::SelectionChanged() {
    const int row = list_->currentRow();
    // The row is -1 when nothing is current.
    const bool any = row >= 0 && row < int(games_.size());
    remove_->setEnabled(any);
    continue_->setEnabled(any && games_[std::size_t(row)].readable &&
                          games_[std::size_t(row)].pictureFound);
}

void GamesInProgressDialog::RemoveSelected() {
    const int row = list_->currentRow();
    if (row < 0 || row >= int(games_.size())) return;
    const GameInProgress& g = games_[std::size_t(row)];
    const QString name = g.readable ? FromUtf8(g.pictureName) : FromUtf8(g.id);
    if (QMessageBox::question(this, QTr("Parties en cours"),
                              QTr("Supprimer la partie \"%1\" ?").arg(name)) != QMessageBox::Yes)
        return;
    // g refers into games_, which Fill replaces, so it must not be used after that call.
    game_.RemoveGameInProgress(g.id);
    Fill();
}

void GamesInProgressDialog::ContinueSelected() {
    const int row = list_->currentRow();
    if (row < 0 || row >= int(games_.size())) return;
    const GameInProgress& g = games_[std::size_t(row)];
    // A double-click arrives here even when the button is disabled, so its conditions are tested
    // again.
    if (!g.readable || !g.pictureFound) return;
    // Copied before accept, which runs done and clears games_, leaving g dangling.
    chosen_ = g.id;
    accept();
}

}  // namespace morcel
