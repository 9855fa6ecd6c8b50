// The trays' panel, views and menu.
#include "ui/TrayDock.h"

#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleHints>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "game/Game.h"
#include "ui/BoardWidget.h"
#include "ui/ErrorReport.h"
#include "ui/Texts.h"

namespace morcel {

namespace {

// Shows each visible tray as a widget that paints the bitmap the game keeps for it, and turns
// scrolling, drags, menu entries and the keys 1 to 9 into calls on the game's trays. The trays'
// state lives in the game; TraysChanged brings the views, their order and the panel in line with
// it. The trays measure in device pixels and Qt's widgets in logical ones, so values are
// multiplied or divided by the device pixel ratio on the way across. Qt parents own the widgets,
// and views_ finds them by tray number.
QString FromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

constexpr int kHeaderHeight = 22;
constexpr int kRowsShown = 3;  // rows of cells a tray's view shows before it scrolls

}  // namespace

// One tray: its name and count above, its grid of pieces below with a scroll bar; pieces are
// dragged out of it onto the board or another tray, and dropped into it from another tray.
class TrayView : public QWidget {
  public:
    TrayView(Game& game, int tray, QWidget* parent)
        : QWidget(parent), game_(game), tray_(tray), bar_(new QScrollBar(Qt::Vertical, this)) {
        setAcceptDrops(true);
        // Arrows, thumb and wheel all end up here. The value is in logical pixels: at ratio 1.5 a
        // value of 40 scrolls the tray to 60 device pixels.
        connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
            Guarded([&] { game_.Trays().ScrollTo(tray_, int(std::lround(value * Ratio()))); });
            update();
        });
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    int Tray() const { return tray_; }

    // The height is fixed before FollowSize runs, since FollowSize measures the grid from the
    // widget's own size. For a tray that no longer exists the view keeps its last title and
    // height.
    void Refresh() {
        const Trays& trays = game_.Trays();
        if (!trays.Exists(tray_)) return;
        const Trays::Tray& t = trays.At(tray_);
        title_ = QStringLiteral("%1 (%2)").arg(FromUtf8(t.name)).arg(t.pieces.size());
        // Rounded up so that whole rows fit: a cell side of 100 at ratio 1.5 is 66.67, taken as
        // 67, and the view becomes 22 + 3 * 67 + 2 = 225 high.
        const int cell = int(std::ceil(trays.CellSide() / Ratio()));
        setFixedHeight(kHeaderHeight + kRowsShown * cell + 2);
        FollowSize();
        update();
    }

    // In logical pixels. Both sides are at least 1, so a view squeezed smaller than its header or
    // bar never yields an empty grid.
    QRect Grid() const {
        return {0, kHeaderHeight, std::max(1, width() - bar_->sizeHint().width()),
                std::max(1, height() - kHeaderHeight)};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(QRect(4, 0, width() - 8, kHeaderHeight), Qt::AlignVCenter | Qt::AlignLeft,
                         title_);
        const Bitmap* image = game_.Trays().Image(tray_);
        if (image == nullptr || image->Empty()) return;
        // The QImage reads the trays' own buffer, which must stay in place until the drawing is
        // done. Rows are 4 bytes a pixel without padding, and RGB32 ignores the fourth byte.
        QImage wrapped(reinterpret_cast<const uchar*>(image->Bits()), image->Width(),
                       image->Height(), qsizetype(image->Width()) * 4, QImage::Format_RGB32);
        // With the ratio set, one bitmap pixel covers one device pixel: 300 of them at ratio 1.5
        // take 200 logical pixels.
        wrapped.setDevicePixelRatio(Ratio());
        painter.drawImage(Grid().topLeft(), wrapped);
    }

    void resizeEvent(QResizeEvent*) override {
        const QRect grid = Grid();
        // QRect's right() is the last column inside, so the bar starts one further on.
        bar_->setGeometry(grid.right() + 1, grid.top(), width() - grid.width(), grid.height());
        FollowSize();
    }

    void wheelEvent(QWheelEvent* event) override {
        // A usual wheel notch is an angle delta of 120, hence 30 logical pixels. The bar clamps
        // the sum to its range, and its signal then moves the tray.
        bar_->setValue(bar_->value() - event->angleDelta().y() / 4);
        // Accepted, so that the wheel does not also scroll the panel around the views.
        event->accept();
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) press_ = event->position().toPoint();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        // A null press point means that no left press is waiting. A press at exactly (0, 0) reads
        // as null too, but that point lies in the header, where there is no piece to drag.
        if (!(event->buttons() & Qt::LeftButton) || press_.isNull()) return;
        if ((event->position().toPoint() - press_).manhattanLength() <
            QGuiApplication::styleHints()->startDragDistance())
            return;
        // Looked up where the button went down, because the pointer may have reached the next cell
        // by now.
        const int piece = PieceAt(press_);
        press_ = {};
        if (piece <= 0) return;
        auto* mime = new QMimeData;
        mime->setData(kTrayPieceMime, QByteArray::number(piece));
        auto* drag = new QDrag(this);
        // The drag takes ownership of the mime data, and Qt deletes the drag itself once it is
        // over.
        drag->setMimeData(mime);
        drag->setPixmap(CellPixmap(piece));
        // The pixmap's rect is in device pixels and the hot spot in logical ones: a cell of 100 at
        // ratio 2 has its centre at (49, 49), which becomes (25, 25).
        drag->setHotSpot(drag->pixmap().rect().center() / drag->pixmap().devicePixelRatio());
        drag->exec(Qt::MoveAction);
    }

    void mouseReleaseEvent(QMouseEvent*) override { press_ = {}; }

    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasFormat(kTrayPieceMime)) event->acceptProposedAction();
    }

    void dropEvent(QDropEvent* event) override {
        // Missing or malformed data reads as 0, which the next line refuses along with negative
        // numbers.
        const int piece = event->mimeData()->data(kTrayPieceMime).toInt();
        if (piece <= 0) return;
        Guarded([&] { game_.Trays().MovePiece(piece, tray_); });
        event->acceptProposedAction();
    }

  private:
    double Ratio() const { return devicePixelRatioF(); }

    // Gives the trays the grid's size first, then sets the bar from the content height and scroll
    // they hold afterwards. Both Refresh and resizeEvent need it, as either the content or the
    // room for it may have changed.
    void FollowSize() {
        const QRect grid = Grid();
        const double r = Ratio();
        Guarded([&] {
            game_.Trays().SetView(tray_, int(std::lround(grid.width() * r)),
                                  int(std::lround(grid.height() * r)));
        });
        const int content = game_.Trays().ContentHeight(tray_);
        // Rounded up so that the last row can be reached: content of 900 in a grid 201 high at
        // ratio 1.5 leaves 900 - 301.5 = 598.5 device pixels, a range up to 399. Content that fits
        // gives 0.
        const int most = std::max(0, int(std::ceil((content - grid.height() * r) / r)));
        // Silent while it is set, or rounding would flow back into the trays: a scroll of 100 at
        // ratio 1.5 shows as 67, and valueChanged would turn that into 100.5, a scroll of 101.
        bar_->blockSignals(true);
        bar_->setRange(0, most);
        bar_->setPageStep(grid.height());
        bar_->setSingleStep(std::max(1, int(game_.Trays().CellSide() / r / 2)));
        bar_->setValue(int(std::lround(game_.Trays().Scroll(tray_) / r)));
        bar_->blockSignals(false);
    }

    // Gives 0 in the header and over the bar. The point is made relative to the grid before it is
    // scaled: y = 30 at ratio 1.5 is (30 - 22) * 1.5 = 12. The scroll is not added here.
    int PieceAt(QPoint at) const {
        const QRect grid = Grid();
        if (!grid.contains(at)) return 0;
        const double r = Ratio();
        return game_.Trays().PieceAt(tray_, int((at.x() - grid.left()) * r),
                                     int((at.y() - grid.top()) * r));
    }

    // The piece's cell as its view shows it, for the drag's image.
    QPixmap CellPixmap(int piece) const {
        const Bitmap* image = game_.Trays().Image(tray_);
        const Trays& trays = game_.Trays();
        if (image == nullptr) return {};
        const QRect grid = Grid();
        const double r = Ratio();
        const int cell = trays.CellSide();
        const int x = int((press_.x() - grid.left()) * r) / cell * cell;
        const int y = (int((press_.y() - grid.top()) * r) + trays.Scroll(tray_)) / cell * cell -
                      trays.Scroll(tray_);
        (void)piece;
        QImage wrapped(reinterpret_cast<const uchar*>(image->Bits()), image->Width(),
                       image->Height(), qsizetype(image->Width()) * 4, QImage::Format_RGB32);
        QPixmap pixmap = QPixmap::fromImage(wrapped.copy(x, y, cell, cell));
        pixmap.setDevicePixelRatio(r);
        return pixmap;
    }

    Game& game_;
    int tray_;
    QScrollBar* bar_;
    QString title_;
    QPoint press_;
};

TrayDock::TrayDock(Game& game, QMainWindow& window, BoardWidget& board)
    : QObject(&window), game_(game), window_(window), board_(board) {
    dock_ = new QDockWidget(QTr("Plateaux"), &window);
    // QMainWindow uses the object name to recognise the panel when it saves and restores its
    // layout.
    dock_->setObjectName(QStringLiteral("plateaux"));
    // The trays go with their game: the panel cannot be closed apart from them.
    dock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    scroll_ = new QScrollArea(dock_);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_ = new QWidget(scroll_);
    layout_ = new QVBoxLayout(list_);
    layout_->setContentsMargins(2, 2, 2, 2);
    // The stretch stays the last item: views are inserted before it, and it takes the spare
    // height, which keeps them at the top.
    layout_->addStretch(1);
    scroll_->setWidget(list_);
    dock_->setWidget(scroll_);
    window.addDockWidget(Qt::RightDockWidgetArea, dock_);
    dock_->hide();

    menu_ = new QMenu(QTr("P&lateaux"), &window);
    // Filled afresh at each opening, since names, counts and enabled entries depend on the game at
    // that moment.
    connect(menu_, &QMenu::aboutToShow, this, [this] { FillMenu(); });
    FillMenu();

    // 1 to 9 send to the first nine trays.
    for (int k = 1; k <= 9; ++k) {
        auto* key = new QAction(&window);
        key->setShortcut(QKeySequence(Qt::Key_0 + k));
        key->setShortcutContext(Qt::WindowShortcut);
        window.addAction(key);
        connect(key, &QAction::triggered, this, [this, k] {
            // Read at the key press, so that a digit follows the present list: with three trays, 3
            // sends to listed[2] and 4 does nothing.
            const std::vector<int> listed = game_.Trays().Listed();
            if (std::size_t(k) <= listed.size()) Send(listed[std::size_t(k - 1)]);
        });
    }
}

TrayDock::~TrayDock() = default;

void TrayDock::FillMenu() {
    menu_->clear();
    const Trays& trays = game_.Trays();
    const bool inGame = game_.Table().Pool != nullptr;
    QAction* make = menu_->addAction(QTr("&Nouveau plateau..."), this, [this] { NewTray(); });
    make->setEnabled(inGame);
    QAction* sort = menu_->addAction(QTr("&Trier dans des plateaux..."), this, [this] { Sort(); });
    sort->setEnabled(inGame);
    QAction* back = menu_->addAction(QTr("Tout &remettre sur la table"), this, [this] {
        Guarded([this] { game_.Trays().AllBackOnTable(); });
    });
    back->setEnabled(inGame && trays.Any());
    const std::vector<int> listed = trays.Listed();
    if (listed.empty()) return;
    menu_->addSeparator();
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const int tray = listed[i];
        const Trays::Tray& t = trays.At(tray);
        QMenu* sub =
            menu_->addMenu(QStringLiteral("%1 (%2)").arg(FromUtf8(t.name)).arg(t.pieces.size()));
        // The handlers capture the tray's number, not the reference t, because they run long after
        // this loop has ended.
        QAction* send = sub->addAction(QTr("&Envoyer ici"), this, [this, tray] { Send(tray); });
        if (i < 9) send->setShortcut(QKeySequence(Qt::Key_1 + int(i)));
        // The window's own keys send; this one only shows the key.
        send->setShortcutContext(Qt::WidgetShortcut);
        sub->addAction(QTr("Re&nommer..."), this, [this, tray] { Rename(tray); });
        sub->addAction(t.hidden ? QTr("&Montrer") : QTr("&Cacher"), this, [this, tray] {
            const bool hidden = game_.Trays().At(tray).hidden;
            Guarded([&] { game_.Trays().SetHidden(tray, !hidden); });
        });
        sub->addAction(QTr("&Supprimer"), this,
                       [this, tray] { Guarded([&] { game_.Trays().RemoveTray(tray); }); });
    }
}

void TrayDock::AddSendActions(QMenu* menu) {
    const Trays& trays = game_.Trays();
    const std::vector<int> listed = trays.Listed();
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const int tray = listed[i];
        QAction* a =
            menu->addAction(FromUtf8(trays.At(tray).name), this, [this, tray] { Send(tray); });
        if (i < 9) a->setShortcut(QKeySequence(Qt::Key_1 + int(i)));
        // With a window-wide context the digit would belong to two actions at once, and Qt
        // triggers neither when a shortcut is ambiguous.
        a->setShortcutContext(Qt::WidgetShortcut);
    }
    if (!listed.empty()) menu->addSeparator();
    menu->addAction(QTr("&Nouveau plateau..."), this, [this] {
        NewTray();
        const std::vector<int> now = game_.Trays().Listed();
        if (!now.empty()) Send(now.back());
    });
}

void TrayDock::ShowSendMenu(QPoint global) {
    if (game_.Table().Pool == nullptr) return;
    // Taken before the menu opens, because choosing an entry moves the pointer away. The entry's
    // handler runs inside exec, so Send still finds the point; the reset afterwards lets the keys
    // use the live pointer again.
    pointer_ = board_.PointerOnTable();
    QMenu menu(&window_);
    QMenu* to = menu.addMenu(QTr("&Envoyer dans un plateau"));
    AddSendActions(to);
    menu.exec(global);
    pointer_.reset();
}

void TrayDock::Send(int tray) {
    const std::optional<Point> at = pointer_ ? pointer_ : board_.PointerOnTable();
    Guarded([&] { game_.SendToTray(tray, at); });
}

void TrayDock::NewTray() {
    bool ok = false;
    // Cancel is told by ok, not by the text, so an empty name that was accepted goes on to Make as
    // it is.
    const QString name =
        QInputDialog::getText(&window_, QTr("Nouveau plateau"), QTr("Nom du plateau :"),
                              QLineEdit::Normal, FromUtf8(game_.Trays().NextName()), &ok);
    if (!ok) return;
    Guarded([&] { game_.Trays().Make(name.toStdString()); });
}

void TrayDock::Rename(int tray) {
    if (!game_.Trays().Exists(tray)) return;
    bool ok = false;
    const QString name =
        QInputDialog::getText(&window_, QTr("Renommer le plateau"), QTr("Nom du plateau :"),
                              QLineEdit::Normal, FromUtf8(game_.Trays().At(tray).name), &ok);
    if (!ok) return;
    Guarded([&] { game_.Trays().Rename(tray, name.toStdString()); });
}

void TrayDock::Sort() {
    QDialog dialog(&window_);
    dialog.setWindowTitle(QTr("Trier dans des plateaux"));
    auto* colour = new QCheckBox(QTr("Par &couleur, en"), &dialog);
    auto* colours = new QSpinBox(&dialog);
    // The range comes before the value, since a spin box clamps a value to the range it has at
    // that moment.
    colours->setRange(kMinSortColours, kMaxSortColours);
    colours->setSuffix(QTr(" plateaux"));
    auto* kind = new QCheckBox(QTr("Par &sorte : coins, bords, intérieur"), &dialog);
    auto* shape = new QCheckBox(QTr("Par &forme : le nombre de tenons"), &dialog);
    colour->setChecked(lastSort_.byColour);
    colours->setValue(lastSort_.colours);
    kind->setChecked(lastSort_.byKind);
    shape->setChecked(lastSort_.byShape);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // OK stays off while no box is ticked, so an accepted request has at least one criterion.
    const auto some = [&] {
        buttons->button(QDialogButtonBox::Ok)
            ->setEnabled(colour->isChecked() || kind->isChecked() || shape->isChecked());
        colours->setEnabled(colour->isChecked());
    };
    for (QCheckBox* box : {colour, kind, shape}) connect(box, &QCheckBox::toggled, &dialog, some);
    // Called once by hand, as the boxes were set before their signals were connected.
    some();
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QTr("Les pièces seules qui ne sont pas placées vont dans des "
                                     "plateaux :"),
                                 &dialog));
    auto* row = new QHBoxLayout;
    row->addWidget(colour);
    row->addWidget(colours);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(kind);
    layout->addWidget(shape);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return;
    // Stored on acceptance only: Cancel leaves the earlier choices for the next time.
    lastSort_ = {colour->isChecked(), colours->value(), kind->isChecked(), shape->isChecked()};
    Guarded([&] { game_.SortIntoTrays(lastSort_); });
}

void TrayDock::TraysChanged() {
    const Trays& trays = game_.Trays();
    const std::vector<int> shown = trays.Shown();
    // Views of trays no longer shown go; the others stay, in the trays' order.
    for (auto it = views_.begin(); it != views_.end();) {
        if (std::find(shown.begin(), shown.end(), it->first) == shown.end()) {
            // Deleting a widget also takes it out of its layout, so the map entry is all that is
            // left to remove.
            delete it->second;
            it = views_.erase(it);
        } else {
            ++it;
        }
    }
    int index = 0;
    for (int tray : shown) {
        // For a tray new to the map, operator[] puts in a null pointer, and the next line fills it
        // through the reference.
        TrayView*& view = views_[tray];
        if (view == nullptr) view = new TrayView(game_, tray, list_);
        // The layout moves a view it already holds instead of adding it twice. With views 3, 5 and
        // the new order 5, 3, placing 5 at 0 and 3 at 1 gives 5, 3, then the stretch.
        layout_->insertWidget(index++, view);
        view->Refresh();
    }
    // Only while the trays' pieces are in play: not over another picture laid out meanwhile.
    const bool any = !shown.empty() && HasPieces(game_.Phase());
    // Sizes are set only as the panel comes up, so a width the player drags later stays. A cell of
    // 67 gives a minimum of 2 * 67 + 40 = 174 and a first width of 4 * 67 + 40 = 308.
    if (any && dock_->isHidden()) {
        const int cell = int(std::ceil(trays.CellSide() / dock_->devicePixelRatioF()));
        dock_->setMinimumWidth(std::max(160, 2 * cell + 40));
        dock_->show();
        window_.resizeDocks({dock_}, {std::max(240, 4 * cell + 40)}, Qt::Horizontal);
    } else if (!any && !dock_->isHidden()) {
        dock_->hide();
    }
}

void TrayDock::InvalidateTray(int tray, const Rect& r) {
    TrayView* view = ViewOf(tray);
    if (view == nullptr) return;
    const double ratio = view->devicePixelRatioF();
    const QRect grid = view->Grid();
    // The extra pixel makes up for the left edge being rounded down: columns 100 to 200 at ratio
    // 1.5 run from 66.67 to 133.33. Starting at 66 with a width of 67 would end at 133 and miss
    // the last part; 68 reaches 134.
    view->update(QRect(grid.left() + int(r.left / ratio), grid.top() + int(r.top / ratio),
                       int(std::ceil(r.Width() / ratio)) + 1,
                       int(std::ceil(r.Height() / ratio)) + 1));
}

TrayView* TrayDock::ViewOf(int tray) const {
    const auto it = views_.find(tray);
    return it != views_.end() ? it->second : nullptr;
}

int TrayDock::TrayAt(QPoint global) const {
    if (dock_->isHidden()) return 0;
    for (const auto& [tray, view] : views_)
        if (view->isVisible() && view->rect().contains(view->mapFromGlobal(global))) return tray;
    return 0;
}

}  // namespace morcel
