// The program's entry: the random table, the application with its French texts and fonts, the
// main window and the message loop.
#include "game/Game.h"
#include "platform/Clock.h"
#include "sprites/Random.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"

int main(int argc, char** argv) {
    morcel::InitTables();
    morcel::Application app(argc, argv);
    morcel::InstallFrench(app);
    morcel::SetUpFonts(app);

    morcel::SystemClock clock;
    morcel::MainWindow window(clock);
    window.GetGame().DataFolder = MORCEL_DATA_DIR;
    window.Start();
    return app.exec();
}
