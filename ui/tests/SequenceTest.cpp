// The game's sequences played through the real windows: the menus' actions, the modal dialogs
// and message boxes answered as a player would, in a start folder holding real picture files.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <vector>

#include "game/Game.h"
#include "game/Pieces.h"
#include "game/tests/GameFixture.h"
#include "platform/PictureFile.h"
#include "ui/AboutBox.h"
#include "ui/BevelPanel.h"
#include "ui/BoardWidget.h"
#include "ui/GameOptionsDialog.h"
#include "ui/MainWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/PictureChooserDialog.h"
#include "ui/RadioGroup.h"
#include "ui/tests/UiTests.h"

namespace morcel {

namespace {

using Step = std::function<void(QWidget*)>;

// Acts on the modal windows in the order they open, one step each. A modal window left without
// a step is noted and rejected, so that an unexpected question fails the test instead of
// hanging it.
class ModalSteps {
  public:
    // The timer runs before any window opens, because the call that opens a modal dialog normally
    // returns only once the dialog is closed. Its ticks are delivered by the dialog's own event
    // loop, so the object must be made before the action that opens the dialog.
    explicit ModalSteps(std::vector<Step> steps) : steps_(std::move(steps)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    // Counts the steps begun, not those that succeeded: the index moves on before the step's body
    // runs.
    std::size_t Done() const { return next_; }
    const QStringList& Unexpected() const { return unexpected_; }

  private:
    // Runs on each tick and takes at most one new window. The first one gets step 0, the next step
    // 1, and a window opening after the last step goes to the list of unexpected ones.
    void Poll() {
        // Forgetting closed windows lets the same dialog object count as a new opening when it is
        // shown again. Destroyed ones go too, their QPointer having turned null.
        handled_.removeIf([](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        // A window still open after its step is met again by later ticks; without this check it
        // would use up the step meant for the next window.
        for (const QPointer<QWidget>& w : handled_)
            if (w == modal) return;
        // Noted before its step runs, since the step may close the window or even destroy it.
        handled_.push_back(modal);
        if (next_ < steps_.size()) {
            steps_[next_++](modal);
            return;
        }
        // For a message box the text is noted, as it tells which question was asked; other windows
        // give their title.
        auto* box = qobject_cast<QMessageBox*>(modal);
        unexpected_ << (box ? box->text() : modal->windowTitle());
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->close();
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QList<QPointer<QWidget>> handled_;
    QStringList unexpected_;
    QTimer timer_;
};

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read at once. Binary mode keeps the encoded picture bytes from being altered as line ends.
void WriteFile(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

// Captions are compared without their mnemonic mark, so "&Annuler" is found as "Annuler". The
// search covers nested children, check boxes and radio buttons included, and gives the first
// match, or null.
QAbstractButton* ButtonNamed(QWidget* w, const QString& text) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->text().remove('&') == text) return b;
    return nullptr;
}

void Click(QWidget* w, const QString& text) {
    QAbstractButton* b = ButtonNamed(w, text);
    if (!b) {
        qWarning("no button %s in %s", qPrintable(text), qPrintable(w->windowTitle()));
        return;
    }
    // QAbstractButton::click does nothing on a disabled button, so a step cannot get past an OK
    // that is greyed out.
    b->click();
}

// Clicks a row of the chooser's file list as the player does.
void ClickFile(PictureChooserDialog* d, const QString& name) {
    QListWidget* list = d->FileListBox1();
    const auto found = list->findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) {
        qWarning("no file %s in the chooser", qPrintable(name));
        return;
    }
    // The row's rectangle is in viewport coordinates: for a row scrolled out of sight its centre
    // would lie outside the viewport and the click would miss it.
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(found.first()).center());
}

// The chooser once its activation has run: picks a file (none when empty), then OK or Annuler.
Step Choose(const QString& name, const QString& button = QStringLiteral("OK")) {
    // Name and button are captured by value, because the step runs long after Choose has returned.
    return [name, button](QWidget* m) {
        QTest::qWait(30);
        auto* d = dynamic_cast<PictureChooserDialog*>(m);
        if (!d) {
            qWarning("expected the picture chooser, got %s", qPrintable(m->windowTitle()));
            return;
        }
        if (!name.isEmpty()) ClickFile(d, name);
        Click(d, button);
    };
}

// Unlike Choose, this neither waits nor checks the window's kind, so it serves for any modal
// window having such a button.
Step Press(const QString& button) {
    return [button](QWidget* m) { Click(m, button); };
}

// The QImage is first laid over the board's own memory, at four bytes a pixel (a row 480 wide
// takes 1920 bytes). The copy cuts that tie; otherwise a frame kept from before would change with
// the board and compare equal to a later one. The board must exist.
QImage Frame(const Game& g) {
    const Bitmap& b = *g.Table().Board;
    return QImage(reinterpret_cast<const uchar*>(b.Bits()), b.Width(), b.Height(),
                  qsizetype(b.Width()) * 4, QImage::Format_RGB32)
        .copy();
}

struct Place {
    int x, y;
    bool placed;
    friend bool operator==(const Place&, const Place&) = default;
};

// Pieces are numbered from 1 to Capacity, so entry 0 is piece 1. Without a pool the result is
// empty. Two results are equal only if every piece has the same position and placed state.
std::vector<Place> Places(const Game& g) {
    std::vector<Place> out;
    for (int n = 1; g.Table().Pool && n <= g.Table().Pool->Capacity; ++n)
        out.push_back({g.Table().Pool->PositionX(n), g.Table().Pool->PositionY(n), IsPlaced(g, n)});
    return out;
}

// A start folder holding two pictures and a ".jpg" that is none; the current directory comes
// back afterwards.
struct Folder {
    // Set by its initializer, thus before the constructor's body changes the current directory.
    QString previous = QDir::currentPath();
    QTemporaryDir dir;
    Folder() {
        // The two pictures differ in size so that a test can tell from the source's width, 480 or
        // 320, which one was read.
        WriteFile(dir.filePath("a.bmp"), EncodeBmp24(*MakeTestPicture(480, 360)));
        WriteFile(dir.filePath("b.jpg"), EncodeJpeg(*MakeTestPicture(320, 240), 85));
        WriteFile(dir.filePath("broken.jpg"), "no JPEG data in here, only words");
        QDir::setCurrent(dir.path());
    }
    // This body runs before the members are destroyed, so the process has left the temporary
    // folder by the time QTemporaryDir removes it.
    ~Folder() { QDir::setCurrent(previous); }
};

// A main window made in the current folder and shown at a given size, its game created but
// not yet activated.
struct PlayTable {
    // Declared before the window, which is constructed with it: members are destroyed in reverse
    // order, so the clock outlives the window.
    FakeClock clock;
    std::unique_ptr<MainWindow> window;

    explicit PlayTable(QSize size = {900, 700}) {
        InitTables(777u);
        window = std::make_unique<MainWindow>(clock);
        window->resize(size);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) qWarning("main window not exposed");
        // Activation is left to Activate, since it opens dialogs and the steps answering them have
        // to be in place first.
        window->CreateGame();
        QTest::qWait(20);
    }
    Game& game() { return window->GetGame(); }
    QAction* Action(MenuItem item) const { return window->Action(item); }

    // The first activation, its dialogs answered by steps; what went otherwise than the steps
    // expected comes back (a window that opened unasked, or one that never opened).
    QStringList Activate(std::vector<Step> steps) {
        return Run(std::move(steps), [this] { window->ActivateGame(); });
    }
    QStringList Trigger(MenuItem item, std::vector<Step> steps) {
        return Run(std::move(steps), [this, item] { Action(item)->trigger(); });
    }
    // Carries out act with the steps ready and returns what went wrong; an empty list means that
    // exactly the expected windows opened. With three steps and only two windows the list holds "2
    // of 3 dialogs opened".
    QStringList Run(std::vector<Step> steps, const std::function<void()>& act) {
        // Read before the move, after which the vector's size can no longer be relied on.
        const std::size_t wanted = steps.size();
        ModalSteps script(std::move(steps));
        act();
        // Two polling intervals, which gives a window opened just after act returned the chance to
        // be noticed.
        QTest::qWait(20);
        QStringList wrong = script.Unexpected();
        if (script.Done() != wanted)
            wrong << QStringLiteral("%1 of %2 dialogs opened").arg(script.Done()).arg(wanted);
        return wrong;
    }

    // Drags the first piece that can be picked by offset; false when none could be.
    bool DragAPiece(QPoint offset) {
        // Tries the pieces in number order, pressing at position plus hot spot: a piece at (100,
        // 50) with hot spot (20, 20) is pressed at (120, 70) and, for an offset of (25, 15),
        // released at (145, 85). Without a pool the loop never starts and the result is false.
        Game& g = game();
        BoardWidget* board = window->PaintBox1();
        for (int n = 1; g.Table().Pool && n <= g.Table().Pool->Capacity; ++n) {
            const QPoint press(g.Table().Pool->PositionX(n) + g.Table().Pool->HotSpotX(n),
                               g.Table().Pool->PositionY(n) + g.Table().Pool->HotSpotY(n));
            QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, press);
            // Whether a press picked something is learnt from the game, not assumed. The release
            // follows in both cases, so the button is not left down for the next try.
            const bool picked = g.CurrentDrag().has_value();
            if (picked) QTest::mouseMove(board, press + offset);
            QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, press + offset);
            if (picked) return true;
        }
        return false;
    }
};

}  // namespace

// QTest runs each private slot as a test of its own, so helpers belong outside that section. Every
// test makes its own folder and table and depends on no other.
class SequenceTest : public QObject {
    Q_OBJECT

  private slots:
    void newGameGoesFromTheChooserThroughTheGameOptionsToDealtPieces() {
        Folder f;
        PlayTable t;
        Game& g = t.game();
        // The steps mostly record what they see, and the test judges it after the dialogs have
        // closed: a failing QVERIFY inside a lambda leaves only the lambda, not the test.
        bool timerOffMeanwhile = false;
        QPoint form2Place;
        QString form2Title;
        int columnsBefore = 0, columnsAfter = 0;
        bool redrawn = false;
        const QStringList unexpected = t.Activate({
            [&](QWidget* m) {
                timerOffMeanwhile = !t.window->Timer1()->isActive();
                // Choose only builds a step; the second pair of parentheses runs it at once on
                // this window.
                Choose(QStringLiteral("a.bmp"))(m);
            },
            [&](QWidget* m) {
                auto* d = dynamic_cast<GameOptionsDialog*>(m);
                QVERIFY(d);
                form2Place = d->pos();
                form2Title = d->windowTitle();
                columnsBefore = g.Layout().Columns;
                // The layout and the frame are taken on both sides of the click, while the dialog
                // is still open, to show that the board follows the choice before OK is pressed.
                const QImage before = Frame(g);
                d->RadioGroup1()->Item(3)->click();  // "Facile"
                QTest::qWait(20);
                columnsAfter = g.Layout().Columns;
                redrawn = Frame(g) != before;
                Click(d, QStringLiteral("OK"));
            },
        });
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(" | ")));
        QVERIFY(timerOffMeanwhile);
        QCOMPARE(form2Title, QStringLiteral("Options du jeu"));
        QCOMPARE(form2Place, QPoint(4, 40));
        QVERIFY(columnsBefore > columnsAfter && columnsAfter > 0);
        QVERIFY(redrawn);

        QCOMPARE(g.Pictures().SourcePicture->Width(), 480);
        // The index of the radio item clicked above, now held in the game's options.
        QCOMPARE(g.Options().Form2.PieceSize, 3);
        QVERIFY(g.Table().Pool != nullptr && HasPieces(g.Phase()));
        // The pool, the layout and the panel's caption must agree on one number, columns times
        // rows.
        QCOMPARE(g.Table().Pool->Capacity, g.Layout().PieceCount);
        QCOMPARE(g.Layout().PieceCount, g.Layout().Columns * g.Layout().Rows);
        QCOMPARE(t.window->Panel8()->Text(),
                 QStringLiteral("%1 pièces").arg(g.Layout().PieceCount));
        QVERIFY(t.Action(MenuItem::VoirImage)->isEnabled());
        QVERIFY(t.Action(MenuItem::Solution)->isEnabled());
        QVERIFY(t.window->Timer1()->isActive());
        QVERIFY(t.DragAPiece({25, 15}));
    }

    void cancellingTheChooserOrTheGameOptionsLeavesNoGame() {
        Folder f;
        PlayTable t;
        Game& g = t.game();
        BoardWidget* board = t.window->PaintBox1();
        // Nothing to pick, and restarting deals nothing.
        auto expectNoGame = [&] {
            // The caption is compared with itself, not with a fixed text, because the helper is
            // used both with no picture chosen and with one on the board.
            const QString pieces = t.window->Panel8()->Text();
            QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, board->rect().center());
            QTest::mouseMove(board, board->rect().center() + QPoint(30, 30));
            QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier,
                                board->rect().center() + QPoint(30, 30));
            QVERIFY(!g.CurrentDrag().has_value());
            QVERIFY(g.Table().Pool == nullptr);
            // Triggered without any steps: restarting is expected to open no dialog here.
            t.Action(MenuItem::Recommencer)->trigger();
            QTest::qWait(10);
            QVERIFY(g.Table().Pool == nullptr);
            QCOMPARE(t.window->Panel8()->Text(), pieces);
            QVERIFY(!t.window->Timer1()->isActive());
            QVERIFY(!t.Action(MenuItem::Solution)->isEnabled());
        };

        QStringList unexpected = t.Activate({Choose(QString(), QStringLiteral("Annuler"))});
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(" | ")));
        expectNoGame();

        // The chooser is accepted and the game options are refused, so a picture has been read
        // although no pieces are dealt.
        unexpected = t.Trigger(MenuItem::NouvelleImage,
                               {Choose(QStringLiteral("b.jpg")), Press(QStringLiteral("Annuler"))});
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(" | ")));
        expectNoGame();
        QCOMPARE(g.Pictures().SourcePicture->Width(), 320);
        // The picture stays on the board: its middle is not the empty board's colour.
        const QImage shown = Frame(g);
        // The middle in board coordinates: the picture's corner plus half its size. The comparison
        // below takes the corner off again to index the picture's own rows.
        const QPoint middle(g.Layout().PictureLeft + g.Pictures().BoardPicture->Width() / 2,
                            g.Layout().PictureTop + g.Pictures().BoardPicture->Height() / 2);
        // The masks drop the top byte, which QImage reports as opaque and the other side may hold
        // differently: 0xFF336699 and 0x00336699 both become 0x336699.
        QVERIFY((shown.pixel(middle) & 0xFFFFFFu) != (t.window->ButtonFace() & 0xFFFFFFu));
        QCOMPARE(shown.pixel(middle) & 0xFFFFFFu,
                 g.Pictures().BoardPicture->Row(
                     middle.y() - g.Layout().PictureTop)[middle.x() - g.Layout().PictureLeft] &
                     0xFFFFFFu);
    }

    void aGameLeftWithQuitterIsOfferedAgain() {
        Folder f;
        std::vector<Place> left;
        {
            PlayTable t;
            const QStringList unexpected =
                t.Activate({Choose(QStringLiteral("a.bmp")), Press(QStringLiteral("OK"))});
            QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(" | ")));
            QVERIFY(t.DragAPiece({40, 30}));
            // Taken after the drag, so that the moved piece's new position has to survive the
            // saving as well.
            left = Places(t.game());
            // The block ends after quitting, so the first window is gone before another is made.
            // The folder stays, and with it the file from which the later windows can offer the
            // game.
            t.Action(MenuItem::Quitter)->trigger();
            QTest::qWait(10);
            QVERIFY(QFile::exists(f.dir.filePath("Morcel.ini")));
            QVERIFY(!t.window->isVisible());
        }
        // Two empty lists would compare equal below and prove nothing.
        QVERIFY(!left.empty());
        const QString question =
            QStringLiteral("Voulez-vous continuer le jeu \"%1\" non terminé la dernière fois ?")
                .arg(QStringLiteral("a.bmp"));

        // Each answer, and what follows it.
        struct Case {
            QSize window;
            QMessageBox::StandardButton answer;
            QString then;  // the message shown next, if any
            bool resumed;
        };
        // The cases share one folder and run in this order. The refusal stands between two
        // acceptances, so the saved game must still be on offer after a "Non".
        const Case cases[] = {
            {{900, 700}, QMessageBox::Yes, QString(), true},
            {{900, 700}, QMessageBox::No, QString(), false},
            // A smaller window shows part of the saved table: the game continues.
            {{820, 640}, QMessageBox::Yes, QString(), true},
        };
        for (const Case& c : cases) {
            PlayTable t(c.window);
            QString asked, told;
            QStringList buttons;
            bool chooserOpened = false;
            // The steps capture locals by reference; this holds because Activate returns only
            // after they have been used.
            std::vector<Step> steps{[&](QWidget* m) {
                auto* box = qobject_cast<QMessageBox*>(m);
                QVERIFY(box);
                asked = box->text();
                for (QAbstractButton* b : box->buttons()) buttons << b->text().remove('&');
                // The order of a message box's buttons varies with the platform; sorting gives
                // "Non", "Oui" everywhere.
                buttons.sort();
                box->button(c.answer)->click();
            }};
            if (!c.then.isEmpty()) {
                steps.push_back([&](QWidget* m) {
                    auto* box = qobject_cast<QMessageBox*>(m);
                    QVERIFY(box);
                    told = box->text();
                    box->button(QMessageBox::Ok)->click();
                });
            }
            // Declining leads on to the chooser, which is cancelled here, so no pool may exist
            // afterwards.
            if (!c.resumed) {
                steps.push_back([&](QWidget* m) {
                    chooserOpened = dynamic_cast<PictureChooserDialog*>(m) != nullptr;
                    Click(m, QStringLiteral("Annuler"));
                });
            }
            const QStringList unexpected = t.Activate(std::move(steps));
            QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(" | ")));
            QCOMPARE(asked, question);
            QCOMPARE(buttons, (QStringList{"Non", "Oui"}));
            QCOMPARE(told, c.then);
            QCOMPARE(chooserOpened, !c.resumed);
            if (c.resumed) {
                // Holds for the smaller window too: positions come back exactly as saved and are
                // not shifted to fit.
                QVERIFY(Places(t.game()) == left);
                QVERIFY(HasPieces(t.game().Phase()));
                QVERIFY(t.Action(MenuItem::Solution)->isEnabled());
            } else {
                QVERIFY(t.game().Table().Pool == nullptr);
            }
        }
    }

    // A ".jpg" holding no picture: its reason where the thumbnail would be, and the picture
    // read before goes, so that nothing but the file selected could start a game.
    void aJpgHoldingNoPictureIsRefusedAloud() {
        Folder f;
        PlayTable t;
        Game& g = t.game();
        const Bitmap* kept = nullptr;
        const Bitmap* after = nullptr;
        // The flags start at the opposite of what is expected, so a step that never ran cannot
        // pass for a success.
        bool thumbShownBefore = false, thumbShownAfter = true, thumbEmptied = false;
        bool refusalShown = false, okEnabled = true;
        const QStringList unexpected = t.Activate({[&](QWidget* m) {
            QTest::qWait(30);
            auto* d = dynamic_cast<PictureChooserDialog*>(m);
            QVERIFY(d);
            ClickFile(d, QStringLiteral("a.bmp"));
            // Read in the background: shown once read.
            (void)QTest::qWaitFor([&] { return g.Form3().ThumbVisible; }, 2000);
            // These pointers are only compared with null, never followed, since the picture behind
            // the first is expected to go once the broken file is selected.
            kept = g.Form3().HeldPicture();
            thumbShownBefore = !d->Image1()->isHidden();
            ClickFile(d, QStringLiteral("broken.jpg"));
            (void)QTest::qWaitFor([&] { return !g.Form3().Reading(); }, 2000);
            QTest::qWait(30);
            after = g.Form3().HeldPicture();
            thumbShownAfter = !d->Image1()->isHidden();
            thumbEmptied = g.Form3().Thumbnail == nullptr && !g.Form3().ThumbVisible;
            refusalShown = d->RefusalLabel()->isVisible() &&
                           d->RefusalLabel()->text().startsWith(QStringLiteral("JPEG : "));
            // Relies on OK being the first push button among the chooser's children; one created
            // ahead of it would be read instead.
            okEnabled = d->findChildren<QPushButton*>()[0]->isEnabled();
            Click(d, QStringLiteral("Annuler"));
        }});
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(" | ")));
        QVERIFY(kept != nullptr);
        QVERIFY(after == nullptr);
        QVERIFY(thumbShownBefore);
        QVERIFY(!thumbShownAfter);
        QVERIFY(thumbEmptied);
        QVERIFY(refusalShown);
        QVERIFY(!okEnabled);
        QVERIFY(g.Table().Pool == nullptr);
    }

    void optionsCancelledChangeNothingAndOkAppliesSnapAndSpeed() {
        Folder f;
        PlayTable t;
        Game& g = t.game();
        QVERIFY(
            t.Activate({Choose(QStringLiteral("a.bmp")), Press(QStringLiteral("OK"))}).isEmpty());
        // A copy, as are the values below, so later changes to the game's options cannot reach
        // what they are compared with.
        const PlayOptions noted = g.Options().Form4;
        const int snap = g.Options().Rules.SnapDistance, speed = g.Options().Rules.SolutionSpeed;
        const bool autoPlace = g.Options().Rules.AutoPlaceAllowed;
        const std::vector<Place> places = Places(g);

        // The state of all the dialog's controls in one value, so that two openings can be
        // compared with a single ==.
        struct Shown {
            std::vector<int> items;
            std::vector<bool> boxes;
            bool operator==(const Shown&) const = default;
        };
        auto read = [](OptionsDialog* d) {
            return Shown{{d->RadioGroup1()->ItemIndex(), d->RadioGroup2()->ItemIndex(),
                          d->RadioGroup3()->ItemIndex(), d->RadioGroup4()->ItemIndex()},
                         {d->CheckBox1()->isChecked(), d->CheckBox2()->isChecked(),
                          d->CheckBox3()->isChecked(), d->CheckBox4()->isChecked()}};
        };
        OptionsDialog* d = t.window->Form4();
        Shown first, changed, reopened;
        QStringList unexpected =
            t.Trigger(MenuItem::Options, {[&](QWidget* m) {
                          // The window holds one options dialog and shows it each time, so d
                          // remains valid for the second opening.
                          QCOMPARE(m, d);
                          first = read(d);
                          // Picks an item certain to differ from the current one: index 0 goes to
                          // 1, any other, such as 3, goes to 0.
                          for (RadioGroup* r : {d->RadioGroup1(), d->RadioGroup2(),
                                                d->RadioGroup3(), d->RadioGroup4()})
                              r->Item(r->ItemIndex() == 0 ? 1 : 0)->click();
                          for (QCheckBox* b :
                               {d->CheckBox1(), d->CheckBox2(), d->CheckBox3(), d->CheckBox4()})
                              b->click();
                          changed = read(d);
                          Click(d, QStringLiteral("Annuler"));
                      }});
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(" | ")));
        // Shows that every control really moved; otherwise the unchanged options checked next
        // would say nothing about Annuler.
        for (std::size_t i = 0; i < 4; ++i) {
            QVERIFY(changed.items[i] != first.items[i]);
            QVERIFY(changed.boxes[i] != first.boxes[i]);
        }
        QVERIFY(g.Options().Form4 == noted);
        QCOMPARE(g.Options().Rules.SnapDistance, snap);
        QCOMPARE(g.Options().Rules.SolutionSpeed, speed);
        QCOMPARE(g.Options().Rules.AutoPlaceAllowed, autoPlace);
        QVERIFY(t.Action(MenuItem::Solution)->isEnabled());
        QVERIFY(t.window->Timer1()->isActive());
        QVERIFY(Places(g) == places);

        // Opened again it shows what it showed first; this time snap and speed are kept.
        unexpected = t.Trigger(MenuItem::Options, {[&](QWidget*) {
                                   // Read before anything is clicked. As the dialog object is the
                                   // same, the refused choices would still show if its controls
                                   // were not set back.
                                   reopened = read(d);
                                   d->RadioGroup2()->Item(1)->click();  // "Attraction faible"
                                   d->RadioGroup3()->Item(3)->click();  // "Instantanée"
                                   Click(d, QStringLiteral("OK"));
                               }});
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(" | ")));
        QVERIFY(reopened == first);
        // Form4 keeps the index of the chosen item while Rules keeps the value the game uses: for
        // snapping item 1 stands for a distance of 4, for speed item 3 gives 3.
        QCOMPARE(g.Options().Rules.SnapDistance, 4);
        QCOMPARE(g.Options().Rules.SolutionSpeed, 3);
        QCOMPARE(g.Options().Form4.MagneticGrid, 1);
        QCOMPARE(g.Options().Form4.Speed, 3);
    }

    void helpOrAboutChosenDuringTheSolutionStopsIt() {
        for (const MenuItem item : {MenuItem::AfficherAide, MenuItem::APropos}) {
            Folder f;
            PlayTable t;
            Game& g = t.game();
            QVERIFY(t.Activate({Choose(QStringLiteral("a.bmp")), Press(QStringLiteral("OK"))})
                        .isEmpty());
            // Set directly, without the dialog, so that the solution is still under way when the
            // menu item is triggered.
            g.Options().Rules.SolutionSpeed = 0;  // "Lente"

            bool solvingBefore = false;
            QString captionDuring;
            bool quitterDuring = true;
            // Used directly instead of through Trigger, as the number of windows depends on the
            // item: the about box opens one, the help none, leaving the step unused.
            ModalSteps aboutClosed({[&](QWidget* m) { Click(m, QStringLiteral("OK")); }});
            // Queued before the solution starts, because it must fire at the first chance events
            // get once solving has begun. Queued after the trigger, it could come too late.
            QTimer::singleShot(0, t.window.get(), [&] {
                solvingBefore = g.Solving();
                captionDuring = t.Action(MenuItem::Solution)->text();
                quitterDuring = t.Action(MenuItem::Quitter)->isEnabled();
                t.Action(item)->trigger();
            });
            t.Action(MenuItem::Solution)->trigger();
            QTest::qWait(20);

            QVERIFY(solvingBefore);
            // An action's text is compared as it stands, mnemonic mark included, unlike the button
            // captions looked up by ButtonNamed.
            QCOMPARE(captionDuring, QStringLiteral("&Stop"));
            QVERIFY(!quitterDuring);
            QVERIFY(!g.Solving());
            // Solving would also be over had the solution run to its end; this tells a stop from a
            // completion.
            QVERIFY(!(g.Phase() == Phase::Done));
            QCOMPARE(t.Action(MenuItem::Solution)->text(), QStringLiteral("&Solution"));
            QVERIFY(t.Action(MenuItem::Quitter)->isEnabled());
            QCOMPARE(aboutClosed.Done(), item == MenuItem::APropos ? 1u : 0u);
            QVERIFY(aboutClosed.Unexpected().isEmpty());
            QVERIFY(!t.window->About()->isVisible());
        }
    }
};

// The result is 0 when every test passed and nonzero otherwise, so a caller can add up or test the
// results of several such runs.
int RunSequenceTests(int argc, char** argv) {
    SequenceTest t;
    return QTest::qExec(&t, argc, argv);
}

}  // namespace morcel

#include "SequenceTest.moc"
