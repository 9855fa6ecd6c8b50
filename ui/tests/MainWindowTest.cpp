// The main window as the game's window: menus, status bar, labels, panels, board painting, the
// mouse, quitting, message boxes and the error report.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>
#include <memory>
#include <new>

#include "game/Game.h"
#include "game/Pieces.h"
#include "game/tests/GameFixture.h"
#include "ui/BevelPanel.h"
#include "ui/BoardWidget.h"
#include "ui/ErrorReport.h"
#include "ui/GamesInProgressDialog.h"
#include "ui/HelpPanel.h"
#include "ui/MainWindow.h"
#include "ui/MessageText.h"
#include "ui/PreviewPanel.h"
#include "ui/ProgramIcon.h"
#include "ui/tests/Session.h"
#include "ui/tests/UiTests.h"

namespace morcel {

namespace {

// Records the regions of the paint events a widget receives.
class PaintSpy : public QObject {
  public:
    // Qt drops an event filter when the filter object is destroyed, so a spy on the test's stack
    // needs no removal of its own.
    explicit PaintSpy(QWidget* w) { w->installEventFilter(this); }
    // One entry per paint event, in the order received. A test clears it to start a new count.
    QVector<QRegion> regions;
    // The union starts from a null rectangle, which adds nothing to it. With no paint recorded the
    // result stays null, and its zero area would pass a test for a small repaint, so the drag
    // tests first check that regions is not empty.
    QRect Bounds() const {
        QRect r;
        for (const QRegion& g : regions) r |= g.boundingRect();
        return r;
    }

  protected:
    // Returning false lets the event go on to the widget, which paints as usual. Returning true
    // would swallow the paint.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }
};

// Dismisses every dialog and message box that opens while it lives, as Escape would.
class DismissModals {
  public:
    // A dialog run with exec() holds the test inside a nested event loop, where the test's next
    // line cannot close it. A timer still fires in that loop, so the dismisser polls every 10 ms.
    // It must therefore exist before the action that opens the dialog.
    DismissModals() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The cast gives null when no modal widget is open and when the open one is not a
            // dialog. A message box passes, since QMessageBox derives from QDialog.
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal || !modal->isVisible()) return;
            ++count_;
            modal->reject();
        });
        timer_.start();
    }
    // Counts the ticks that found a visible dialog. A dialog still visible at the next tick would
    // count again, so callers ask for at least one and not for an exact number.
    int Count() const { return count_; }

  private:
    // The lambda captures this without a context object. That holds because the connection ends
    // with its sender, and the sender is this member.
    QTimer timer_;
    int count_ = 0;
};

// A separator becomes "-", so that comparing two lists also checks where the separators stand.
QStringList Texts(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

}  // namespace

// QTest::qExec finds the private slots through the meta-object and runs each as one test. Each
// slot makes a Session of its own, so options, panels and captions changed by one test do not
// reach the next.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void menusHaveTheirCaptionsAndFollowTheGame() {
        Session s;
        MainWindow& w = *s.window;
        const QList<QAction*> top = w.menuBar()->actions();
        // The positions in this list are the indices used below: 1 is "&Nouveau Jeu", 3
        // "&Édition", 4 "&Pièces", 5 "P&lateaux", 8 "A&ffichage", 9 "&Aide". A failed QCOMPARE
        // leaves the test function, so top is not indexed further when the menu bar has another
        // shape.
        QCOMPARE(Texts(top),
                 (QStringList{"&Quitter", "&Nouveau Jeu", "&Options..", "&Édition", "&Pièces",
                              "P&lateaux", "&Voir l'image", "&Solution", "A&ffichage", "&Aide"}));
        QCOMPARE(top[0], w.Action(MenuItem::Quitter));
        QVERIFY(top[0]->menu() == nullptr);
        QCOMPARE(Texts(top[1]->menu()->actions()),
                 (QStringList{"&Nouvelle Image", "&Recommencer", "&Parties en cours..."}));
        QCOMPARE(Texts(top[3]->menu()->actions()),
                 (QStringList{"&Annuler", "&Rétablir", "-", "&Pause"}));
        QCOMPARE(w.Action(MenuItem::Annuler)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        // The order counts: Qt shows the first shortcut of the list beside the menu entry, and the
        // second one works without being shown.
        QCOMPARE(w.Action(MenuItem::Retablir)->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
        QCOMPARE(Texts(top[4]->menu()->actions()),
                 (QStringList{"&Assembler les pièces voisines", "&Fixer les pièces placées", "-",
                              "&Étaler les pièces", "&Trier les bords", "-",
                              "&Montrer seulement les bords", "Fantôme de l'&image"}));
        QCOMPARE(Texts(top[5]->menu()->actions()),
                 (QStringList{"&Nouveau plateau...", "&Trier dans des plateaux...",
                              "Tout &remettre sur la table"}));
        QCOMPARE(Texts(top[8]->menu()->actions()),
                 (QStringList{"&Agrandir", "Ré&duire", "-", "&Tout voir", "Taille &réelle"}));
        QCOMPARE(Texts(top[9]->menu()->actions()),
                 (QStringList{"R&ubriques d'aide", "-", "&A propos ..."}));

        // No two entries of one menu share an accelerator.
        const auto accelerators = [](const QList<QAction*>& actions) {
            // Takes the letter after the first "&", in lower case: "P&lateaux" gives "l" and
            // "&Étaler les pièces" gives "é". Entries without "&", such as separators, are passed
            // over.
            QStringList keys;
            for (QAction* a : actions) {
                const int at = a->text().indexOf('&');
                if (at >= 0) keys << a->text().mid(at + 1, 1).toLower();
            }
            return keys;
        };
        for (const QList<QAction*>& menu :
             {top, top[1]->menu()->actions(), top[3]->menu()->actions(), top[4]->menu()->actions(),
              top[5]->menu()->actions(), top[8]->menu()->actions(), top[9]->menu()->actions()}) {
            const QStringList keys = accelerators(menu);
            // The set drops repeated letters, so the sizes agree only when all are different. For
            // the menu bar these are q, n, o, é, p, l, v, s, f and a: ten entries, ten letters.
            QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        }

        // The two options are check marks that follow the game.
        QAction* join = w.Action(MenuItem::Assembler);
        QVERIFY(join->isCheckable() && !join->isChecked());
        QVERIFY(w.Action(MenuItem::Fixer)->isCheckable());
        QVERIFY(!w.Action(MenuItem::Etaler)->isCheckable());
        QVERIFY(!w.Action(MenuItem::TrierBords)->isCheckable());
        QVERIFY(w.Action(MenuItem::MontrerBords)->isCheckable());
        QVERIFY(w.Action(MenuItem::Fantome)->isCheckable());
        // trigger() acts as a click does, so it runs the handler as well as toggling the mark. The
        // option and the mark are both checked, because either could change without the other.
        join->trigger();
        QVERIFY(s.game().Options().PiecesMenu.JoinNeighbours);
        QVERIFY(join->isChecked());
        w.Action(MenuItem::Fixer)->trigger();
        QVERIFY(s.game().Options().PiecesMenu.LockPlaced);
        join->trigger();
        QVERIFY(!s.game().Options().PiecesMenu.JoinNeighbours);
        QVERIFY(!join->isChecked());

        // The game's creation disables the two game entries; the rest stay enabled.
        QVERIFY(!w.Action(MenuItem::VoirImage)->isEnabled());
        QVERIFY(!w.Action(MenuItem::Solution)->isEnabled());
        QVERIFY(w.Action(MenuItem::Quitter)->isEnabled());
        QVERIFY(w.Action(MenuItem::Options)->isEnabled());

        w.SetMenuCaption(MenuItem::VoirImage, "&Cacher l'image");
        // Solution starts disabled and Quitter enabled, so these two calls change the state in
        // both directions.
        w.SetMenuEnabled(MenuItem::Solution, true);
        w.SetMenuEnabled(MenuItem::Quitter, false);
        QCOMPARE(w.Action(MenuItem::VoirImage)->text(), QStringLiteral("&Cacher l'image"));
        QVERIFY(w.Action(MenuItem::Solution)->isEnabled());
        QVERIFY(!w.Action(MenuItem::Quitter)->isEnabled());
    }

    void f1ShowsTheHelpAsItsMenuEntryDoes() {
        Session s;
        Internals(s.game()).SetHelpLoaded(true);
        // A window's shortcuts answer only while that window is active. Without the wait, the key
        // could arrive too early and do nothing.
        s.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
        QVERIFY(!s.window->Panel3()->isVisible());
        QTest::keyClick(s.window.get(), Qt::Key_F1);
        QVERIFY(s.window->Panel3()->isVisible());
    }

    // Each command's keys are shown in its menu and run the command's own handler: Ctrl+Q
    // quits as "&Quitter" does, the settings file written and the window closed.
    void menuShortcutsRunTheirCommands() {
        const struct {
            MenuItem item;
            QKeySequence keys;
            // This text is compared with what the menu shows, and it also names the failing row in
            // the messages below.
            const char* shown;
        } rows[] = {
            {MenuItem::AfficherAide, QKeySequence(Qt::Key_F1), "F1"},
            {MenuItem::VoirImage, QKeySequence(Qt::CTRL | Qt::Key_I), "Ctrl+I"},
            {MenuItem::Recommencer, QKeySequence(Qt::CTRL | Qt::Key_R), "Ctrl+R"},
            {MenuItem::Options, QKeySequence(Qt::CTRL | Qt::Key_O), "Ctrl+O"},
            {MenuItem::NouvelleImage, QKeySequence(Qt::CTRL | Qt::Key_N), "Ctrl+N"},
            {MenuItem::Quitter, QKeySequence(Qt::CTRL | Qt::Key_Q), "Ctrl+Q"},
        };
        for (const auto& row : rows) {
            // A new session for each row: Quitter closes the window, and other rows leave a panel
            // open or a caption changed.
            Session s;
            s.Deal();
            Internals(s.game()).SetHelpLoaded(true);
            MainWindow& w = *s.window;
            // A disabled action ignores its shortcut, and this entry is disabled when the game is
            // created. It is enabled here whatever the deal has left.
            w.SetMenuEnabled(MenuItem::VoirImage, true);
            QAction* action = w.Action(row.item);
            QCOMPARE(action->shortcut(), row.keys);
            QCOMPARE(action->shortcut().toString(QKeySequence::NativeText),
                     QString::fromLatin1(row.shown));
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // Made before the key is sent, because the Options and NouvelleImage rows open a
            // dialog that must be dismissed for the test to go on. Being declared after the
            // session, it is also destroyed before the window.
            DismissModals dismiss;
            QSignalSpy triggered(action, &QAction::triggered);
            const QKeyCombination key = row.keys[0];
            QTest::keyClick(&w, key.key(), key.keyboardModifiers());
            // Exactly one trigger. If two actions of the window shared the keys, Qt would report
            // the shortcut as ambiguous and trigger neither, leaving the count at 0.
            QTRY_VERIFY2(triggered.count() == 1, row.shown);
            switch (row.item) {
                case MenuItem::AfficherAide:
                    QVERIFY(w.Panel3()->isVisible());
                    break;
                case MenuItem::VoirImage:
                    QCOMPARE(action->text(), QStringLiteral("&Cacher l'image"));
                    break;
                case MenuItem::Options:
                case MenuItem::NouvelleImage:
                    QVERIFY(dismiss.Count() >= 1);  // its dialog opened
                    break;
                case MenuItem::Quitter:
                    QTRY_VERIFY(QFile::exists(s.SettingsFile()));
                    QVERIFY(!w.isVisible());
                    break;
                // For Recommencer the trigger counted above is the whole check.
                default:
                    break;
            }
        }
    }

    // In the open "&Pièces" menu, "e" chooses "&Étaler les pièces" as "é" does; the other
    // letters keep their entries.
    void anAccentedAcceleratorAnswersItsPlainLetter() {
        Session s;
        MainWindow& w = *s.window;
        // The menu is reached through the action: associatedObjects() lists what the action was
        // added to, and its first entry is expected to be the "&Pièces" menu. The empty list is
        // handled first because [0] on it is out of range. If the entry is not a menu, the cast
        // gives null and the next check fails.
        QMenu* pieces =
            w.Action(MenuItem::Etaler)->associatedObjects().isEmpty()
                ? nullptr
                : qobject_cast<QMenu*>(w.Action(MenuItem::Etaler)->associatedObjects()[0]);
        QVERIFY(pieces);
        // The first two rows send the same key code and differ only in the text, so the letter has
        // to be matched without regard to case. The third row's text is "é" in UTF-8.
        const struct {
            Qt::Key key;
            const char* text;
            MenuItem chosen;
        } cases[] = {
            {Qt::Key_E, "e", MenuItem::Etaler},
            {Qt::Key_E, "E", MenuItem::Etaler},
            {Qt::Key_Eacute, "\xC3\xA9", MenuItem::Etaler},
            {Qt::Key_F, "f", MenuItem::Fixer},
        };
        for (const auto& c : cases) {
            // A disabled entry does not answer its letter, so the entry is enabled before each
            // pass, whatever the previous choice did to it.
            w.SetMenuEnabled(MenuItem::Etaler, true);
            QSignalSpy triggered(w.Action(c.chosen), &QAction::triggered);
            // popup() returns at once, where exec() would hold the test until the menu closed, so
            // the test can send the key itself.
            pieces->popup(w.mapToGlobal(QPoint(40, 40)));
            QVERIFY(QTest::qWaitForWindowExposed(pieces));
            // sendKeyEvent takes the key and its text separately, which the "é" row needs. The
            // event goes straight to the menu, as it would while the popup has the keyboard.
            QTest::sendKeyEvent(QTest::Click, pieces, c.key, QString::fromUtf8(c.text),
                                Qt::NoModifier);
            QTRY_VERIFY2(triggered.count() == 1, c.text);
            // The menu must be closed before the next pass opens it again.
            QTRY_VERIFY(!pieces->isVisible());
        }
    }

    // Escape closes the help panel as its "Fermer" button does, also from inside its text.
    void escapeClosesTheHelpPanel() {
        Session s;
        Internals(s.game()).SetHelpLoaded(true);
        MainWindow& w = *s.window;
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Two places for the focus: the board, and the help's text field, which receives Escape
        // before the window does and could keep it to itself.
        for (QWidget* focus : {static_cast<QWidget*>(w.PaintBox1()),
                               static_cast<QWidget*>(w.Panel3()->RichEdit1())}) {
            QTest::keyClick(&w, Qt::Key_F1);
            QVERIFY(w.Panel3()->isVisible());
            // Focus is given only once the panel is open, since a hidden widget does not hold the
            // keyboard focus.
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Escape);
            QVERIFY(!w.Panel3()->isVisible());
        }
    }

    void pauseCoverHidesTheWholeBoard() {
        Session s;
        QCOMPARE(s.window->Action(MenuItem::Pause)->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(Qt::Key_P), QKeySequence(Qt::Key_Pause)}));
        QLabel* cover = s.window->PauseCover();
        QVERIFY(!cover->isVisible());
        s.window->ShowPauseCover(true);
        QVERIFY(cover->isVisible());
        // It says how to go on, on the table's own colour.
        QVERIFY(cover->text().contains(QStringLiteral(">Pause<")));
        QVERIFY(cover->text().contains(QStringLiteral("Appuyez sur une touche pour reprendre")));
        QCOMPARE(cover->geometry(), s.window->PaintBox1()->geometry());
        QCOMPARE(cover->palette().color(QPalette::Window),
                 s.window->palette().color(QPalette::Button));
        // The colour option is changed while the cover is hidden, so the next ShowPauseCover(true)
        // has to pick up the new value.
        s.window->ShowPauseCover(false);
        s.game().Options().Form4.CustomTableColour = true;
        s.game().Options().Form4.TableColour = 0x204010;  // a dark green, as 0x00BBGGRR
        s.window->ShowPauseCover(true);
        // The low byte is red: 0x204010 splits into red 0x10, green 0x40 and blue 0x20, which is
        // the order QColor takes.
        QCOMPARE(cover->palette().color(QPalette::Window), QColor(0x10, 0x40, 0x20));
        QCOMPARE(cover->palette().color(QPalette::WindowText), QColor(Qt::white));
        s.window->ShowPauseCover(false);
        QVERIFY(!cover->isVisible());
    }

    void theIconComesAtEverySizeSharpAtAnyPixelRatio() {
        const QIcon icon = ProgramIcon();
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                     qPrintable(QString::number(size)));
        }
        // The logical size stays 32 while the pixmap grows with the ratio: at 1.5 it is 48 device
        // pixels wide, at 3.0 it is 96. The factor 1.5 shows that ratios between whole numbers
        // work too.
        for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
            const QPixmap p = ProgramIconPixmap(32, ratio);
            QCOMPARE(p.devicePixelRatio(), ratio);
            QCOMPARE(p.size(), QSize(qRound(32 * ratio), qRound(32 * ratio)));
            // Drawn, not blank: the piece covers the middle of the picture.
            QCOMPARE(qAlpha(p.toImage().pixel(p.width() / 2, p.height() / 2)), 255);
        }
        Session s;
        QVERIFY(s.window->windowIcon().availableSizes().contains(QSize(256, 256)));
    }

    void progressBarPaintsAtMostOncePerFrameYetKeepsMoving() {
        Session s;
        MainWindow& w = *s.window;
        QProgressBar* bar = w.ProgressBar1();
        PaintSpy spy(bar);
        // Paints allowed in `ms` of a loop without events: the first at once, then one a frame.
        const auto allowed = [](qint64 ms) { return 2 + int(ms / 16); };

        w.SetProgressMax(2000);
        // Lets the paint caused by the new maximum happen before the regions are cleared, so that
        // it does not count against the loop.
        QTest::qWait(20);
        spy.regions.clear();
        QElapsedTimer t;
        t.start();
        // No event runs inside this loop, so a paint merely queued with update() would not be seen
        // here. The ones counted are those that SetProgress makes at once.
        for (int i = 1; i < 2000; ++i) w.SetProgress(i);
        const int fast = int(spy.regions.size());
        QVERIFY(fast >= 1);
        // The time is read after the loop, so the budget covers at least the loop's own duration.
        // A loop of 100 ms may paint 2 + 100 / 16 = 8 times, far below its 1999 steps.
        QVERIFY2(fast <= allowed(t.elapsed()), qPrintable(QString::number(fast)));
        QCOMPARE(bar->value(), 1999);
        // The last value, if its paint was skipped, shows as soon as events run.
        QTest::qWait(20);
        QVERIFY(int(spy.regions.size()) > fast);

        // A slow loop, about a millisecond a step, as a long cut: the bar keeps moving.
        w.SetProgressMax(120);
        w.SetProgress(0);
        QTest::qWait(20);
        spy.regions.clear();
        t.start();
        // 119 steps of at least 1 ms take at least 119 ms, which allows 2 + 7 = 9 paints or more.
        // The test asks for only 3, so a busy machine does not fail it.
        for (int i = 1; i < 120; ++i) {
            QElapsedTimer step;
            step.start();
            // A busy wait of 1,000,000 ns. QTest::qWait would run events, and queued paints would
            // then hide a bar that does not move by itself.
            while (step.nsecsElapsed() < 1000000) {
            }
            w.SetProgress(i);
        }
        const int slow = int(spy.regions.size());
        QVERIFY2(slow >= 3, qPrintable(QString::number(slow)));
        QVERIFY2(slow <= allowed(t.elapsed()), qPrintable(QString::number(slow)));
        // Its ends show at once, however recent the last paint.
        w.SetProgress(120);
        // No event has run since the loop, so the one additional paint was made inside SetProgress
        // itself.
        QCOMPARE(int(spy.regions.size()), slow + 1);
        w.SetProgress(0);
        QCOMPARE(int(spy.regions.size()), slow + 2);
    }

    void statusBarLabelsAndPanelsShowWhatTheGameSets() {
        Session s;
        MainWindow& w = *s.window;
        w.SetTimeText("1 mn 5 s");
        w.SetPiecesText("12 / 48 pièces");
        QCOMPARE(w.Panel7()->Text(), QStringLiteral("1 mn 5 s"));
        QCOMPARE(w.Panel8()->Text(), QStringLiteral("12 / 48 pièces"));
        // The parts of the status bar stand side by side: Panel7 ends where Panel8 begins, at 1 +
        // 120 = 121, and Panel8 ends at 317, 3 pixels before the progress bar.
        QCOMPARE(w.Panel7()->geometry(), QRect(1, 1, 120, 19));
        QCOMPARE(w.Panel8()->geometry(), QRect(121, 1, 196, 19));
        QCOMPARE(w.ProgressBar1()->geometry(), QRect(320, 1, 289, 20));
        w.SetProgressMax(10);
        w.SetProgress(4);
        QCOMPARE(w.ProgressBar1()->value(), 4);
        // A value above the maximum shows as the maximum. QProgressBar::setValue ignores a value
        // out of range and would have left 4, so the window has to limit it first.
        w.SetProgress(99);
        QCOMPARE(w.ProgressBar1()->value(), 10);

        // The board fills the client area between the line and the status bar.
        QCOMPARE(w.PaintBox1()->geometry(),
                 QRect(0, 2, w.Client()->width(), w.Client()->height() - 2 - 21));
        QCOMPARE(w.BoardWidth(), w.PaintBox1()->width());

        w.SetTimerEnabled(false);
        QVERIFY(!w.Timer1()->isActive());
        w.SetTimerEnabled(true);
        QVERIFY(w.Timer1()->isActive());
        QCOMPARE(w.Timer1()->interval(), 1000);

        w.ShowCongratulation("Félicitations, Puzzle réussi en 5 mn 12 s.");
        QVERIFY(w.Label5()->isVisible() && w.Label6()->isVisible());
        QCOMPARE(w.Label5()->text(), QStringLiteral("Félicitations, Puzzle réussi en 5 mn 12 s."));
        // Centred with an integer division: on a board 800 wide, a label of 301 stands at (800 -
        // 301) / 2 = 249.
        QCOMPARE(w.Label5()->x(), (w.BoardWidth() - w.Label5()->width()) / 2);
        QCOMPARE(w.Label6()->pos(), w.Label5()->pos() + QPoint(1, 1));
        QCOMPARE(w.Label6()->palette().color(QPalette::WindowText), QColor(Qt::white));
        w.HideCongratulation();
        QVERIFY(!w.Label5()->isVisible() && !w.Label6()->isVisible());

        w.SetPreviewBounds(2, 2, 140, 106);
        w.SetPreviewVisible(true);
        QCOMPARE(w.Panel2()->geometry(), QRect(2, 2, 140, 106));
        // The paint area is in the panel's own coordinates and leaves 2 pixels on each side: 140 -
        // 4 = 136 and 106 - 4 = 102.
        QCOMPARE(w.Panel2()->PaintArea(), QRect(2, 2, 136, 102));

        w.ShowHelpPanel(140, 24, 620, 460);
        HelpPanel* help = w.Panel3();
        QVERIFY(help->isVisible());
        QCOMPARE(help->geometry(), QRect(140, 24, 620, 460));
        // The layout leaves a margin of 4 around the panel. The button strip starts at 460 - 4 -
        // 29 = 427, and the text field, 4 + 423 high, ends exactly there.
        QCOMPARE(help->Panel4()->geometry(), QRect(4, 460 - 4 - 29, 612, 29));
        QCOMPARE(help->BitBtn3()->geometry(), QRect((620 - 97) / 2, 3, 97, 25));
        QCOMPARE(help->BitBtn3()->text(), QStringLiteral("Fermer"));
        QCOMPARE(help->RichEdit1()->geometry(), QRect(4, 4, 612, 460 - 8 - 29));
        QCOMPARE(help->RichEdit1()->palette().color(QPalette::Base), QColor(0xFF, 0xF9, 0xD5));
        QVERIFY(!help->RichEdit1()->isReadOnly());
        w.HideHelpPanel();
        QVERIFY(!help->isVisible());
    }

    // With "Assembler les pièces voisines" on, a piece dropped beside its neighbour joins it,
    // and a drag of either moves both, repainting around them only.
    void dragWithTheMouseMovesAJoinedPair() {
        Session s;
        s.Deal();
        Game& g = s.game();
        QVERIFY(g.Table().Pool != nullptr);
        BoardWidget* board = s.window->PaintBox1();
        s.window->Action(MenuItem::Assembler)->trigger();
        QVERIFY(g.Options().PiecesMenu.JoinNeighbours);

        // Pieces 1 and 2 on top, apart, at the board's top-left.
        const auto centre = [&g](int n) {
            // The piece's hot spot in board coordinates: its position plus an offset inside the
            // piece. The tests press here to pick the piece up.
            return QPoint(g.Table().Pool->PositionX(n) + g.Table().Pool->HotSpotX(n),
                          g.Table().Pool->PositionY(n) + g.Table().Pool->HotSpotY(n));
        };
        g.Table().Pool->SetPosition(1, 10, 10);
        g.Table().Pool->SetPosition(2, 10, 200);
        // Each raise takes a new layer number above the highest in use. Without it, another piece
        // lying over the hot spot could be picked up instead.
        g.Table().Pool->BringToTop(1, ++Internals(g).Table().TopLayer);
        g.Table().Pool->BringToTop(2, ++Internals(g).Table().TopLayer);
        g.Table().Pool->Update();
        // Joined neighbours lie as far apart as their homes do. With piece 1 at (10, 10), if home
        // 2 were 60 pixels to the right of home 1, beside would be (70, 10).
        const QPoint beside(10 + HomeOf(g, 2).x - HomeOf(g, 1).x,
                            10 + HomeOf(g, 2).y - HomeOf(g, 1).y);

        // Piece 2 dropped 5 pixels off its place beside piece 1: it joins at the exact place.
        QPoint press = centre(2);
        QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, press);
        // The value 0 stands for no drag, as piece numbers start at 1. It makes a failed press
        // show as a plain mismatch and avoids reading an empty optional.
        QCOMPARE(g.CurrentDrag() ? g.CurrentDrag()->piece : 0, 2);
        // The piece follows the pointer, so the pointer moves by the piece's way from (10, 200) to
        // beside, plus the error. With beside at (70, 10) that is (65, -194): the piece is let go
        // at (75, 6) and must settle at (70, 10).
        const QPoint drop = press + beside - QPoint(10, 200) + QPoint(5, -4);
        QTest::mouseMove(board, (press + drop) / 2);
        QTest::mouseMove(board, drop);
        QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, drop);
        QTest::qWait(30);
        QCOMPARE(QPoint(g.Table().Pool->PositionX(2), g.Table().Pool->PositionY(2)), beside);

        // Dragging piece 1 carries piece 2 along.
        PaintSpy spy(board);
        press = centre(1);
        QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, press);
        QVERIFY(g.CurrentDrag().has_value());
        QTest::mouseMove(board, press + QPoint(20, 12));
        QTest::mouseMove(board, press + QPoint(40, 25));
        QTest::qWait(30);
        QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, press + QPoint(40, 25));
        QTest::qWait(30);
        // Piece 1 was at (10, 10) and moved by (40, 25). Piece 2 is checked against the same
        // shift, so the pair keeps its exact spacing.
        QCOMPARE(QPoint(g.Table().Pool->PositionX(1), g.Table().Pool->PositionY(1)),
                 QPoint(50, 35));
        QCOMPARE(QPoint(g.Table().Pool->PositionX(2), g.Table().Pool->PositionY(2)),
                 beside + QPoint(40, 25));
        QVERIFY(!spy.regions.isEmpty());
        // The union covers all paints of the second drag, old and new places of both pieces
        // included. The spy was set up after the first drop, so piece 2's long way up the board
        // does not enlarge it.
        const QRect painted = spy.Bounds();
        QVERIFY2(
            painted.width() * painted.height() < board->width() * board->height() / 4,
            qPrintable(QStringLiteral("painted %1x%2").arg(painted.width()).arg(painted.height())));
    }

    void dragWithTheMouseSnapsAPieceHome() {
        Session s;
        s.Deal();
        Game& g = s.game();
        QVERIFY(g.Table().Pool != nullptr);
        BoardWidget* board = s.window->PaintBox1();

        int piece = 0;
        QPoint press;
        // Presses on one hot spot after another until a drag starts. On success the button stays
        // down, and the test goes on with that same drag from press.
        for (int n = 1; n <= g.Table().Pool->Capacity && piece == 0; ++n) {
            press = QPoint(g.Table().Pool->PositionX(n) + g.Table().Pool->HotSpotX(n),
                           g.Table().Pool->PositionY(n) + g.Table().Pool->HotSpotY(n));
            QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, press);
            // The number is taken from the drag and not from n, since a press on piece n's hot
            // spot may pick up another piece lying over it. When nothing is picked up, the button
            // is released so that the next press starts afresh.
            if (g.CurrentDrag().has_value())
                piece = g.CurrentDrag()->piece;
            else
                QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, press);
        }
        QVERIFY(piece > 0);
        const Point home = HomeOf(g, piece);
        const int homeX = home.x;
        const int homeY = home.y;
        // The pointer is moved by the distance the piece lacks to its home, so the result does not
        // depend on where inside the piece it was gripped.
        const QPoint target = press + QPoint(homeX - g.Table().Pool->PositionX(piece),
                                             homeY - g.Table().Pool->PositionY(piece));
        // Dropped 3 pixels off on both axes: close enough for the strong grid.
        const QPoint near = target + QPoint(3, -3);

        PaintSpy spy(board);
        QTest::mouseMove(board, (press + near) / 2);
        QTest::mouseMove(board, near);
        QTest::qWait(30);
        // Still 3 pixels off while the button is down: the snap belongs to the release, not to the
        // motion.
        QCOMPARE(g.Table().Pool->PositionX(piece), homeX + 3);
        QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, near);
        QTest::qWait(30);

        QVERIFY(IsPlaced(g, piece));
        QCOMPARE(g.Table().Pool->PositionX(piece), homeX);
        QCOMPARE(g.Table().Pool->PositionY(piece), homeY);
        QCOMPARE(s.window->Panel8()->Text(),
                 QStringLiteral("1 / %1 pièces").arg(g.Layout().PieceCount));
        // Moving one piece repaints around it, not the whole board.
        QVERIFY(!spy.regions.isEmpty());
        const QRect painted = spy.Bounds();
        QVERIFY2(
            painted.width() * painted.height() < board->width() * board->height() / 4,
            qPrintable(QStringLiteral("painted %1x%2").arg(painted.width()).arg(painted.height())));

        // The snap's outline flash asks the window for one tick; once the game's clock is past
        // its end, the tick puts the piece's own pixels back, and the framebuffer shows what a
        // full repaint shows.
        s.clock.AdvanceSeconds(1);
        // Two clocks are at work. The game's own moved only by the call above, and this wait gives
        // the window's timer the real time it needs to fire.
        QTest::qWait(450);
        // Zero means that the drawing done piecemeal during the drag, the snap and the flash left
        // the same pixels as drawing everything anew.
        QCOMPARE(DifferenceFromRepaint(g), 0);
    }

    // A left drag from the empty table draws a rubber band and selects the pieces it touches;
    // Escape clears the selection.
    void aRubberBandSelectsAndEscapeClears() {
        Session s;
        s.Deal();
        Game& g = s.game();
        BoardWidget* board = s.window->PaintBox1();
        // A negative x means that no place was found yet. Both loops test it, so the first hit
        // ends them together, and the check after them catches a board with no free place.
        QPoint empty(-1, -1);
        // Only the left third is searched, in steps of 4 pixels, so that the drag to the middle of
        // the bottom edge always goes to the right and spans a wide band.
        for (int y = 2; y < board->height() && empty.x() < 0; y += 4)
            for (int x = 2; x < board->width() / 3 && empty.x() < 0; x += 4)
                if (!Internals(g).PieceAt(x, y) && !Internals(g).PieceAt(x + 1, y + 1))
                    empty = QPoint(x, y);
        QVERIFY(empty.x() >= 0);
        const QPoint far(board->width() / 2, board->height() - 4);
        QTest::mousePress(board, Qt::LeftButton, Qt::ShiftModifier, empty);
        QTest::mouseMove(board, (empty + far) / 2);
        QTest::mouseMove(board, far);
        QTest::mouseRelease(board, Qt::LeftButton, Qt::ShiftModifier, far);
        QTest::qWait(30);
        QVERIFY(!g.CurrentSelection().Empty());
        // The band was drawn over the pieces while dragging. Nothing of it may be left once the
        // button is released.
        QCOMPARE(DifferenceFromRepaint(g), 0);
        QTest::keyClick(s.window.get(), Qt::Key_Escape);
        QTest::qWait(30);
        QVERIFY(g.CurrentSelection().Empty());
    }

    void boardPaintCopiesOnlyTheDirtyRectangleOfTheFramebuffer() {
        Session s;
        s.Deal();
        BoardWidget* board = s.window->PaintBox1();
        QVERIFY(s.game().Table().Board != nullptr);
        const Bitmap& frame = *s.game().Table().Board;
        // Here one framebuffer pixel is one widget pixel, so the rectangles and points below need
        // no conversion.
        QCOMPARE(frame.Width(), board->width());
        QCOMPARE(frame.Height(), board->height());

        PaintSpy spy(board);
        s.window->InvalidateBoard(Rect{100, 80, 140, 110});
        QTest::qWait(30);
        QCOMPARE(spy.regions.size(), 1);
        // Rect holds left, top, right and bottom, with the last two outside the area, while
        // QRegion takes a width and a height: 140 - 100 = 40 and 110 - 80 = 30.
        QCOMPARE(spy.regions[0], QRegion(100, 80, 40, 30));

        // What the screen shows is the framebuffer, pixel for pixel.
        const QImage shown = board->grab().toImage();
        // The points take in two opposite corners, the middle of the board, and one point inside
        // the rectangle just repainted, so a shifted or cropped copy would show.
        for (const QPoint p :
             {QPoint(0, 0), QPoint(120, 95), QPoint(board->width() / 2, board->height() / 2),
              QPoint(board->width() - 1, board->height() - 1)}) {
            // The mask keeps the three colour bytes and leaves the top byte out of the comparison,
            // as it carries no colour.
            QCOMPARE(shown.pixel(p) & 0xFFFFFFu,
                     std::uint32_t(frame.Row(p.y())[p.x()]) & 0xFFFFFFu);
        }
    }

    void quitterWritesTheSettingsFileClosingTheWindowDoesNot() {
        {
            Session s;
            s.window->close();
            QTest::qWait(10);
            QVERIFY(!QFile::exists(s.SettingsFile()));
        }
        {
            Session s;
            // The menu entry does more than close the window: it also writes the settings. The
            // block above shows that the window's own close leaves no file.
            s.window->Action(MenuItem::Quitter)->trigger();
            QTest::qWait(10);
            QVERIFY(QFile::exists(s.SettingsFile()));
            QVERIFY(!s.window->isVisible());
        }
    }

    void anErrorEscapingAHandlerIsShownAndTheGameGoesOn() {
        Session s;
        // A folder in the settings file's place makes writing it fail.
        QVERIFY(QDir(s.dir.path()).mkdir(QStringLiteral("Morcel.ini")));
        QString shown;
        // Set up before the trigger, because the message box holds the program until someone
        // answers it. The text is copied out, as the box may be gone afterwards.
        ModalScript script([&](QWidget* m) {
            auto* box = qobject_cast<QMessageBox*>(m);
            QVERIFY(box);
            shown = box->text();
            box->accept();
        });
        s.window->Action(MenuItem::Quitter)->trigger();
        QVERIFY(!shown.isEmpty());
        // Quitting stops when the settings cannot be written: the window stays open, where a
        // successful Quitter hides it.
        QVERIFY(s.window->isVisible());

        // The standard library's own failures are told in French too.
        ModalScript memory([&](QWidget* m) {
            auto* box = qobject_cast<QMessageBox*>(m);
            QVERIFY(box);
            shown = box->text();
            box->accept();
        });
        // Guarded turns an exception into a message box. Qt does not support exceptions passing
        // through its event loop, so one must not leave a handler.
        Guarded([] { throw std::bad_alloc(); });
        QVERIFY(memory.Ran());
        QVERIFY2(shown.startsWith(QStringLiteral("Mémoire insuffisante")), qPrintable(shown));
    }

    void messageBoxesAreFrenchAndTitledWithTheProgramsName() {
        Session s;
        QStringList buttons;
        QString title;
        auto read = [&](QWidget* m, QMessageBox::StandardButton press) {
            auto* box = qobject_cast<QMessageBox*>(m);
            // Inside a lambda, QVERIFY records the failure but returns only from the lambda, so
            // the test itself goes on.
            QVERIFY(box);
            title = box->windowTitle();
            buttons.clear();
            for (QAbstractButton* b : box->buttons()) buttons << b->text().remove('&');
            // The order of a message box's buttons depends on the platform's style, so they are
            // sorted before they are compared.
            buttons.sort();
            // The click comes last because it closes the box, which must not be read after that.
            box->button(press)->click();
        };
        {
            ModalScript no([&](QWidget* m) { read(m, QMessageBox::No); });
            QVERIFY(!s.window->AskYesNo("Voulez-vous continuer ?"));
            // Without this check, an answer of false given with no box on the screen would pass as
            // a "Non".
            QVERIFY(no.Ran());
        }
        QCOMPARE(buttons, (QStringList{"Non", "Oui"}));
        QCOMPARE(title, QStringLiteral("Morcel"));

        {
            ModalScript yes([&](QWidget* m) { read(m, QMessageBox::Yes); });
            QVERIFY(s.window->AskYesNo("Voulez-vous continuer ?"));
        }
        {
            ModalScript ok([&](QWidget* m) { read(m, QMessageBox::Ok); });
            s.window->ShowMessage("Lecteur de CD-ROM ou de Disquette non prêt");
        }
        QCOMPARE(buttons, QStringList{"OK"});

        // This box is not made by the main window and is never shown. Its text shows that the
        // French buttons come from the application-wide translation and not from the window's own
        // code.
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text().remove('&'), QStringLiteral("Annuler"));
    }

    void gamesInProgressListTheirStateAndAreRemovedAfterAConfirmation() {
        Session s;
        const std::string folder = QDir(s.dir.path()).filePath("parties").toStdString();
        s.game().SetGamesFolder(folder);
        // A whole game of one piece whose picture is gone, and a damaged file.
        SavedGame game;
        // No such file is ever created, which is what makes the entry report a missing picture.
        game.pictureFile = QDir(s.dir.path()).filePath("parti.bmp").toStdString();
        game.options.emplace();
        game.screen = SavedScreen{100, 100, 10, 10, 1, 3};
        game.grid = SavedGrid{1, 1, {0, 0, 20, 20}};
        game.elapsed = SavedTime{1, 2, 3};
        game.pieces.push_back({1, {0, 0, 0, 0}, 5, 5, false, 0});
        // A second object working on the same folder as the game's own. What it keeps there must
        // be found by the game through the files alone.
        GamesInProgress games;
        games.SetFolder(folder);
        Bitmap board(64, 48);
        games.Keep("", game, &board);
        QFile damaged(QString::fromStdString(folder + "/partie-7.morcel"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a game");
        damaged.close();

        GamesInProgressDialog d(s.game(), s.window.get());
        d.Fill();
        QCOMPARE(d.List()->count(), 2);
        // The texts are joined so that the checks do not depend on the order in which the two
        // games are listed.
        QString texts;
        for (int i = 0; i < 2; ++i) texts += d.List()->item(i)->text() + "|";
        QVERIFY2(texts.contains(QStringLiteral("partie-7 : fichier illisible")), qPrintable(texts));
        // The line is built from the saved values: one piece, not placed, gives "0 / 1" with the
        // singular "pièce placée", and SavedTime{1, 2, 3} gives "1 h 02 mn 03 s", minutes and
        // seconds on two digits.
        QVERIFY2(texts.contains(QStringLiteral("parti.bmp\n0 / 1 pièce placée, 1 h 02 mn 03 s")),
                 qPrintable(texts));
        QVERIFY2(texts.contains(QStringLiteral("L'image n'existe plus")), qPrintable(texts));
        // The loop ends with row 1 current, so that is the entry the two removals below act on. A
        // damaged file can be removed too, though it cannot be read.
        for (int i = 0; i < 2; ++i) {
            d.List()->setCurrentRow(i);
            QVERIFY(!d.ContinueButton()->isEnabled());  // neither can be continued
            QVERIFY(d.RemoveButton()->isEnabled());
        }
        {
            ModalScript no([](QWidget* m) {
                qobject_cast<QMessageBox*>(m)->button(QMessageBox::No)->click();
            });
            d.RemoveButton()->click();
        }
        // Answering "Non" leaves both entries.
        QCOMPARE(d.List()->count(), 2);
        {
            ModalScript yes([](QWidget* m) {
                qobject_cast<QMessageBox*>(m)->button(QMessageBox::Yes)->click();
            });
            d.RemoveButton()->click();
        }
        QCOMPARE(d.List()->count(), 1);
        // The game's own list is asked as well, so the entry has gone from the saved games and not
        // just from the dialog.
        QCOMPARE(s.game().Games().List().size(), std::size_t(1));
    }

    void longNamesAreShortenedInTheirMiddle() {
        const QString e(QChar(0x2026));
        // 64 characters is the longest word left whole. A longer one keeps 31 characters at each
        // end around the ellipsis, 63 in all: b40 + c40 has 80 and becomes 31 + 1 + 31.
        const QString a64(64, 'a'), b40(40, 'b'), c40(40, 'c');
        const QString head = QString(31, 'n'), tail = QString(31, 'z');
        struct Case {
            std::string text;
            QString shown;
        };
        const Case cases[] = {
            {"Voulez-vous continuer ?", "Voulez-vous continuer ?"},
            {a64.toStdString() + " !", a64 + " !"},
            // The beginning and the end of a long name stay, with the extension.
            {"Image " + (head + "x" + tail + ".jpg").toStdString() + " ?",
             "Image " + head + e + QString(27, 'z') + ".jpg ?"},
            {(b40 + c40).toStdString() + "\n" + a64.toStdString(),
             b40.left(31) + e + c40.right(31) + "\n" + a64},
            // A character outside the basic plane is never cut in half.
            {std::string(30, 'a') + "\xF0\x9F\x98\x80" + std::string(60, 'b'),
             QString(30, 'a') + e + QString(31, 'b')},
        };
        // Lengths are in UTF-16 units, where the emoji takes two. In the last case the 31st unit
        // would be its first half, so the beginning stops after the 30 letters and the result has
        // 30 + 1 + 31 = 62.
        for (const Case& c : cases) QCOMPARE(MessageText(c.text), c.shown);

        // Neither one 15 MB name nor a text of many words makes a long box.
        QCOMPARE(MessageText(std::string(15 << 20, 'x')).size(), 63);
        // Each word is far too short to be cut by itself, so these 400,000 characters test the
        // limit on the whole text.
        std::string words;
        for (int i = 0; i < 100000; ++i) words += "mot ";
        QVERIFY(MessageText(words).size() <= kMaxMessageLength + 1);

        // The box shows the shortened text as it stands: a name is never read as markup.
        Session s;
        QString shown;
        // Starts with a value other than the expected one, so PlainText can only have come from
        // the box.
        Qt::TextFormat format = Qt::AutoText;
        ModalScript ok([&](QWidget* m) {
            auto* box = qobject_cast<QMessageBox*>(m);
            QVERIFY(box);
            shown = box->text();
            format = box->textFormat();
            box->accept();
        });
        // The name has no space, so it is shortened as a single word. Both tags lie near its ends
        // and survive the cut, which lets the checks below see them as literal text.
        const std::string name = "<b>" + std::string(1 << 20, 'x') + "</b>.jpg";
        s.window->AskYesNo("Voulez-vous continuer le jeu \"" + name + "\" ?");
        QCOMPARE(format, Qt::PlainText);
        QVERIFY(shown.startsWith("Voulez-vous continuer le jeu \"<b>xxx"));
        QVERIFY(shown.endsWith("x</b>.jpg\" ?"));
        // The shortened name takes about 63 characters and the sentence around it about 30, well
        // under 200, although the name alone has over a million.
        QVERIFY(shown.size() < 200);
    }
};

int RunMainWindowTests(int argc, char** argv) {
    MainWindowTest t;
    // qExec reads the test options from argv and returns the number of failed tests, so 0 means
    // success.
    return QTest::qExec(&t, argc, argv);
}

}  // namespace morcel

#include "MainWindowTest.moc"
