// The program's start, as its main runs it, many times over while other threads load every
// core: each start must reach the picture chooser, its first picture's thumbnail on show.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "game/Game.h"
#include "game/tests/GameFixture.h"
#include "platform/PictureFile.h"
#include "ui/MainWindow.h"
#include "ui/PictureChooserDialog.h"
#include "ui/tests/UiTests.h"

namespace morcel {

namespace {

// Threads that keep the cores busy, allocating as they go, until it goes out of scope.
class Load {
  public:
    explicit Load(unsigned threads) {
        for (unsigned i = 0; i < threads; ++i) {
            workers_.emplace_back([this, i] {
                std::uint64_t v = i + 1;
                while (!stop_.load(std::memory_order_relaxed)) {
                    std::vector<std::uint64_t> scratch(4096);
                    for (std::uint64_t& x : scratch) x = v = v * 6364136223846793005u + 1;
                    sink_.fetch_add(scratch[v % scratch.size()], std::memory_order_relaxed);
                }
            });
        }
    }
    ~Load() {
        stop_ = true;
        for (std::thread& t : workers_) t.join();
    }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

  private:
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> sink_{0};
    std::vector<std::thread> workers_;
};

}  // namespace

class StartTest : public QObject {
    Q_OBJECT

  private slots:
    void everyStartReachesTheChooserUnderLoad() {
        QTemporaryDir dir;
        {
            std::ofstream(dir.filePath(QStringLiteral("chat.bmp")).toStdString(), std::ios::binary)
                << EncodeBmp24(*MakeTestPicture(64, 48));
        }
        QDir::setCurrent(dir.path());
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
        const Load load(threads);
        constexpr int kStarts = 200;
        constexpr int kGiveUpMs = 10000;
        int reached = 0;
        for (int start = 0; start < kStarts; ++start) {
            FakeClock clock;
            auto window = std::make_unique<MainWindow>(clock);
            bool chooserShown = false;
            bool thumbnailShown = false;
            bool picked = false;
            QElapsedTimer waited;
            waited.start();
            // From inside the chooser's own loop: seen on screen, its picture picked as a
            // player would and its thumbnail shown, then closed as Cancel would. A start that
            // gets nowhere in time is given up, whatever is modal then.
            QTimer script;
            script.setInterval(5);
            QObject::connect(&script, &QTimer::timeout, [&] {
                PictureChooserDialog* chooser = window->Form3();
                QWidget* modal = QApplication::activeModalWidget();
                if (waited.elapsed() > kGiveUpMs) {
                    script.stop();
                    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
                    return;
                }
                if (modal != chooser || !chooser->isVisible()) return;
                chooserShown = true;
                if (!picked) {
                    picked = true;
                    auto* files = chooser->findChild<QListWidget*>();
                    QVERIFY(files != nullptr && files->count() == 1);
                    files->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
                    return;
                }
                if (!chooser->Image1()->isVisible()) return;
                thumbnailShown = true;
                script.stop();
                chooser->reject();
            });
            script.start();
            window->Start();
            while (script.isActive() && waited.elapsed() < 2 * kGiveUpMs) QTest::qWait(5);
            QVERIFY2(chooserShown, qPrintable(QStringLiteral("start %1: no chooser").arg(start)));
            QVERIFY2(thumbnailShown,
                     qPrintable(QStringLiteral("start %1: no thumbnail").arg(start)));
            // The sequence goes on past the chooser's Cancel, with nothing left modal.
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
            ++reached;
            window.reset();
        }
        QCOMPARE(reached, kStarts);
        QDir::setCurrent(QDir::tempPath());
    }
};

int RunStartTests(int argc, char** argv) {
    StartTest t;
    return QTest::qExec(&t, argc, argv);
}

}  // namespace morcel

#include "StartTest.moc"
