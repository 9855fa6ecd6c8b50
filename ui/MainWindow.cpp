// The main window: what the game shows, and the events it forwards to the game.
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSoundEffect>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>

#include "game/Game.h"
#include "ui/AboutBox.h"
#include "ui/Application.h"
#include "ui/BevelPanel.h"
#include "ui/BoardWidget.h"
#include "ui/ErrorReport.h"
#include "ui/GameOptionsDialog.h"
#include "ui/GamesInProgressDialog.h"
#include "ui/HelpPanel.h"
#include "ui/MessageText.h"
#include "ui/OptionsDialog.h"
#include "ui/PictureChooserDialog.h"
#include "ui/PreviewPanel.h"
#include "ui/ProgramIcon.h"
#include "ui/Shortcuts.h"
#include "ui/Texts.h"
#include "ui/TrayDock.h"

namespace morcel {

namespace {

constexpr int kStatusHeight = 21;
constexpr int kLineHeight = 2;
constexpr int kPiecesPanelWidth = 196;
constexpr int kProgressRight = 609;
// The window manager gets this long without resizing the window before its size counts as final.
// The longest the start waits for the window to be shown on screen.
constexpr int kSettleCapMs = 2000;

QString FromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

// Uses the frame's size, so title bar and borders count in the centring once the window has them.
// Without a screen the window stays where it is.
void CentreOnScreen(QWidget* w, const QScreen* screen) {
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    const QSize size = w->frameGeometry().size();
    w->move(avail.center() - QPoint(size.width() / 2, size.height() / 2));
}

// Whatever is not Accepted counts as Cancel, including a dialog closed by its title bar or by
// Escape.
ModalResult ToResult(int code) {
    return code == QDialog::Accepted ? ModalResult::Ok : ModalResult::Cancel;
}

}  // namespace

MainWindow::MainWindow(const Clock& clock, QWidget* parent)
    : QMainWindow(parent), game_(std::make_unique<Game>(*this, clock)) {
    setWindowTitle(QTr("Morcel  -  le puzzle libre de l'équipe Morcel"));
    setWindowIcon(ProgramIcon());
    resize(636, 472);
    BuildMenus();
    BuildClient();
    BuildTrays();

    form2_ = new GameOptionsDialog(*game_, this);
    form3_ = new PictureChooserDialog(*game_, this);
    form4_ = new OptionsDialog(*game_, this);
    about_ = new AboutBox(this);

    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] { Guarded([this] { game_->Timer1Timer(); }); });
    timer_->start();

    // The aids at the table: the one tick an outline's flash asks for, Escape over the board,
    // and the sounds, made on the first one played.
    feedback_ = new QTimer(this);
    feedback_->setSingleShot(true);
    connect(feedback_, &QTimer::timeout, this,
            [this] { Guarded([this] { game_->FeedbackTimer(); }); });
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WindowShortcut);
    addAction(escape);
    // Escape closes the help panel while it shows, as its "Fermer" does; otherwise it is the
    // board's.
    connect(escape, &QAction::triggered, this, [this] {
        if (help_ != nullptr && help_->isVisible()) {
            help_->BitBtn3()->click();
            return;
        }
        Guarded([this] { game_->EscapePressed(); });
    });

    // The start follows the window's own events (shown on screen, resized, maximized); this
    // timer only bounds the wait where they never come.
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    connect(settle_, &QTimer::timeout, this, [this] { SettleStep(true); });
}

MainWindow::~MainWindow() {
    // Stopped first so that no tick reaches the game while it is being taken down.
    timer_->stop();
    // FormDestroy answers FormCreate, so it is skipped when the window goes before the game was
    // created.
    if (created_) Guarded([this] { game_->FormDestroy(); });
    // The game reports to the widgets until its very end: it goes before them.
    game_.reset();
}

// Each command gets one action, stored in actions_ at its MenuItem's value, where the SetMenu
// methods find it. A new MenuItem needs both an add() call and a case in the switch: without the
// first its pointer is not set here, without the second its click does nothing.
void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto add = [this](QWidget* where, MenuItem item) {
        auto* action = new QAction(FromUtf8(game_->Menu(item).caption), this);
        action->setEnabled(game_->Menu(item).enabled);
        action->setObjectName(CommandName(item));
        where->addAction(action);
        actions_[std::size_t(item)] = action;
        // item is captured by value because the action outlives this call of add.
        connect(action, &QAction::triggered, this, [this, item] {
            Guarded([this, item] {
                switch (item) {
                    case MenuItem::Quitter:
                        game_->QuitterClick();
                        break;
                    case MenuItem::NouvelleImage:
                        game_->Lecture1Click();
                        break;
                    case MenuItem::Recommencer:
                        game_->RecommencerClick();
                        break;
                    case MenuItem::Options:
                        game_->OptionsClick();
                        break;
                    case MenuItem::VoirImage:
                        game_->VoirImageClick();
                        break;
                    case MenuItem::Solution:
                        game_->SolutionClick();
                        break;
                    case MenuItem::AfficherAide:
                        game_->Afficherlaide1Click();
                        break;
                    case MenuItem::APropos:
                        game_->Apropos1Click();
                        break;
                    case MenuItem::Assembler:
                        game_->AssemblerClick();
                        break;
                    case MenuItem::Fixer:
                        game_->FixerClick();
                        break;
                    case MenuItem::Etaler:
                        game_->EtalerClick();
                        break;
                    case MenuItem::TrierBords:
                        game_->TrierBordsClick();
                        break;
                    case MenuItem::MontrerBords:
                        game_->MontrerBordsClick();
                        break;
                    case MenuItem::Fantome:
                        game_->FantomeClick();
                        break;
                    case MenuItem::Annuler:
                        game_->AnnulerClick();
                        break;
                    case MenuItem::Retablir:
                        game_->RetablirClick();
                        break;
                    case MenuItem::Pause:
                        game_->PauseClick();
                        break;
                    case MenuItem::Parties:
                        game_->PartiesClick();
                        break;
                }
            });
        });
    };
    add(bar, MenuItem::Quitter);
    QMenu* newGame = bar->addMenu(QTr("&Nouveau Jeu"));
    add(newGame, MenuItem::NouvelleImage);
    add(newGame, MenuItem::Recommencer);
    add(newGame, MenuItem::Parties);
    add(bar, MenuItem::Options);
    QMenu* edit = bar->addMenu(QTr("&Édition"));
    add(edit, MenuItem::Annuler);
    add(edit, MenuItem::Retablir);
    edit->addSeparator();
    add(edit, MenuItem::Pause);
    QMenu* pieces = bar->addMenu(QTr("&Pièces"));
    add(pieces, MenuItem::Assembler);
    add(pieces, MenuItem::Fixer);
    pieces->addSeparator();
    add(pieces, MenuItem::Etaler);
    // The aids at the table.
    add(pieces, MenuItem::TrierBords);
    pieces->addSeparator();
    add(pieces, MenuItem::MontrerBords);
    add(pieces, MenuItem::Fantome);
    // The game keeps the check marks: a click asks it, and it sets them back.
    for (MenuItem item :
         {MenuItem::Assembler, MenuItem::Fixer, MenuItem::MontrerBords, MenuItem::Fantome}) {
        actions_[std::size_t(item)]->setCheckable(true);
        actions_[std::size_t(item)]->setChecked(game_->Menu(item).checked);
    }
    add(bar, MenuItem::VoirImage);
    add(bar, MenuItem::Solution);
    BuildViewMenu();
    QMenu* help = bar->addMenu(QTr("&Aide"));
    add(help, MenuItem::AfficherAide);
    help->addSeparator();
    add(help, MenuItem::APropos);
    // Done last, when the window's actions exist, those of the view menu included.
    ApplyShortcuts(this);
    AnswerUnaccentedAccelerators(pieces);
}

void MainWindow::BuildTrays() {
    trays_ = new TrayDock(*game_, *this, *board_);
    menuBar()->insertMenu(actions_[std::size_t(MenuItem::VoirImage)], trays_->Menu());
    board_->trayAt = [this](QPoint global) { return trays_->TrayAt(global); };
    board_->onContextMenu = [this](QPoint global) { trays_->ShowSendMenu(global); };
    status_ = new QLabel(panel6_);
    status_->setGeometry(progress_->geometry());
    status_->setAutoFillBackground(true);
    status_->hide();
    statusTimer_ = new QTimer(this);
    statusTimer_->setSingleShot(true);
    connect(statusTimer_, &QTimer::timeout, status_, &QLabel::hide);
}

void MainWindow::ShowStatus(const std::string& text) {
    // Over the progress bar, which rests between deals.
    status_->setText(FromUtf8(text));
    status_->setGeometry(progress_->geometry());
    status_->show();
    status_->raise();
    statusTimer_->start(6000);
}

void MainWindow::TraysChanged() {
    if (trays_ != nullptr) trays_->TraysChanged();
}

void MainWindow::InvalidateTray(int tray, const Rect& r) {
    if (trays_ != nullptr) trays_->InvalidateTray(tray, r);
}

// These commands act on the board's view and not on the game, so they are not in actions_ and the
// game cannot disable or rename them. The menu is built before board_ exists; the lambdas read
// board_ only when triggered.
void MainWindow::BuildViewMenu() {
    // Its accelerator is f: a belongs to "&Aide".
    QMenu* view = menuBar()->addMenu(QTr("A&ffichage"));
    auto add = [this, view](const QString& text, const QKeySequence& key, auto command) {
        QAction* action = view->addAction(text);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    QAction* in = add(QTr("&Agrandir"), QKeySequence(Qt::Key_Plus), [this] { board_->ZoomIn(); });
    // "=" shares its key with "+" on many keyboards; Ctrl with either is the desktop's zoom.
    QList<QKeySequence> inKeys = in->shortcuts();
    // setShortcuts replaces the whole list, so the first key is read back and kept in front, where
    // the menu takes the one it displays.
    inKeys << QKeySequence(Qt::Key_Equal) << QKeySequence(QKeySequence::ZoomIn);
    in->setShortcuts(inKeys);
    QAction* out = add(QTr("Ré&duire"), QKeySequence(Qt::Key_Minus), [this] { board_->ZoomOut(); });
    QList<QKeySequence> outKeys = out->shortcuts();
    outKeys << QKeySequence(QKeySequence::ZoomOut);
    out->setShortcuts(outKeys);
    view->addSeparator();
    add(QTr("&Tout voir"), QKeySequence(Qt::CTRL | Qt::Key_0), [this] { board_->ZoomToFit(); });
    add(QTr("Taille &réelle"), QKeySequence(Qt::CTRL | Qt::Key_1),
        [this] { board_->ZoomToActualSize(); });
}

void MainWindow::BuildClient() {
    client_ = new QWidget(this);
    setCentralWidget(client_);
    client_->installEventFilter(this);

    // Creation order is stacking order: the board lowest, the help panel and status bar highest.
    bevel1_ = new BevelLine(client_);
    board_ = new BoardWidget(*game_, client_);
    QFont boardFont(QStringLiteral("Arial"));
    boardFont.setPixelSize(16);
    boardFont.setBold(true);
    board_->setFont(boardFont);

    preview_ = new PreviewPanel(*game_, client_);
    preview_->setGeometry(12, 44, 149, 121);
    preview_->hide();

    QFont comic(QStringLiteral("Comic Sans MS"));
    comic.setPixelSize(15);
    label6_ = new QLabel(client_);
    label5_ = new QLabel(client_);
    for (QLabel* label : {label6_, label5_}) {
        label->setFont(comic);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->hide();
    }
    label6_->move(300, 0);
    label5_->move(232, -1);
    QPalette white = label6_->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    label6_->setPalette(white);

    // The pause's cover over the board, in the board's colour; a click on it ends the pause.
    // Its word, and below it how to go on, smaller.
    pauseCover_ = new QLabel(client_);
    pauseCover_->setTextFormat(Qt::RichText);
    pauseCover_->setWordWrap(true);
    pauseCover_->setText(QStringLiteral("<div style=\"font-size:48px; font-weight:bold\">%1</div>"
                                        "<div style=\"font-size:16px\">%2</div>")
                             .arg(QTr("Pause").toHtmlEscaped(),
                                  QTr("Appuyez sur une touche pour reprendre").toHtmlEscaped()));
    pauseCover_->setAlignment(Qt::AlignCenter);
    pauseCover_->setFont(QFont(QStringLiteral("Arial")));
    pauseCover_->setAutoFillBackground(true);
    pauseCover_->installEventFilter(this);
    pauseCover_->hide();

    help_ = new HelpPanel(client_);
    help_->onClose = [this] { Guarded([this] { game_->BitBtn3Click(); }); };

    panel6_ = new BevelPanel(client_);
    panel6_->SetBevels(Bevel::Lowered, Bevel::None);
    panel7_ = new BevelPanel(panel6_);
    panel7_->SetBevels(Bevel::Lowered, Bevel::None);
    panel7_->setGeometry(1, 1, 120, kStatusHeight - 2);
    panel8_ = new BevelPanel(panel6_);
    panel8_->SetBevels(Bevel::Lowered, Bevel::None);
    panel8_->setGeometry(121, 1, kPiecesPanelWidth, kStatusHeight - 2);
    // A screen reader names the two cells and reads their text.
    panel7_->setAccessibleName(QTr("Temps"));
    panel8_->setAccessibleName(QTr("Pièces"));
    progress_ = new QProgressBar(panel6_);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->setGeometry(320, 1, 289, 20);
    // The view's zoom, in percent, shown and set beside the progress bar.
    zoom_ = new QSpinBox(panel6_);
    zoom_->setObjectName(QStringLiteral("Zoom"));
    zoom_->setPrefix(QTr("Zoom "));
    zoom_->setSuffix(QStringLiteral(" %"));
    zoom_->setKeyboardTracking(false);
    zoom_->setFocusPolicy(Qt::ClickFocus);
    zoom_->setGeometry(612, 1, 130, kStatusHeight - 2);
    connect(zoom_, &QSpinBox::valueChanged, this, [this](int percent) {
        if (!showingZoom_) board_->ZoomToPercent(percent);
    });
    // The zoom shown, and the preview over the picture's place where the view shows it.
    board_->onViewChanged = [this] {
        ShowZoom();
        PlacePreview();
    };
    ShowZoom();
    LayOutClient();
}

void MainWindow::ShowZoom() {
    const TableView& view = board_->View();
    showingZoom_ = true;
    zoom_->setRange(std::max(1, int(std::floor(view.FitZoom() * 100))),
                    int(std::ceil(view.MaxZoom() * 100)));
    zoom_->setValue(int(std::lround(view.Zoom() * 100)));
    showingZoom_ = false;
}

// Gives the board what the top line and the status bar leave: a client 449 high gives 449 - 2 - 21
// = 426. The preview and the help panel are not moved here, as the game sets their places.
void MainWindow::LayOutClient() {
    const int w = client_->width();
    const int h = client_->height();
    bevel1_->setGeometry(0, 0, w, kLineHeight);
    panel6_->setGeometry(0, h - kStatusHeight, w, kStatusHeight);
    // Keeps the height from going negative when the client is lower than the line and the status
    // bar together.
    board_->setGeometry(0, kLineHeight, w, std::max(0, h - kLineHeight - kStatusHeight));
    pauseCover_->setGeometry(board_->geometry());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pauseCover_ && event->type() == QEvent::MouseButtonPress) {
        Guarded([this] { game_->PauseClick(); });
        return true;
    }
    if (watched == client_ && event->type() == QEvent::Resize) {
        LayOutClient();
        BoardSizeChanged();
    }
    if (started_ && watched == windowHandle() && event->type() == QEvent::Expose)
        ScheduleSettleStep();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::BoardSizeChanged() {
    if (started_) ScheduleSettleStep();
}

void MainWindow::ScheduleSettleStep() {
    if (activated_ || settleQueued_) return;
    settleQueued_ = true;
    // After the events already queued: a resize and its expose come together.
    QTimer::singleShot(0, this, [this] {
        settleQueued_ = false;
        SettleStep(false);
    });
}

void MainWindow::SettleStep(bool late) {
    if (activated_) return;
    const bool exposed = windowHandle() && windowHandle()->isExposed();
    if (!created_) {
        if (!exposed && !late) return;  // its expose comes back here
        // No window manager maximized the window: give it the screen's working area itself,
        // once; its resize comes back here.
        if (const QScreen* s = screen(); s && !late && !placed_) {
            const QRect avail = s->availableGeometry();
            if (frameGeometry().width() < avail.width() * 9 / 10 ||
                frameGeometry().height() < avail.height() * 9 / 10) {
                placed_ = true;
                setGeometry(avail);
                return;
            }
        }
        CreateGame();
    }
    // The chooser comes once the window is on screen, so that it sits over it.
    if (exposed) {
        settle_->stop();
        QTimer::singleShot(0, this, [this] { ActivateGame(); });
    }
}

void MainWindow::Start() {
    if (const QScreen* s = screen()) CentreOnScreen(this, s);
    setWindowState(windowState() | Qt::WindowMaximized);
    started_ = true;
    show();
    if (QWindow* handle = windowHandle()) handle->installEventFilter(this);
    settle_->start(kSettleCapMs);
    ScheduleSettleStep();
    // On a screen of another pixel ratio the board keeps its logical size but not its pixels.
    if (QWindow* handle = windowHandle())
        connect(handle, &QWindow::screenChanged, board_, [this] { board_->FollowSize(); });
}

void MainWindow::CreateGame() {
    if (created_) return;
    // Set before FormCreate, so that a nested call made while the game loads returns at once.
    created_ = true;
    Guarded([this] { game_->FormCreate(); });
    // The help text is asked for after FormCreate has run.
    help_->SetDocument(game_->HelpDocument());
    board_->SetLive(true);
    board_->RequestRepaint();
    board_->setFocus();
}

void MainWindow::ActivateGame() {
    // Runs once, and only after CreateGame, however often it is called.
    if (activated_ || !created_) return;
    activated_ = true;
    Guarded([this] { game_->FormActivate(); });
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Any key ends a pause.
    if (created_ && game_->Paused()) {
        // The key that ends the pause is used up here and has no other effect.
        Guarded([this] { game_->PauseClick(); });
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && created_)
        Guarded([this] { game_->FormMinimized(isMinimized()); });
    if (event->type() == QEvent::WindowStateChange && started_) ScheduleSettleStep();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A solution or a glide would go on with the window gone: end them so that the program ends.
    bool close = true;
    Guarded([&] { close = game_->FormClose(); });
    if (!close) {
        event->ignore();
        return;
    }
    timer_->stop();
    QMainWindow::closeEvent(event);
}

// A message raised while a dialog is open takes that dialog as parent, so it appears above it and
// not behind. The const_cast is needed because this method is const while a parent must be a plain
// pointer.
QWidget* MainWindow::DialogParent() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return const_cast<MainWindow*>(this);
}

// ---- GameWindow

int MainWindow::BoardWidth() const {
    // Counted in the board's framebuffer, whereas ClientWidth and ScreenWidth give Qt's logical
    // pixels. The two differ when the device pixel ratio is not 1.
    return board_->FramebufferSize().width();
}
int MainWindow::BoardHeight() const {
    return board_->FramebufferSize().height();
}

double MainWindow::DevicePixelRatio() const {
    return board_->Ratio();
}

int MainWindow::ScreenWidth() const {
    const QScreen* s = screen();
    // Gives 0 when the window has no screen.
    return s ? s->geometry().width() : 0;
}

int MainWindow::ClientWidth() const {
    return client_->width();
}

TColor MainWindow::ButtonFace() const {
    // The same palette role colours the pause cover, so both have to change together.
    const QColor c = palette().color(QPalette::Button);
    return RGB(c.red(), c.green(), c.blue());
}

Rect MainWindow::VisibleTable() const {
    return board_->VisibleTable();
}

void MainWindow::PressOnEmptyTable() {
    board_->PanWithLeftButton();
}

void MainWindow::ShowWholeTable() {
    board_->ZoomToFit();
}

void MainWindow::InvalidateBoard(const Rect& r) {
    // QRect takes a corner and a size here, not two corners.
    board_->UpdateFramebufferRect(QRect(r.left, r.top, r.Width(), r.Height()));
}

void MainWindow::RequestBoardRepaint() {
    board_->RequestRepaint();
}

void MainWindow::SetTimeText(const std::string& text) {
    panel7_->SetText(FromUtf8(text));
}
void MainWindow::SetPiecesText(const std::string& text) {
    const QString shown = FromUtf8(text);
    panel8_->SetText(shown);
    // A longer text (the edge filter's note) widens the panel, and the bar moves along.
    const int width =
        std::max(kPiecesPanelWidth, panel8_->fontMetrics().horizontalAdvance(shown) + 12);
    panel8_->setGeometry(121, 1, width, kStatusHeight - 2);
    // The bar keeps its right end, before the zoom.
    const int left = 121 + width + 3;
    progress_->setGeometry(left, 1, std::max(40, kProgressRight - left), 20);
}

// Starts a new run of the bar: a maximum of 0 becomes the range 0..1.
void MainWindow::SetProgressMax(int max) {
    // A range of 0..0 would turn the bar into a busy indicator.
    progress_->setRange(0, std::max(max, 1));
    // No real position is negative, so the next SetProgress cannot be mistaken for one already
    // painted.
    progressPixels_ = -1;
}

void MainWindow::SetProgress(int position) {
    // QProgressBar ignores a value outside its range, so an overshoot is brought to the end
    // instead of leaving the bar short of it.
    const int value = std::clamp(position, progress_->minimum(), progress_->maximum());
    // QProgressBar repaints itself at once on a large enough step; the pace is set here.
    // Turning updates back on leaves a paint pending, so the last value shows once events run.
    progress_->setUpdatesEnabled(false);
    progress_->setValue(value);
    progress_->setUpdatesEnabled(true);

    // The game calls this from long loops that process no events, so the bar is painted now:
    // but a paint costs more than a step of the cut, so only when the bar moved by a pixel, and
    // no more often than the screen refreshes (its ends always show at once).
    const int pixels = int(qint64(value) * progress_->width() / std::max(1, progress_->maximum()));
    // With a bar 289 wide and a maximum of 1000, values 500 and 501 both give pixel 144 and the
    // second is skipped, while 502 gives 145. The product is taken in 64 bits because at that
    // width an int would overflow above about 7.4 million.
    if (pixels == progressPixels_ || !progress_->isVisible()) return;
    const bool end = value == progress_->minimum() || value == progress_->maximum();
    // progressPainted_ is not valid before the first paint, so that one is not held back.
    if (!end && progressPainted_.isValid() && progressPainted_.elapsed() < kProgressFrameMs) {
        return;
    }
    // Noted only when a paint follows, so later values are compared with what is really on screen.
    progressPixels_ = pixels;
    progressPainted_.start();
    // repaint() draws at once without running the event loop, so no click or timer can enter the
    // game from here.
    progress_->repaint();
}

void MainWindow::SetMenuEnabled(MenuItem item, bool enabled) {
    actions_[std::size_t(item)]->setEnabled(enabled);
}

void MainWindow::SetMenuCaption(MenuItem item, const std::string& caption) {
    actions_[std::size_t(item)]->setText(FromUtf8(caption));
}

void MainWindow::SetMenuChecked(MenuItem item, bool checked) {
    // setChecked does not send triggered, so setting the mark does not call the game back.
    actions_[std::size_t(item)]->setChecked(checked);
}

void MainWindow::ShowCongratulation(const std::string& text) {
    const QString t = FromUtf8(text);
    label5_->setText(t);
    label6_->setText(t);
    label5_->adjustSize();
    label6_->adjustSize();
    // Board and client share their left edge; the labels sit at the board's top.
    const int left = (board_->width() - label5_->width()) / 2;
    label5_->move(left, -1);
    label6_->move(left + 1, 0);
    label6_->show();
    label5_->show();
    board_->Announce(t);
}

void MainWindow::ShowPieceCursor(int piece, const Rect& area, const std::string& description) {
    board_->ShowPieceCursor(piece, area, FromUtf8(description));
}

void MainWindow::Announce(const std::string& text) {
    board_->Announce(FromUtf8(text));
}

void MainWindow::ShowPauseCover(bool shown) {
    if (shown) {
        QPalette palette = pauseCover_->palette();
        // The table's own colour, the one its floor is filled with, and a text that shows on it.
        const TColor table = game_->TableColour();
        const QColor colour(int(table & 0xFF), int((table >> 8) & 0xFF), int((table >> 16) & 0xFF));
        palette.setColor(QPalette::Window, colour);
        palette.setColor(QPalette::WindowText, colour.lightness() < 128 ? Qt::white : Qt::black);
        pauseCover_->setPalette(palette);
        pauseCover_->setGeometry(board_->geometry());
        pauseCover_->raise();
        help_->raise();
        pauseCover_->show();
        board_->Announce(QTr("Pause"));
    } else {
        pauseCover_->hide();
        board_->Announce(QTr("Reprise de la partie"));
    }
}

void MainWindow::HideCongratulation() {
    label5_->hide();
    label6_->hide();
}

// A timer already running is left alone, since starting it again would lengthen the current
// second.
void MainWindow::SetTimerEnabled(bool enabled) {
    if (!enabled)
        timer_->stop();
    else if (!timer_->isActive())
        timer_->start();
}

// Qt keeps override cursors on a stack. busy_ lets repeated calls through only once, so each push
// is matched by one pop.
void MainWindow::SetBusyCursor(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void MainWindow::ShowMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, kApplicationName, MessageText(text), QMessageBox::Ok,
                    DialogParent());
    // Without this, text that looks like markup, in a file name for example, would be formatted
    // instead of shown.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool MainWindow::AskYesNo(const std::string& text) {
    QMessageBox box(QMessageBox::Question, kApplicationName, MessageText(text),
                    QMessageBox::Yes | QMessageBox::No, DialogParent());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // Closing the box or pressing Escape counts as no, while Enter takes the default, yes.
    return box.exec() == QMessageBox::Yes;
}

ModalResult MainWindow::RunPictureChooser() {
    CentreOnScreen(form3_, screen());
    return ToResult(form3_->exec());
}

ModalResult MainWindow::RunGameOptions() {
    // The dialog is made once and reused, so its controls are set from the game before each
    // showing.
    form2_->Sync();
    // A dialog is moved in screen coordinates: this puts it near the top left corner, leaving much
    // of the board in view.
    form2_->move(4, 40);
    return ToResult(form2_->exec());
}

ModalResult MainWindow::RunOptions() {
    form4_->Sync();
    CentreOnScreen(form4_, screen());
    return ToResult(form4_->exec());
}

std::string MainWindow::RunGamesInProgress() {
    // Made on first use and kept for later ones.
    if (games_ == nullptr) games_ = new GamesInProgressDialog(*game_, this);
    games_->Fill();
    CentreOnScreen(games_, screen());
    games_->exec();
    // The result of exec() is not needed: Fill empties the choice and only an accepted game sets
    // it, so "" means that nothing was chosen.
    return games_->Chosen();
}

void MainWindow::RunAbout() {
    CentreOnScreen(about_, screen());
    about_->exec();
}

void MainWindow::SetPreviewBounds(int left, int top, int width, int height) {
    previewBounds_ = QRect(left, top, std::max(0, width), std::max(0, height));
    PlacePreview();
}

void MainWindow::PlacePreview() {
    const TableView& view = board_->View();
    const bool identity = view.OneToOne() && view.Origin().x == 0 && view.Origin().y == 0;
    if (!game_->PreviewOnPicture() || identity) {
        preview_->setGeometry(previewBounds_);
        preview_->SetShownPicture({});
        return;
    }
    // Over the picture's place, as the view shows it: the panel is the part of it inside the
    // board, the picture drawn at the view's zoom.
    const QPoint at = board_->pos();
    const QRect shown = board_->ShownArea(previewBounds_.translated(-at)).translated(at);
    const QRect panel = shown.intersected(board_->geometry());
    preview_->setGeometry(panel);
    const int inset = preview_->PaintArea().left();
    preview_->SetShownPicture(
        shown.translated(-panel.topLeft()).adjusted(inset, inset, -inset, -inset));
}

void MainWindow::SetPreviewVisible(bool visible) {
    preview_->setVisible(visible);
}
void MainWindow::RepaintPreview() {
    // Only schedules a paint, so several requests in one turn of the event loop are drawn once.
    preview_->update();
}

void MainWindow::ShowHelpPanel(int left, int top, int width, int height) {
    // Placed before it is shown, so the panel does not appear first at its old place.
    help_->Place(left, top, std::max(0, width), std::max(0, height));
    help_->show();
}

void MainWindow::HideHelpPanel() {
    help_->hide();
}

void MainWindow::ProcessMessages() {
    // Timers, keys and clicks are delivered inside this call, so the game can be entered again
    // before it returns.
    QCoreApplication::processEvents();
}

void MainWindow::Sleep(int milliseconds) {
    // Blocks the window's thread, and no events are handled meanwhile. The test matters because a
    // negative number would become an enormous unsigned wait.
    if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void MainWindow::CloseWindow() {
    // Goes through closeEvent, so the game's FormClose runs as it does for the title bar's button.
    close();
}

void MainWindow::RequestFeedbackTick(int milliseconds) {
    // A new request replaces one still waiting. With 0 the tick comes on the next turn of the
    // event loop, not inside this call.
    feedback_->start(std::max(0, milliseconds));
}

// Each sound is loaded when first asked for, then kept as a child of the window and played again
// from memory. A value past the end of sounds_ is ignored.
void MainWindow::PlaySound(GameSound sound) {
    const std::size_t i = std::size_t(sound);
    if (i >= sounds_.size()) return;
    if (!sounds_[i]) {
        // Indexed by the value of GameSound, so the order of the files must follow the enum's.
        static const char* const kFiles[] = {"qrc:/sounds/snap.wav", "qrc:/sounds/join.wav",
                                             "qrc:/sounds/completion.wav"};
        sounds_[i] = new QSoundEffect(this);
        sounds_[i]->setSource(QUrl(QString::fromLatin1(kFiles[i])));
        sounds_[i]->setVolume(0.6f);
    }
    sounds_[i]->play();
}

}  // namespace morcel
