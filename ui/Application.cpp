// The application object, its last-resort error report, translations and fonts.
#include "ui/Application.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/ErrorReport.h"

namespace morcel {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(kApplicationName);
    // Ties the windows to the desktop entry "morcel.desktop" (its icon, its place in the dock).
    setDesktopFileName(QStringLiteral("morcel"));
    // An empty display name keeps the platform from appending the program's name to every title.
    setApplicationDisplayName(QStringLiteral(""));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportError(e);
    } catch (...) {
        ReportError("Erreur inattendue.");
    }
    return false;
}

void InstallFrench(QApplication& app) {
    const QLocale french(QLocale::French, QLocale::France);
    QLocale::setDefault(french);
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_fr"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

void SetUpFonts(QApplication& app) {
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    app.setFont(font);
}

}  // namespace morcel
