// A stand-in for the game in the launcher's test: the real application and main window, played
// by a script that dismisses every dialog of the first new game and then chooses "&Quitter", so
// that the settings file is written to the folder the game was started in. Exits with 3 when
// the script cannot finish in time, 4 when quitting brings up a message (the file could not be
// written).
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include "game/GameWindow.h"
#include "platform/Clock.h"
#include "sprites/Random.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"

int main(int argc, char** argv) {
    morcel::InitTables();
    morcel::Application app(argc, argv);

    morcel::SystemClock clock;
    morcel::MainWindow window(clock);
    window.Start();

    constexpr int kQuietMs = 300;
    constexpr int kGiveUpMs = 30000;
    QElapsedTimer sinceStart;
    QElapsedTimer quiet;
    sinceStart.start();
    bool dismissed = false;
    bool quitChosen = false;
    QTimer script;
    script.setInterval(20);
    QObject::connect(&script, &QTimer::timeout, [&] {
        if (sinceStart.elapsed() > kGiveUpMs) QCoreApplication::exit(3);
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            modal && modal->isVisible()) {
            if (quitChosen) QCoreApplication::exit(4);
            modal->reject();
            dismissed = true;
            quiet.start();
            return;
        }
        if (dismissed && !quitChosen && quiet.elapsed() >= kQuietMs) {
            quitChosen = true;
            window.Action(morcel::MenuItem::Quitter)->trigger();
        }
    });
    script.start();
    return app.exec();
}
