// A main window made in a fresh start folder for one test, and a picture dealt on it.
#pragma once

#include <QDir>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "game/Game.h"
#include "game/tests/GameFixture.h"
#include "ui/BoardWidget.h"
#include "ui/MainWindow.h"

namespace morcel {

// A main window made in a fresh start folder after seeding the random table, shown at a fixed
// size, its game created; the start folder comes back to the temporary folder afterwards.
struct Session {
    QTemporaryDir dir;
    FakeClock clock;
    std::unique_ptr<MainWindow> window;
    // The size of the test picture that Deal cuts.
    QSize picture;

    explicit Session(unsigned seed = 777u, QSize pictureSize = {480, 360}) : picture(pictureSize) {
        InitTables(seed);
        QDir::setCurrent(dir.path());
        window = std::make_unique<MainWindow>(clock);
        window->resize(900, 700);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) qWarning("main window not exposed");
        window->CreateGame();
        QTest::qWait(20);
    }
    ~Session() {
        window.reset();
        QDir::setCurrent(QDir::tempPath());
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Game& game() { return window->GetGame(); }
    BoardWidget* board() { return window->PaintBox1(); }
    QString SettingsFile() const { return dir.filePath(QStringLiteral("Morcel.ini")); }

    // The test picture laid out and dealt as the new-game sequence does on OK.
    void Deal(int pieceSize = 3) {
        Game& g = game();
        Internals(g).SetSourcePicture(MakeTestPicture(picture.width(), picture.height()));
        g.Options().Form2.PieceSize = pieceSize;
        Internals(g).SetPhase(Phase::Preview);
        Internals(g).ComputeLayout();
        Internals(g).NewSideCodes();
        Internals(g).DrawCutGrid(false);
        Internals(g).BuildPieces(false);
        Internals(g).SetPhase(Phase::Playing);
        QTest::qWait(30);
    }
};

}  // namespace morcel
