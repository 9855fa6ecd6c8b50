// What a screen reader is given: the board as an accessible object whose focus child is the
// piece under the cursor, the announcements of what changes, the status bar's named cells, the
// dialogs' controls named whole, and the piece cursor driven by real key events.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTreeWidget>
#include <cstdlib>
#include <vector>

#include "game/Game.h"
#include "game/Pieces.h"
#include "game/tests/GameFixture.h"
#include "game/tests/KeyPlayer.h"
#include "ui/Accessibility.h"
#include "ui/BevelPanel.h"
#include "ui/BoardWidget.h"
#include "ui/GameOptionsDialog.h"
#include "ui/MainWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/PictureChooserDialog.h"
#include "ui/RadioGroup.h"
#include "ui/tests/Session.h"
#include "ui/tests/UiTests.h"

namespace morcel {

namespace {

// Runs the real window with QTest key events and compares what Qt's accessibility interfaces
// answer with the state of the game. Board events pass through Record into one list at file scope,
// which a test empties before the action whose event it looks for. Each test makes its own
// Session, so no game carries over from one to the next. The tests go from the focused piece and
// its announcements, through single moves and whole games played by keys, to the names of the
// status cells and dialog controls.
struct Heard {
    QAccessible::Event type;
    QAccessibleInterface* target;
};
// The targets are kept for comparison only and are never followed, so an entry may outlast its
// interface.
std::vector<Heard> heard;

void Record(QAccessibleEvent* event) {
    heard.push_back({event->type(), event->accessibleInterface()});
}

// Listens as a screen reader would while it lives.
class Listening {
  public:
    Listening() {
        heard.clear();
        ListenToBoardEvents(Record);
    }
    // As a destructor this also runs when a failed QVERIFY returns early from a test, so Record
    // does not stay installed for the next one.
    ~Listening() { ListenToBoardEvents(nullptr); }
    // A copy would end the listening when it died, while the first object was still in use.
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

    // Looks for the pair anywhere in the list since it was last emptied; neither order nor number
    // of events is checked.
    static bool Heard(QAccessible::Event type, QAccessibleInterface* target) {
        // The type is left to auto, since inside this class Heard names the function and not the
        // struct.
        for (const auto& h : heard)
            if (h.type == type && h.target == target) return true;
        return false;
    }
};

// A missing interface gives an empty name, so the comparison in the test fails with a message
// instead of crashing on a null pointer.
QString Name(QObject* object) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    return a != nullptr ? a->text(QAccessible::Name) : QString();
}

// Needs a dealt table, as the pool is followed without a check.
Point At(Game& g, int n) {
    return {g.Table().Pool->PositionX(n), g.Table().Pool->PositionY(n)};
}

}  // namespace

// Qt finds the tests through the private slots, which needs the moc output included at the end of
// this .cpp file.
class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void theBoardIsNamedAndItsFocusChildIsTheFocusedPiece() {
        // Made before the session and so destroyed after it: the listener is in place from the
        // window's creation until it is gone.
        Listening listening;
        Session s;
        s.Deal();
        BoardWidget* board = s.board();
        // A widget reports hasFocus only in the active window, so the test waits for the
        // activation before it gives the board the focus.
        s.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
        board->setFocus();
        QVERIFY(board->hasFocus());
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(board);
        QVERIFY(table != nullptr);
        QCOMPARE(table->role(), QAccessible::Canvas);
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Table de jeu"));
        // The board has no child until the piece cursor is on a piece; Tab then puts it there and
        // makes that piece the single child.
        QCOMPARE(table->childCount(), 0);
        QVERIFY(table->focusChild() == nullptr);

        QTest::keyClick(board, Qt::Key_Tab);
        QCOMPARE(table->childCount(), 1);
        QAccessibleInterface* piece = table->focusChild();
        QVERIFY(piece != nullptr);
        // The tree must agree in all directions: focus child, child by index, index by child, and
        // parent.
        QCOMPARE(table->child(0), piece);
        QCOMPARE(table->indexOfChild(piece), 0);
        QCOMPARE(piece->parent(), table);
        QVERIFY(piece->text(QAccessible::Name).startsWith(QStringLiteral("Pièce ")));
        QVERIFY(!piece->rect().isEmpty());
        QVERIFY(Listening::Heard(QAccessible::Focus, piece));
        // The outline shows round the piece, in sight.
        QVERIFY(!board->PieceCursorRect().isEmpty());
        QVERIFY(board->rect().intersects(board->PieceCursorRect()));

        // Lifted: where it lies is told as the piece's description.
        heard.clear();
        // The list was emptied just before, so the DescriptionChanged found below comes from this
        // lift and not from the Tab.
        QTest::keyClick(board, Qt::Key_Space);
        QVERIFY(s.game().CurrentDrag().has_value());
        QVERIFY(piece->text(QAccessible::Description).contains(QStringLiteral("% de largeur")));
        QVERIFY(Listening::Heard(QAccessible::DescriptionChanged, piece));
        // Escape puts it back; the cursor stays on it.
        QTest::keyClick(board, Qt::Key_Escape);
        QVERIFY(!s.game().CurrentDrag().has_value());
        // Still one child: putting the piece back ends the drag but does not take the cursor off
        // it.
        QCOMPARE(table->childCount(), 1);

        // The pause is told too.
        heard.clear();
        s.game().PauseClick();
        QCOMPARE(piece->text(QAccessible::Description), QStringLiteral("Pause"));
        QVERIFY(Listening::Heard(QAccessible::DescriptionChanged, piece));
        s.game().PauseClick();
    }

    void keysMoveAPieceOnTheRealBoardAndTheArrowsStillPanWithoutOne() {
        Session s;
        s.Deal();
        BoardWidget* board = s.board();
        Game& g = s.game();
        board->setFocus();
        QTest::keyClick(board, Qt::Key_Tab);
        const int n = Internals(g).Cursor().Focused();
        QVERIFY(n > 0);
        // Noted before the lift, so that the difference covers the whole move. One Right and one
        // Down take a piece from, say, (100, 50) to (116, 66).
        const Point start = At(g, n);
        QTest::keyClick(board, Qt::Key_Return);
        QTest::keyClick(board, Qt::Key_Right);
        QTest::keyClick(board, Qt::Key_Down);
        QTest::keyClick(board, Qt::Key_Space);
        QVERIFY(!g.CurrentDrag().has_value());
        const Point end = At(g, n);
        QCOMPARE(end.x, start.x + 16);
        QCOMPARE(end.y, start.y + 16);
        // Lift, two arrows and drop together make one step to undo.
        QCOMPARE(Internals(g).UndoHistory().Steps(), std::size_t(1));
        // The focus stays on the board through Tab.
        QTest::keyClick(board, Qt::Key_Tab);
        // Qt would normally use Tab to pass the focus to the next widget; here it must go to the
        // piece cursor instead. Backtab then undoes the Tab, which is why the same piece n is
        // focused at the end.
        QVERIFY(board->hasFocus());
        QTest::keyClick(board, Qt::Key_Backtab);
        QVERIFY(board->hasFocus());
        QCOMPARE(Internals(g).Cursor().Focused(), n);
    }

    // Whole games in the real window with key events alone, as a player who sees the table
    // plays them: Tab to a piece, Enter, arrows towards where it belongs, Space.
    void gamesOfTwelveAndOfAHundredAndEightPiecesAreFinishedWithKeysAlone() {
        for (int count : {12, 108}) {
            Session s(777u, {640, 480});
            Game& g = s.game();
            // Set before Deal, which is asked for the chosen count; the check after it makes sure
            // that the layout has exactly that many pieces.
            g.Options().Form2.ChosenCount = count;
            s.Deal(kChosenCountItem);
            QCOMPARE(g.Layout().PieceCount, count);
            BoardWidget* board = s.board();
            board->setFocus();
            const int cell = g.Layout().CellSize;
            // One piece is placed in each round, so count rounds are enough, and a piece that
            // fails to go in ends the test at IsPlaced.
            for (int round = 0; round < count && g.Phase() != Phase::Done; ++round) {
                QTest::keyClick(board, Qt::Key_Tab);
                const int n = Internals(g).Cursor().Focused();
                QVERIFY(n > 0);
                QTest::keyClick(board, Qt::Key_Return);
                QVERIFY(g.CurrentDrag().has_value());
                const Point home = HomeOf(g.Layout(), *g.Table().Pool, n);
                // SteerTowards gives nothing once there is no further step to take. The bound
                // stops a piece that never arrives from looping for ever; the check after the drop
                // then fails.
                for (int guard = 0; guard < 1000; ++guard) {
                    const auto steer = SteerTowards(At(g, n), home, cell);
                    if (!steer) break;
                    // In the order of BoardKey's values from Left on, since the difference from
                    // Left is the index: Left itself gives 0, Qt::Key_Left.
                    static const Qt::Key kArrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,
                                                      Qt::Key_Down};
                    // Shift is held when the step asked for is a whole cell, which keeps the
                    // number of key presses down over long distances.
                    QTest::keyClick(board, kArrows[int(steer->key) - int(BoardKey::Left)],
                                    steer->cell ? Qt::ShiftModifier : Qt::NoModifier);
                }
                QTest::keyClick(board, Qt::Key_Space);
                QVERIFY(IsPlaced(g.Table().Pool, n));
                // The view keeps the cursor in sight; after the last piece it goes.
                if (g.Phase() != Phase::Done)
                    QVERIFY(board->rect().intersects(board->PieceCursorRect()));
                else
                    QVERIFY(board->PieceCursorRect().isEmpty());
            }
            QCOMPARE(g.Phase(), Phase::Done);
            QVERIFY(s.window->Label5()->isVisible());
            // One step for each piece also proves that no round was skipped or left more than one
            // step behind.
            QCOMPARE(Internals(g).UndoHistory().Steps(), std::size_t(count));
        }
    }

    void theStatusCellsAreNamedWithTheirTextAsValue() {
        Session s;
        MainWindow& w = *s.window;
        // No deal is made here: the texts are set by hand, so the values expected below are known
        // exactly.
        w.SetTimeText("1 mn 5 s");
        w.SetPiecesText("12 / 48 pièces");
        struct Cell {
            BevelPanel* panel;
            const char* name;
            const char* value;
        };
        const Cell cells[] = {{w.Panel7(), "Temps", "1 mn 5 s"},
                              {w.Panel8(), "Pièces", "12 / 48 pièces"}};
        for (const Cell& c : cells) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.panel);
            QVERIFY(a != nullptr);
            QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(c.name));
            QCOMPARE(a->text(QAccessible::Value), QString::fromUtf8(c.value));
        }
    }

    void everyDialogControlIsNamedWhole() {
        Session s;
        MainWindow& w = *s.window;
        OptionsDialog* o = w.Form4();
        GameOptionsDialog* go = w.Form2();
        PictureChooserDialog* pc = w.Form3();
        struct Control {
            QObject* object;
            const char* name;
        };
        const Control controls[] = {
            {o->CheckBox1(), "Autorisation d'utiliser Clic + Ctrl (ou Maj)"},
            {o->CheckBox2(), "Autorisation d'utiliser la Solution automatique"},
            {o->RadioGroup3(), "Vitesse"},
            {o->GroupBox1(), "Placement Automatique"},
            {o->RadioGroup4(), "Rotation des pièces (clic bouton droit)"},
            {o->ClickToMoveBox(), "Déplacer par clics"},
            {go->CheckBox1(), "Rotation des pièces"},
            {go->CountBox(), "Nombre de pièces"},
            {pc->DriveComboBox1(), "Lecteur"},
            {pc->DirectoryListBox1(), "Dossiers"},
            {pc->FileListBox1(), "Images"},
            {pc->Image1(), "Aperçu de l'image"},
        };
        // The whole text is compared, so a leftover shortcut mark or a label cut short would fail.
        for (const Control& c : controls) QCOMPARE(Name(c.object), QString::fromUtf8(c.name));
        // The click mode's box is the option, off by default.
        QVERIFY(!s.game().Options().Form4.ClickToMove);
        // Sync brings the boxes in line with the options, so it comes before the box is read.
        o->Sync();
        QVERIFY(!o->ClickToMoveBox()->isChecked());
        // Ticking the box must reach the game's option at once, without the dialog being accepted.
        o->ClickToMoveBox()->setChecked(true);
        QVERIFY(s.game().Options().Form4.ClickToMove);
        o->ClickToMoveBox()->setChecked(false);
    }
};

// qExec returns the number of failed tests, so 0 means that all passed.
int RunAccessibilityTests(int argc, char** argv) {
    AccessibilityTest t;
    return QTest::qExec(&t, argc, argv);
}

}  // namespace morcel

#include "AccessibilityTest.moc"
