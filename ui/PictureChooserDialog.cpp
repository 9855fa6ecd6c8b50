// The picture chooser dialog.
#include "ui/PictureChooserDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <exception>

#include "game/Game.h"
#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/Resample.h"
#include "ui/BevelPanel.h"
#include "ui/DialogButtons.h"
#include "ui/ErrorReport.h"
#include "ui/Texts.h"

namespace morcel {

namespace {

// Paths are kept as the file system's bytes (QByteArray); only the text shown is decoded, so a
// folder whose name is no valid UTF-8 can still be entered.
constexpr int kPathRole = Qt::UserRole;

std::string PathOf(const QVariant& data) {
    return data.toByteArray().toStdString();
}

QVariant PathData(const std::string& path) {
    return QByteArray::fromStdString(path);
}

QString DisplayName(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}

// A w x h picture's size inside a square of the given side: the same proportions, never
// enlarged.
void FitInside(int& w, int& h, int side) {
    if (w <= side && h <= side) return;
    if (w > h) {
        h = std::max(1, int(std::lround(double(h) * side / w)));
        w = side;
    } else {
        w = std::max(1, int(std::lround(double(w) * side / h)));
        h = side;
    }
}

// A view of the bitmap's pixels, valid while the bitmap lives.
QImage ToImage(const Bitmap& b) {
    return QImage(reinterpret_cast<const uchar*>(b.Bits()), b.Width(), b.Height(),
                  qsizetype(b.Width()) * 4, QImage::Format_RGB32);
}

void ButtonFaceBackground(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    w->setPalette(pal);
}

}  // namespace

PictureChooserDialog::PictureChooserDialog(Game& game, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMaximizeButtonHint),
      game_(game) {
    setWindowTitle(QTr("Choix d'une image"));
    // The design size is the smallest; larger, the lists and the thumbnail grow.
    setMinimumSize(kClientWidth, kClientHeight);
    resize(kClientWidth, kClientHeight);
    setSizeGripEnabled(true);

    drives_ = new QComboBox(this);
    // On Linux a screen reader hears a combo box's current item as its name: the description
    // says what the list is.
    drives_->setAccessibleName(QTr("Lecteur"));
    drives_->setAccessibleDescription(QTr("Lecteur"));
    connect(drives_, &QComboBox::activated, this, [this](int i) {
        const std::string root = PathOf(drives_->itemData(i, kPathRole));
        // Acted on after the combo box has finished with the pick.
        QTimer::singleShot(0, this, [this, root] { PickDrive(root); });
    });

    directories_ = new QTreeWidget(this);
    directories_->setAccessibleName(QTr("Dossiers"));
    directories_->setHeaderHidden(true);
    directories_->setRootIsDecorated(false);
    directories_->setIndentation(10);
    directories_->setItemsExpandable(false);
    ButtonFaceBackground(directories_);
    connect(directories_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
        const std::string path = PathOf(item->data(0, kPathRole));
        // The tree is rebuilt for the new directory: not from inside its own signal.
        QTimer::singleShot(0, this, [this, path] { EnterDirectory(path); });
    });

    files_ = new QListWidget(this);
    files_->setAccessibleName(QTr("Images"));
    ButtonFaceBackground(files_);
    // A selection made by the player, not the current row: focusing the list makes its first
    // row current without selecting it, and that must load nothing.
    connect(files_, &QListWidget::itemSelectionChanged, this, [this] {
        if (syncing_) return;
        const auto selected = files_->selectedItems();
        if (!selected.isEmpty()) PickFile(files_->row(selected.first()));
    });
    files_->installEventFilter(this);

    panel_ = new BevelPanel(this);
    panel_->SetBevels(Bevel::Raised, Bevel::Raised, 1);
    image_ = new QLabel(panel_);
    image_->setAccessibleName(QTr("Aperçu de l'image"));
    image_->hide();
    refusal_ = new QLabel(panel_);
    refusal_->setWordWrap(true);
    refusal_->setAlignment(Qt::AlignCenter);
    refusal_->setTextFormat(Qt::PlainText);
    refusal_->hide();

    size_ = new QLabel(this);
    size_->setAccessibleName(QTr("Taille de l'image"));
    size_->setAlignment(Qt::AlignCenter);

    ok_ = MakeOkButton(this, 460, 200, 73, 33);
    cancel_ = MakeCancelButton(this, 372, 200, 77, 33);
    setFocusProxy(files_);

    reading_ = new QTimer(this);
    reading_->setInterval(15);
    connect(reading_, &QTimer::timeout, this, [this] {
        PictureChooser& chooser = game_.Form3();
        bool changed = false;
        Guarded([&] { changed = chooser.TakeReadResult(); });
        if (changed) RefreshPicture();
        if (!chooser.Reading()) reading_->stop();
    });
    Arrange();
}

void PictureChooserDialog::WatchReading() {
    // A read may have ended already, before its result was taken: the timer takes it too.
    if (!reading_->isActive()) reading_->start();
}

void PictureChooserDialog::done(int result) {
    reading_->stop();
    PictureChooser& chooser = game_.Form3();
    if (result == QDialog::Accepted) {
        if (chooser.Reading()) QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool waited = QApplication::overrideCursor() != nullptr;
        Guarded([&] { chooser.FinishReading(); });
        if (waited) QApplication::restoreOverrideCursor();
        // A refused file starts no game: the dialog stays, with the reason on show.
        if (chooser.Refused()) {
            RefreshPicture();
            return;
        }
    } else {
        chooser.AbandonReading();
    }
    chooser.ReadInBackground(false);
    QDialog::done(result);
}

void PictureChooserDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Arrange();
}

void PictureChooserDialog::Arrange() {
    // What the window has beyond its design size: the thumbnail's panel takes up to half the
    // added width and as much of the added height, the two lists share the rest of the width
    // and all of the height.
    const int dw = std::max(0, width() - kClientWidth);
    const int dh = std::max(0, height() - kClientHeight);
    const int grow = std::min({dh, dw / 2, kThumbnailLimit - PictureChooser::kThumbMax});
    const int lists = (dw - grow) / 2;
    const int panelLeft = 376 + dw - grow;
    const int panelSize = PictureChooser::kPanelSize + grow;
    drives_->setGeometry(8, 8, 173 + lists, 22);
    directories_->setGeometry(8, 32, 173 + lists, 201 + dh);
    files_->setGeometry(188 + lists, 8, 173 + lists, 225 + dh);
    panel_->setGeometry(panelLeft, 8, panelSize, panelSize);
    size_->move(panelLeft + 8, 8 + panelSize + 8);
    cancel_->move(panelLeft - 4 + grow / 2, 200 + dh);
    ok_->move(panelLeft + 84 + grow / 2, 200 + dh);
    PlaceThumbnail();
}

void PictureChooserDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // While the dialog is shown, pictures are read without blocking it.
    game_.Form3().ReadInBackground(true);
    Refresh();
    files_->setFocus();
    // Activation comes once the dialog is on screen, so that a message it shows sits over it.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) return;
        Guarded([this] { game_.Form3().FormActivate(); });
        Refresh();
        WatchReading();
        files_->setFocus();
    });
}

bool PictureChooserDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != files_ || event->type() != QEvent::KeyPress || files_->count() == 0 ||
        !files_->selectedItems().isEmpty()) {
        return QDialog::eventFilter(watched, event);
    }
    // The list shows a focus frame on a row without selecting it; the first move selects that
    // row (the last one for End), which loads it as a click would. Later keys move as usual.
    const auto* key = static_cast<QKeyEvent*>(event);
    int row = files_->currentRow() >= 0 ? files_->currentRow() : 0;
    switch (key->key()) {
        case Qt::Key_Home:
            row = 0;
            break;
        case Qt::Key_End:
            row = files_->count() - 1;
            break;
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
            break;
        default:
            return QDialog::eventFilter(watched, event);
    }
    files_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    return true;
}

void PictureChooserDialog::PickDrive(const QString& root) {
    PickDrive(QFile::encodeName(root).toStdString());
}

void PictureChooserDialog::PickDrive(const std::string& root) {
    Guarded([&] { game_.Form3().ChangeDrive(root); });
    Refresh();
    WatchReading();
}

void PictureChooserDialog::EnterDirectory(const QString& path) {
    EnterDirectory(QFile::encodeName(path).toStdString());
}

void PictureChooserDialog::EnterDirectory(const std::string& path) {
    bool entered = true;
    Guarded([&] { entered = game_.Form3().ChangeDirectory(path); });
    if (!entered) QApplication::beep();
    Refresh();
    WatchReading();
}

void PictureChooserDialog::PickFile(int index) {
    PictureChooser& chooser = game_.Form3();
    if (index < 0 || index >= int(chooser.Files.size())) return;
    Guarded([&] {
        chooser.SelectFile(chooser.Files[std::size_t(index)]);
        chooser.StartReading();
    });
    RefreshPicture();
    WatchReading();
}

void PictureChooserDialog::Refresh() {
    syncing_ = true;
    RefreshDrives();
    RefreshDirectories();
    RefreshFiles();
    syncing_ = false;
    RefreshPicture();
}

void PictureChooserDialog::RefreshDrives() {
    const QSignalBlocker block(drives_);
    drives_->clear();
    std::vector<Drive> drives;
    try {
        drives = ListDrives();
    } catch (const std::exception&) {
        // Without the drive table the list shows only the current drive.
    }
    const std::string& current = game_.Form3().Drive;
    bool listed = false;
    for (const Drive& d : drives) {
        drives_->addItem(DisplayName(d.label.empty() ? d.root : d.label), PathData(d.root));
        if (d.root == current) {
            drives_->setCurrentIndex(drives_->count() - 1);
            listed = true;
        }
    }
    if (!listed && !current.empty()) {
        drives_->addItem(DisplayName(current), PathData(current));
        drives_->setCurrentIndex(drives_->count() - 1);
    }
}

void PictureChooserDialog::RefreshDirectories() {
    const QSignalBlocker block(directories_);
    directories_->clear();
    const std::string& dir = game_.Form3().Directory;
    if (dir.empty()) return;
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain from the root down to the directory, each one open inside the one before.
    QTreeWidgetItem* current = nullptr;
    std::string path;
    std::size_t start = 0;
    while (start <= dir.size()) {
        std::size_t end = dir.find(kPathSeparator, start);
        if (end == std::string::npos) end = dir.size();
        std::string name = dir.substr(start, end - start);
        if (start == 0 && name.empty()) name = std::string(1, kPathSeparator);  // the root
        if (!name.empty()) {
            path = path.empty() ? name : JoinPath(path, name);
            auto* item = new QTreeWidgetItem(QStringList(DisplayName(name)));
            item->setData(0, kPathRole, PathData(path));
            item->setIcon(0, open);
            if (current) {
                current->addChild(item);
                current->setExpanded(true);
            } else {
                directories_->addTopLevelItem(item);
            }
            current = item;
        }
        start = end + 1;
    }
    if (!current) return;
    std::vector<std::string> subs;
    try {
        subs = ListDirectories(dir);
    } catch (const std::exception&) {
        // An unreadable directory shows no sub-directories.
    }
    for (const std::string& sub : subs) {
        if (!sub.empty() && sub[0] == '.') continue;  // hidden folders
        auto* item = new QTreeWidgetItem(QStringList(DisplayName(sub)));
        item->setData(0, kPathRole, PathData(JoinPath(dir, sub)));
        item->setIcon(0, closed);
        current->addChild(item);
    }
    current->setExpanded(true);
    directories_->setCurrentItem(current);
    directories_->scrollToItem(current);
}

void PictureChooserDialog::RefreshFiles() {
    const PictureChooser& chooser = game_.Form3();
    files_->clear();
    for (const std::string& name : chooser.Files) files_->addItem(DisplayName(name));
    if (chooser.SelectedIndex >= 0 && chooser.SelectedIndex < files_->count())
        files_->setCurrentRow(chooser.SelectedIndex);
}

void PictureChooserDialog::RefreshPicture() {
    const PictureChooser& chooser = game_.Form3();
    const Bitmap* thumb = chooser.Thumbnail.get();
    large_ = QImage();
    if (chooser.ThumbVisible && thumb && !thumb->Empty()) {
        // The game's thumbnail fits the design size; a larger panel or a high-DPI screen shows
        // the larger one the chooser made from the same picture.
        if (const Bitmap* large = chooser.LargeThumbnail.get(); large && !large->Empty())
            large_ = ToImage(*large).copy();
        small_ = ToImage(*thumb).copy();
    } else {
        small_ = QImage();
    }
    PlaceThumbnail();
    size_->setText(QString::fromStdString(chooser.SizeText));
    size_->adjustSize();
    refusal_->setText(QString::fromStdString(chooser.Refusal));
    refusal_->setGeometry(panel_->rect().adjusted(8, 8, -8, -8));
    refusal_->setVisible(chooser.Refused());
    ok_->setEnabled(!chooser.Refused());
}

void PictureChooserDialog::PlaceThumbnail() {
    const PictureChooser& chooser = game_.Form3();
    if (small_.isNull()) {
        image_->hide();
        image_->clear();
        return;
    }
    const int room = panel_->width() - (PictureChooser::kPanelSize - PictureChooser::kThumbMax);
    const qreal ratio = devicePixelRatioF();
    QRect place(chooser.ThumbLeft, chooser.ThumbTop, chooser.ThumbWidth, chooser.ThumbHeight);
    if (room > PictureChooser::kThumbMax) {
        int w = large_.isNull() ? small_.width() : chooser.ShownWidth;
        int h = large_.isNull() ? small_.height() : chooser.ShownHeight;
        FitInside(w, h, room);
        place = QRect((panel_->width() - w) / 2, (panel_->height() - h) / 2, w, h);
    }
    const QSize pixels(std::max(1, int(std::lround(place.width() * ratio))),
                       std::max(1, int(std::lround(place.height() * ratio))));
    // The game's own thumbnail where it is shown pixel for pixel; otherwise the larger picture
    // shrunk to the screen's pixels.
    const QImage& from = large_.isNull() || pixels == small_.size() ? small_ : large_;
    QPixmap pixmap =
        QPixmap::fromImage(pixels == from.size() ? from
                                                 : from.scaled(pixels, Qt::IgnoreAspectRatio,
                                                               Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    image_->setPixmap(pixmap);
    image_->setGeometry(place);
    image_->show();
}

}  // namespace morcel
