// The program's entry: the random table, the application with its texts in the player's language
// and its fonts, the main window and the message loop.
#include <QDir>
#include <QFileInfo>

#include "game/Game.h"
#include "platform/Clock.h"
#include "platform/Heaps.h"
#include "sprites/Random.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"

namespace {

// The installed data folder: found from the program's own folder (bin/../share/morcel, or
// games/../share/games/morcel in Debian's layout) when the installed tree was moved, else the
// folder the build was configured for.
std::string DataFolder() {
    const QString besideProgram =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(MORCEL_DATA_RELATIVE));
    if (QFileInfo(besideProgram).isDir()) return QDir::cleanPath(besideProgram).toStdString();
    return MORCEL_DATA_DIR;
}

// The folder of the game's catalogues (<language>/LC_MESSAGES/morcel.mo): the installed one found
// from the program's own folder when the installed tree was moved, the build tree's when the
// program is the one built there, else the folder the build was configured for.
std::string CatalogueFolder() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString besideProgram =
        QDir(programFolder).filePath(QStringLiteral(MORCEL_LOCALE_RELATIVE));
    if (QFileInfo(besideProgram).isDir()) return QDir::cleanPath(besideProgram).toStdString();
    if (QFileInfo(programFolder) == QFileInfo(QStringLiteral(MORCEL_BUILD_PROGRAM_DIR)) &&
        QFileInfo(QStringLiteral(MORCEL_BUILD_LOCALE_DIR)).isDir()) {
        return MORCEL_BUILD_LOCALE_DIR;
    }
    return MORCEL_LOCALE_DIR;
}

// Where the games in progress are kept: $XDG_DATA_HOME/morcel/parties, by default
// ~/.local/share/morcel/parties; none without a home.
std::string GamesFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        const QString home = QDir::homePath();
        if (home.isEmpty()) return {};
        base = QDir(home).filePath(QStringLiteral(".local/share"));
    }
    return QDir(base).filePath(QStringLiteral("morcel/parties")).toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    morcel::KeepFewHeaps();
    morcel::InitTables();
    morcel::Application app(argc, argv);
    app.SetUpLanguage(CatalogueFolder());

    morcel::SystemClock clock;
    morcel::MainWindow window(clock);
    window.GetGame().SetDataFolder(DataFolder());
    window.GetGame().SetGamesFolder(GamesFolder());
    window.Start();
    return app.exec();
}
