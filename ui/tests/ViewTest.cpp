// The board as a view of the table: the view's mapping, zoom about the pointer, panning by wheel,
// keys, scroll bars and drags, the mouse in table pixels and what the screen shows at each zoom.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSpinBox>
#include <climits>
#include <cstdint>
#include <memory>

#include "game/Game.h"
#include "game/tests/GameFixture.h"
#include "platform/Bitmap.h"
#include "platform/Resample.h"
#include "ui/BoardWidget.h"
#include "ui/MainWindow.h"
#include "ui/PreviewPanel.h"
#include "ui/TableView.h"
#include "ui/tests/Session.h"
#include "ui/tests/UiTests.h"
#include "ui/tests/ViewFixture.h"

namespace morcel {

namespace {

TableView MakeView(int tableWidth, int tableHeight, int viewWidth, int viewHeight) {
    TableView v;
    v.SetTableSize(tableWidth, tableHeight);
    v.SetViewSize(viewWidth, viewHeight);
    return v;
}

QPoint Q(Point p) {
    return {p.x, p.y};
}

// The first loose piece whose hot spot the view shows at least `margin` view pixels inside
// its edges, and that view pixel; 0 when none.
int PieceInSight(Game& g, const TableView& view, int margin, Point& at) {
    for (int n = 1; n <= PoolOf(g).Capacity; ++n) {
        const int hx = PoolOf(g).PositionX(n) + PoolOf(g).HotSpotX(n);
        const int hy = PoolOf(g).PositionY(n) + PoolOf(g).HotSpotY(n);
        const Rect v = view.ToView({hx, hy, hx + 1, hy + 1});
        if (v.IsEmpty() || v.left < margin || v.top < margin ||
            v.left >= view.ViewWidth() - margin || v.top >= view.ViewHeight() - margin)
            continue;
        at = {v.left, v.top};
        return n;
    }
    return 0;
}

// The view's content as the screen shows it against the table scaled whole, pixel by pixel;
// the number of pixels that differ.
int DifferencesFromAWholeStretch(BoardWidget* board, const Bitmap& table) {
    const TableView& view = board->View();
    Bitmap expected(view.ViewWidth(), view.ViewHeight());
    if (view.Zoom() < 1.0)
        SmoothStretchPart(expected, view.Dest(), table, table.Bounds());
    else
        PixelStretchPart(expected, view.Dest(), table, table.Bounds());
    const QImage shown = board->grab().toImage();
    const Rect content = IntersectRect(view.Dest(), expected.Bounds());
    int differing = 0;
    for (int y = content.top; y < content.bottom; ++y)
        for (int x = content.left; x < content.right; ++x)
            differing += (shown.pixel(x, y) & 0xFFFFFFu) != (expected.Row(y)[x] & 0xFFFFFFu);
    return differing;
}

}  // namespace

class ViewTest : public QObject {
    Q_OBJECT

  private slots:
    // ---- The view's own arithmetic

    void theViewKeepsItsZoomAndOriginInRange() {
        // A table twice the view's size fits at 1/2; a wider one is centred down the view.
        TableView v = MakeView(2000, 1200, 1000, 800);
        QCOMPARE(v.FitZoom(), 0.5);
        QCOMPARE(v.Zoom(), 0.5);
        QCOMPARE(Q(v.Origin()), QPoint(0, -100));
        QCOMPARE(v.Dest(), (Rect{0, 100, 1000, 700}));
        QCOMPARE(v.ScrollRangeX(), 0);
        // No zoom below the fit nor above 4; the origin stays on the table.
        v.ZoomAt(0.1, {0, 0});
        QCOMPARE(v.Zoom(), 0.5);
        v.ZoomAt(9.0, {0, 0});
        QCOMPARE(v.Zoom(), TableView::kMaxZoom);
        v.SetOrigin({-50, 100000});
        QCOMPARE(Q(v.Origin()), QPoint(0, 1200 * 4 - 800));
        QCOMPARE(v.ScrollRangeX(), 2000 * 4 - 1000);
        // A table no larger than the view fits at 1:1, never enlarged.
        TableView small = MakeView(300, 200, 1000, 800);
        QCOMPARE(small.FitZoom(), 1.0);
        QCOMPARE(Q(small.Origin()), QPoint(-350, -300));
        // A larger view keeps the zoom in range and the origin on the table.
        v.SetViewSize(4000, 3000);
        QCOMPARE(v.Zoom(), TableView::kMaxZoom);
        QCOMPARE(v.Origin().y, 1200 * 4 - 3000);
        v.PanBy(INT_MAX, INT_MIN);
        QCOMPARE(Q(v.Origin()), QPoint(2000 * 4 - 4000, 0));

        // A view that shows the whole table goes on showing it whole as the table grows; once
        // zoomed in, it keeps its zoom.
        TableView f = MakeView(1000, 800, 1000, 800);
        QCOMPARE(f.Zoom(), 1.0);
        f.SetTableSize(2000, 1600);
        QCOMPARE(f.Zoom(), 0.5);
        f.ZoomIn({0, 0});
        f.SetTableSize(4000, 3200);
        QCOMPARE(f.Zoom(), 2.0 / 3);
        f.ZoomOut({0, 0});
        f.ZoomOut({0, 0});
        f.ZoomOut({0, 0});
        QCOMPARE(f.Zoom(), 0.25);
        f.SetViewSize(500, 400);
        QCOMPARE(f.Zoom(), 0.125);
    }

    void zoomStepsClimbALadderThroughOneToOne() {
        TableView v = MakeView(2000, 1600, 1000, 800);
        QList<double> seen;
        for (int i = 0; i < 8; ++i) {
            v.ZoomIn({500, 400});
            seen << v.Zoom();
        }
        QCOMPARE(seen, (QList<double>{2.0 / 3, 1.0, 1.5, 2.0, 3.0, 4.0, 4.0, 4.0}));
        seen.clear();
        for (int i = 0; i < 8; ++i) {
            v.ZoomOut({500, 400});
            seen << v.Zoom();
        }
        QCOMPARE(seen, (QList<double>{3.0, 2.0, 1.5, 1.0, 2.0 / 3, 0.5, 0.5, 0.5}));
        // A fit between two steps is a step of its own.
        TableView odd = MakeView(2500, 1000, 1000, 800);
        QCOMPARE(odd.Zoom(), 0.4);
        odd.ZoomIn({0, 0});
        QCOMPARE(odd.Zoom(), 0.5);
        odd.ZoomOut({0, 0});
        QCOMPARE(odd.Zoom(), 0.4);
        // A step just above the fit is left out, 1:1 never.
        TableView near = MakeView(5760, 3240, 1920, 1018);
        near.ZoomIn({0, 0});
        QCOMPARE(near.Zoom(), 0.5);
        near.ZoomOut({0, 0});
        QCOMPARE(near.Zoom(), near.FitZoom());
        TableView close = MakeView(1000, 1000, 900, 900);
        close.ZoomIn({0, 0});
        QCOMPARE(close.Zoom(), 1.0);
    }

    // Table pixels and view pixels map both ways at every zoom: each view pixel shows a table
    // pixel whose own view rectangle holds it, and a zoom keeps the pixel under the anchor.
    void theMappingGoesBothWaysAndZoomKeepsTheAnchor() {
        struct Case {
            double zoom;
            Point origin;
        };
        for (const Case c : {Case{0.5, {0, 0}}, Case{1.0 / 3, {10, 0}}, Case{1.0, {37, 11}},
                             Case{1.5, {301, 77}}, Case{4.0, {1999, 5}}}) {
            TableView v = MakeView(3001, 2401, 700, 500);
            v.ZoomAt(c.zoom, {0, 0});
            v.SetOrigin(c.origin);
            const Rect visible = v.VisibleTable();
            for (const Point p : {Point{0, 0}, Point{1, 1}, Point{349, 250}, Point{699, 499}}) {
                const Point t = v.ToTable(p);
                QVERIFY(visible.Contains(t.x, t.y));
                const Rect back = v.ToView({t.x, t.y, t.x + 1, t.y + 1});
                QVERIFY2(back.Contains(p.x, p.y), qPrintable(QString::number(c.zoom)));
            }
            // The visible rectangle's corner pixels show in the view's corners.
            QVERIFY(v.ToView({visible.left, visible.top, visible.left + 1, visible.top + 1})
                        .Contains(0, 0));
            QVERIFY(v.ToView({visible.right - 1, visible.bottom - 1, visible.right, visible.bottom})
                        .Contains(699, 499));

            const Point anchor{250, 180};
            const Point before = v.ToTable(anchor);
            v.ZoomIn(anchor);
            const Point after = v.ToTable(anchor);
            QVERIFY(std::abs(after.x - before.x) <= 1 && std::abs(after.y - before.y) <= 1);
        }
        // At 1/2 a view pixel covers two table pixels: a motion of the pointer is twice as long
        // on the table.
        TableView half = MakeView(1400, 1000, 700, 500);
        QCOMPARE(half.Zoom(), 0.5);
        QCOMPARE(half.ToTable({110, 70}).x - half.ToTable({100, 60}).x, 20);
        QCOMPARE(half.ToTable({110, 70}).y - half.ToTable({100, 60}).y, 20);
        // Zoomed in past the table's pixels (a table whose pieces hold their detail), the same
        // motion is 1/z of itself on the table.
        for (const double zoom : {2.0, 3.25, 8.0, 10.5}) {
            TableView v = MakeView(3000, 2000, 700, 500);
            v.SetMaxZoom(12.0);
            v.ZoomAt(zoom, {0, 0});
            QCOMPARE(v.Zoom(), zoom);
            const Point from = v.ToTable({100, 60});
            const Point to = v.ToTable({100 + 210, 60 + 105});
            QVERIFY(std::abs((to.x - from.x) - 210 / zoom) <= 1);
            QVERIFY(std::abs((to.y - from.y) - 105 / zoom) <= 1);
        }
        // No further than the largest zoom, and never below the least of them.
        TableView v = MakeView(3000, 2000, 700, 500);
        v.SetMaxZoom(2.0);
        QCOMPARE(v.MaxZoom(), TableView::kMaxZoom);
        v.SetMaxZoom(100.0);
        v.ZoomAt(100.0, {0, 0});
        QCOMPARE(v.Zoom(), 32.0);
    }

    // ---- The board widget

    void ctrlWheelZoomsAboutThePointerAndTheWheelPans() {
        Session s;
        s.Deal();
        BoardWidget* board = s.board();
        const TableView& view = board->View();
        QCOMPARE(view.Zoom(), 1.0);
        QVERIFY(!board->findChildren<QScrollBar*>()[0]->isVisible());

        const QPoint pointer(300, 200);
        const Point under = view.ToTable({pointer.x(), pointer.y()});
        SendWheel(board, pointer, 120, Qt::ControlModifier);
        QCOMPARE(view.Zoom(), 1.5);
        SendWheel(board, pointer, 120, Qt::ControlModifier);
        QCOMPARE(view.Zoom(), 2.0);
        const Point now = view.ToTable({pointer.x(), pointer.y()});
        QVERIFY2(std::abs(now.x - under.x) <= 1 && std::abs(now.y - under.y) <= 1,
                 qPrintable(QStringLiteral("%1,%2 became %3,%4")
                                .arg(under.x)
                                .arg(under.y)
                                .arg(now.x)
                                .arg(now.y)));
        // The scaled table is larger than the view: both scroll bars show, at the origin.
        for (QScrollBar* bar : board->findChildren<QScrollBar*>()) QVERIFY(bar->isVisible());
        QScrollBar* across = board->findChildren<QScrollBar*>()[0];
        QCOMPARE(across->orientation(), Qt::Horizontal);
        QCOMPARE(across->value(), view.Origin().x);

        // Half notches add up to one step.
        SendWheel(board, pointer, -60, Qt::ControlModifier);
        QCOMPARE(view.Zoom(), 2.0);
        SendWheel(board, pointer, -60, Qt::ControlModifier);
        QCOMPARE(view.Zoom(), 1.5);
        SendWheel(board, pointer, 120, Qt::ControlModifier);

        // The wheel pans down and up, Shift + wheel across.
        const Point origin = view.Origin();
        SendWheel(board, pointer, -120, Qt::NoModifier);
        QCOMPARE(Q(view.Origin()), Q(origin) + QPoint(0, 60));
        SendWheel(board, pointer, -120, Qt::ShiftModifier);
        QCOMPARE(Q(view.Origin()), Q(origin) + QPoint(60, 60));
        SendWheel(board, pointer, 240, Qt::NoModifier);
        QCOMPARE(Q(view.Origin()), Q(origin) + QPoint(60, -60));

        // Wheels that claim absurd turns zoom to an end or pan to an edge, no farther.
        SendWheel(board, pointer, 2000000000, Qt::ControlModifier);
        QCOMPARE(view.Zoom(), TableView::kMaxZoom);
        SendWheel(board, pointer, -2000000000, Qt::NoModifier);
        QCOMPARE(view.Origin().y, view.ScrollRangeY());
        SendWheel(board, pointer, 2000000000, Qt::ShiftModifier);
        QCOMPARE(view.Origin().x, 0);
        SendWheel(board, pointer, -2000000000, Qt::ControlModifier);
        QCOMPARE(view.Zoom(), 1.0);
        SendWheel(board, pointer, 120, Qt::ControlModifier);
        QCOMPARE(view.Zoom(), 1.5);

        // Back to the whole table: no scroll bars, the framebuffer itself on the screen.
        board->ZoomToFit();
        QCOMPARE(view.Zoom(), 1.0);
        QCOMPARE(Q(view.Origin()), QPoint(0, 0));
        for (QScrollBar* bar : board->findChildren<QScrollBar*>()) QVERIFY(!bar->isVisible());
    }

    void keysMiddleDragScrollBarsAndTheMenuPanAndZoom() {
        Session s;
        s.Deal();
        Game& g = s.game();
        BoardWidget* board = s.board();
        const TableView& view = board->View();
        // "+" twice through the menu's shortcut: zoom 2 about the view's centre.
        QMenu* menu = s.window->menuBar()->actions()[8]->menu();
        QAction* zoomIn = menu->actions()[0];
        QVERIFY(zoomIn->shortcuts().contains(QKeySequence(Qt::Key_Plus)));
        zoomIn->trigger();
        zoomIn->trigger();
        QCOMPARE(view.Zoom(), 2.0);

        const Point start = view.Origin();
        QTest::keyClick(board, Qt::Key_Right);
        QTest::keyClick(board, Qt::Key_Right);
        QTest::keyClick(board, Qt::Key_Down);
        QCOMPARE(Q(view.Origin()), Q(start) + QPoint(80, 40));
        QTest::keyClick(board, Qt::Key_Left);
        QTest::keyClick(board, Qt::Key_Up);
        QCOMPARE(Q(view.Origin()), Q(start) + QPoint(40, 0));

        // A middle drag carries the table with the pointer and never reaches the game.
        const int current = CurrentPiece(g);
        const Point before = view.Origin();
        QTest::mousePress(board, Qt::MiddleButton, Qt::NoModifier, QPoint(400, 300));
        QTest::mouseMove(board, QPoint(370, 310));
        QTest::mouseMove(board, QPoint(350, 280));
        QTest::mouseRelease(board, Qt::MiddleButton, Qt::NoModifier, QPoint(350, 280));
        QCOMPARE(Q(view.Origin()), Q(before) + QPoint(50, 20));
        QVERIFY(!Dragging(g));
        QCOMPARE(CurrentPiece(g), current);

        // The scroll bars move the view, and follow it.
        QScrollBar* down = board->findChildren<QScrollBar*>()[1];
        QCOMPARE(down->orientation(), Qt::Vertical);
        down->setValue(down->maximum());
        QCOMPARE(view.Origin().y, view.ScrollRangeY());
        QTest::keyClick(board, Qt::Key_Down);
        QCOMPARE(view.Origin().y, view.ScrollRangeY());
        QTest::keyClick(board, Qt::Key_Up);
        QCOMPARE(down->value(), view.ScrollRangeY() - 40);

        // "Tout voir" and "Taille réelle" come back to the whole table here, and "-" goes no
        // lower.
        menu->actions()[3]->trigger();
        QCOMPARE(view.Zoom(), 1.0);
        zoomIn->trigger();
        menu->actions()[4]->trigger();
        QCOMPARE(view.Zoom(), 1.0);
        menu->actions()[1]->trigger();
        QCOMPARE(view.Zoom(), 1.0);
    }

    // The finished picture lies over its place on the table: zoomed or moved, the view shows
    // one picture, the preview where the view shows that place and at its zoom.
    void theFinishedPictureFollowsTheView() {
        Session s;
        s.Deal();
        Game& g = s.game();
        g.Options().Rules.SolutionSpeed = 3;
        g.SolutionClick();
        QCOMPARE(g.Phase(), Phase::Done);
        PreviewPanel* preview = s.window->Panel2();
        QVERIFY(preview->isVisible());
        const QRect atOne = preview->geometry();
        BoardWidget* board = s.board();
        board->ZoomIn();
        const double zoom = board->View().Zoom();
        QVERIFY(zoom > 1.0);
        // The panel covers the part of the zoomed picture's place inside the board.
        const QPoint at = board->pos();
        const QRect shown = board->ShownArea(atOne.translated(-at)).translated(at);
        QCOMPARE(preview->geometry(), shown.intersected(board->geometry()));
        QVERIFY(std::abs(shown.width() - atOne.width() * zoom) <= 2);
        board->ZoomToActualSize();
        QCOMPARE(preview->geometry(), atOne);
    }

    // A press on empty table pans the view with the drag that follows, as the game asks it to;
    // a press on a piece drags the piece and leaves the view where it is.
    // A new deal opens at the whole table whatever the view was; the status bar's field shows
    // the zoom and sets it; "Taille réelle" with the pointer away from the table goes to where
    // loose pieces lie, not to the empty frame at the table's middle.
    void aNewDealOpensWholeAndTheZoomFieldFollowsAndSetsTheZoom() {
        Session s(777u, {1600, 1200});
        Game& g = s.game();
        // A frame larger than the view at 1:1.
        g.Options().Form2.ChosenCount = 5000;
        s.Deal(kChosenCountItem);
        BoardWidget* board = s.board();
        const TableView& view = board->View();
        QSpinBox* field = s.window->ZoomField();
        QVERIFY(view.FitZoom() < 1.0);
        QCOMPARE(view.Zoom(), view.FitZoom());
        QCOMPARE(field->value(), int(std::lround(view.FitZoom() * 100)));
        QVERIFY(field->prefix().startsWith(QStringLiteral("Zoom")));

        field->setValue(200);
        QCOMPARE(view.Zoom(), 2.0);
        board->ZoomIn();
        QCOMPARE(field->value(), int(std::lround(view.Zoom() * 100)));
        // The pieces hold more than the table: the view zooms on to their own detail.
        QVERIFY(g.Table().Detail != nullptr);
        QCOMPARE(view.MaxZoom(), std::max(TableView::kMaxZoom, g.Table().Detail->Scale));

        QCursor::setPos(s.window->mapToGlobal(QPoint(-400, -400)));
        board->ZoomToActualSize();
        QCOMPARE(view.Zoom(), 1.0);
        Point at;
        QVERIFY(PieceInSight(g, view, 0, at) != 0);
        const Rect frame = Internals(g).PictureFrameRect();
        const Point middle = view.ToTable({view.ViewWidth() / 2, view.ViewHeight() / 2});
        QVERIFY(!frame.Contains(middle.x, middle.y));

        s.Deal(kChosenCountItem);
        QCOMPARE(view.Zoom(), view.FitZoom());
        QCOMPARE(field->value(), int(std::lround(view.FitZoom() * 100)));
    }

    void aPressOnEmptyTablePansWhenTheGameSaysSo() {
        Session s;
        s.Deal();
        BoardWidget* board = s.board();
        const TableView& view = board->View();
        board->ZoomIn();
        board->ZoomIn();
        const Point before = view.Origin();
        QPoint empty(500, 400);
        for (int y = 0; y < board->height() &&
                        PoolOf(s.game()).SpriteAt(view.ToTable({empty.x(), empty.y()}), -16) > 0;
             y += 7)
            empty = QPoint(5, y);
        QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, empty);
        QTest::mouseMove(board, empty + QPoint(20, -10));
        QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, empty + QPoint(20, -10));
        QCOMPARE(Q(view.Origin()), Q(before) + QPoint(-20, 10));
        QVERIFY(!Dragging(s.game()));
        // On a piece, the drag is the game's.
        const Point moved = view.Origin();
        const QPoint onPiece(300, 300);
        const Point at = view.ToTable({onPiece.x(), onPiece.y()});
        TPool& pool = PoolOf(s.game());
        pool.SetPosition(1, at.x - pool.HotSpotX(1), at.y - pool.HotSpotY(1));
        RaiseToTop(s.game(), 1);
        pool.Update();
        QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, onPiece);
        QVERIFY(Dragging(s.game()));
        QTest::mouseMove(board, onPiece + QPoint(10, 10));
        QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, onPiece + QPoint(10, 10));
        QCOMPARE(Q(view.Origin()), Q(moved));
    }

    // On a table twice the view's size, seen whole at 1/2: a drag moves the piece twice as far
    // as the pointer, the game's window reports the whole table in sight, and the screen shows
    // the table area-averaged, partial redraws and all.
    void atHalfSizeTheMouseWorksInTablePixelsAndTheScreenShowsTheReducedTable() {
        Session s;
        BoardWidget* board = s.board();
        const QSize view = board->FramebufferSize();
        board->SetLeastTableSize(view * 2);
        QCOMPARE(TableOf(s.game()).Width(), view.width() * 2);
        s.Deal();
        Game& g = s.game();
        QCOMPARE(board->View().Zoom(), 0.5);
        const Rect whole = TableOf(s.game()).Bounds();
        QCOMPARE(s.window->VisibleTable(), whole);
        QCOMPARE(DifferencesFromAWholeStretch(board, TableOf(g)), 0);

        Point at;
        const int piece = PieceInSight(g, board->View(), 40, at);
        QVERIFY(piece > 0);
        QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, Q(at));
        QVERIFY(Dragging(g));
        QCOMPARE(CurrentPiece(g), piece);
        const QPoint from(PoolOf(g).PositionX(piece), PoolOf(g).PositionY(piece));
        QTest::mouseMove(board, Q(at) + QPoint(7, 3));
        QTest::mouseMove(board, Q(at) + QPoint(15, -9));
        QTest::qWait(20);
        QCOMPARE(QPoint(PoolOf(g).PositionX(piece), PoolOf(g).PositionY(piece)),
                 from + QPoint(30, -18));
        QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, Q(at) + QPoint(15, -9));
        QTest::qWait(20);
        // Only the damaged rectangles were reduced again; the screen equals a whole reduction.
        QCOMPARE(DifferencesFromAWholeStretch(board, TableOf(g)), 0);

        // Panned at 2/3, the cache's pixels move with the view and the uncovered strips are
        // reduced anew: the screen still equals a whole reduction.
        board->ZoomIn();
        QCOMPARE(board->View().Zoom(), 2.0 / 3);
        QCOMPARE(DifferencesFromAWholeStretch(board, TableOf(g)), 0);
        const auto panned = [&](int dx, int dy) {
            QTest::mousePress(board, Qt::MiddleButton, Qt::NoModifier, QPoint(300, 300));
            QTest::mouseMove(board, QPoint(300 - dx, 300 - dy));
            QTest::mouseRelease(board, Qt::MiddleButton, Qt::NoModifier,
                                QPoint(300 - dx, 300 - dy));
            return DifferencesFromAWholeStretch(board, TableOf(g));
        };
        QCOMPARE(panned(37, 21), 0);
        QCOMPARE(panned(-120, 5), 0);
        QCOMPARE(panned(0, -44), 0);

        // Zoomed in on the same table, the screen repeats table pixels, pans included.
        board->ZoomIn();
        board->ZoomIn();
        board->ZoomIn();
        QCOMPARE(board->View().Zoom(), 2.0);
        const Rect visible = s.window->VisibleTable();
        QVERIFY(visible.Width() < whole.Width() / 3);
        QCOMPARE(DifferencesFromAWholeStretch(board, TableOf(g)), 0);
        QCOMPARE(panned(-51, 33), 0);
    }
};

int RunViewTests(int argc, char** argv) {
    ViewTest t;
    return QTest::qExec(&t, argc, argv);
}

}  // namespace morcel

#include "ViewTest.moc"
