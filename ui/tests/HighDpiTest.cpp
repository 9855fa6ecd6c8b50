// The board on a high-DPI screen (the test program's scaled run, at a scale factor of 2): the
// framebuffer, the mouse, the preview and the chooser's thumbnail work in device pixels.
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <fstream>
#include <memory>

#include "game/Game.h"
#include "game/Pieces.h"
#include "game/tests/GameFixture.h"
#include "platform/PictureFile.h"
#include "ui/BoardWidget.h"
#include "ui/MainWindow.h"
#include "ui/PictureChooserDialog.h"
#include "ui/PreviewPanel.h"
#include "ui/TableView.h"
#include "ui/tests/Session.h"
#include "ui/tests/UiTests.h"
#include "ui/tests/ViewFixture.h"

namespace morcel {

namespace {

// The session of the scaled run, with a picture twice the size of the usual one.
struct ScaledSession : Session {
    ScaledSession() : Session(778u, {960, 720}) {}
};

std::uint32_t Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}

}  // namespace

class HighDpiTest : public QObject {
    Q_OBJECT

  private slots:
    void theFramebufferHasTwiceTheLogicalSize() {
        ScaledSession s;
        BoardWidget* board = s.board();
        QCOMPARE(board->Ratio(), 2.0);
        QVERIFY(s.game().Table().Board != nullptr);
        QCOMPARE(s.game().Table().Board->Width(), 2 * board->width());
        QCOMPARE(s.game().Table().Board->Height(), 2 * board->height());
        QCOMPARE(s.game().PixelRatio(), 2.0);

        s.window->resize(700, 500);
        QTest::qWait(30);
        QCOMPARE(s.game().Table().Board->Width(), 2 * board->width());
        QCOMPARE(s.game().Table().Board->Height(), 2 * board->height());
        QCOMPARE(s.game().Table().Album->Width(), s.game().Table().Board->Width());
    }

    void theScreenShowsTheFramebufferPixelForPixel() {
        ScaledSession s;
        s.Deal();
        BoardWidget* board = s.board();
        const Bitmap& frame = *s.game().Table().Board;
        board->update();
        QTest::qWait(30);
        const QImage shown = board->grab().toImage();
        QCOMPARE(shown.width(), frame.Width());
        QCOMPARE(shown.height(), frame.Height());
        // Neighbouring device pixels along a piece's edge differ: nothing was drawn in 2 x 2
        // blocks. Compare every pixel of one piece's rectangle.
        const int n = 1;
        const int left = std::max(0, s.game().Table().Pool->PositionX(n));
        const int top = std::max(0, s.game().Table().Pool->PositionY(n));
        int differing = 0;
        for (int y = top; y < std::min(frame.Height(), top + 80); ++y)
            for (int x = left; x < std::min(frame.Width(), left + 80); ++x)
                differing += Rgb(shown, x, y) != (frame.Row(y)[x] & 0xFFFFFFu);
        QCOMPARE(differing, 0);
    }

    void theMouseWorksInDevicePixels() {
        ScaledSession s;
        s.Deal();
        Game& g = s.game();
        BoardWidget* board = s.board();
        int piece = 0;
        QPoint press;
        for (int n = 1; n <= g.Table().Pool->Capacity && piece == 0; ++n) {
            const int hx = g.Table().Pool->PositionX(n) + g.Table().Pool->HotSpotX(n);
            const int hy = g.Table().Pool->PositionY(n) + g.Table().Pool->HotSpotY(n);
            if (hx < 0 || hy < 0 || hx % 2 || hy % 2) continue;
            press = QPoint(hx / 2, hy / 2);
            QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, press);
            if (g.CurrentDrag().has_value())
                piece = g.CurrentDrag()->piece;
            else
                QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, press);
        }
        QVERIFY(piece > 0);
        QCOMPARE(g.CurrentDrag()->offset.x, press.x() * 2 - g.Table().Pool->PositionX(piece));
        const int x = g.Table().Pool->PositionX(piece);
        QTest::mouseMove(board, press + QPoint(10, 0));
        QTest::qWait(20);
        QCOMPARE(g.Table().Pool->PositionX(piece), x + 20);
        QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, press + QPoint(10, 0));
    }

    // Zoomed in with the wheel about the pointer: the table pixel under it stays, each table
    // pixel covers 2 x 2 device pixels (one logical pixel), and a drag moves a piece by the
    // pointer's motion in logical pixels.
    void theViewZoomsInDevicePixels() {
        ScaledSession s;
        s.Deal();
        Game& g = s.game();
        BoardWidget* board = s.board();
        const TableView& view = board->View();
        const QPoint pointer(201, 150);
        const Point under = view.ToTable({402, 300});
        SendWheel(board, pointer, 240, Qt::ControlModifier);
        QCOMPARE(view.Zoom(), 2.0);
        const Point now = view.ToTable({402, 300});
        QVERIFY(std::abs(now.x - under.x) <= 1 && std::abs(now.y - under.y) <= 1);

        const Bitmap& frame = TableOf(g);
        const QImage shown = board->grab().toImage();
        QCOMPARE(shown.width(), 2 * board->width());
        int differing = 0;
        for (int y = 0; y < view.ViewHeight(); y += 3)
            for (int x = 0; x < view.ViewWidth(); x += 3) {
                const Point t = view.ToTable({x, y});
                differing += Rgb(shown, x, y) != (frame.Row(t.y)[t.x] & 0xFFFFFFu);
            }
        QCOMPARE(differing, 0);

        // Piece 1 on top in the middle of what the view shows.
        const Rect visible = view.VisibleTable();
        const int piece = 1;
        PoolOf(g).SetPosition(piece, (visible.left + visible.right) / 2 - PoolOf(g).HotSpotX(piece),
                              (visible.top + visible.bottom) / 2 - PoolOf(g).HotSpotY(piece));
        RaiseToTop(g, piece);
        PoolOf(g).Update();
        const int hx = PoolOf(g).PositionX(piece) + PoolOf(g).HotSpotX(piece);
        const int hy = PoolOf(g).PositionY(piece) + PoolOf(g).HotSpotY(piece);
        const Rect v = view.ToView({hx, hy, hx + 1, hy + 1});
        const QPoint press(v.left / 2, v.top / 2);
        QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, press);
        QVERIFY(Dragging(g));
        QCOMPARE(CurrentPiece(g), piece);
        const int x = PoolOf(g).PositionX(piece);
        QTest::mouseMove(board, press + QPoint(10, 0));
        QTest::qWait(20);
        QCOMPARE(PoolOf(g).PositionX(piece), x + 10);
        QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, press + QPoint(10, 0));
    }

    void thePreviewShowsThePictureAtDeviceResolution() {
        ScaledSession s;
        s.Deal();
        Game& g = s.game();
        Internals(g).PlacePreview(false);
        s.window->SetPreviewVisible(true);
        QTest::qWait(30);
        PreviewPanel* preview = s.window->Panel2();
        QCOMPARE(preview->width(), g.Pictures().BoardPicture->Width() / 2 + 2);
        const QImage shown = preview->grab().toImage();
        const QRect area = preview->PaintArea();
        // Inside the paint area, each device pixel is one pixel of the picture.
        for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(37, 21), QPoint(38, 21)}) {
            QCOMPARE(Rgb(shown, 2 * area.left() + p.x(), 2 * area.top() + p.y()),
                     g.Pictures().BoardPicture->Row(p.y())[p.x()] & 0xFFFFFFu);
        }
    }

    // The chooser's thumbnail, at its design size and enlarged, has a pixel of the screen for
    // each of its pixels.
    void theChoosersLargeThumbnailIsSharp() {
        QTemporaryDir dir;
        {
            std::ofstream(dir.filePath("a.bmp").toStdString(), std::ios::binary)
                << EncodeBmp24(*MakeTestPicture(1280, 960));
        }
        ScaledSession s;
        Internals(s.game()).SetSavedGameOffered(true);
        PictureChooserDialog* d = s.window->Form3();
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        d->EnterDirectory(dir.path());
        QTRY_COMPARE(d->Image1()->size(), QSize(136, 102));
        QCOMPARE(d->Image1()->pixmap().size(), QSize(272, 204));
        d->resize(1400, 700);
        const QPixmap shown = d->Image1()->pixmap();
        QCOMPARE(d->Image1()->size(), QSize(480, 360));
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        QCOMPARE(shown.size(), QSize(960, 720));
        d->hide();
        QDir::setCurrent(QDir::tempPath());
    }
};

int RunHighDpiTests(int argc, char** argv) {
    HighDpiTest t;
    return QTest::qExec(&t, argc, argv);
}

}  // namespace morcel

#include "HighDpiTest.moc"
