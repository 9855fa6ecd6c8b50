// The application object, its last-resort error report, translations and fonts.
#include "ui/Application.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/ErrorReport.h"

namespace morcel {

namespace {

// French locale and Qt's own French texts for the standard buttons ("Oui", "Non", "Annuler").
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

// Maps the Windows font families onto fonts present here and sets the window font, Arial 13 px.
void SetUpFonts(QApplication& app) {
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    app.setFont(font);
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(kApplicationName);
    // Ties the windows to the desktop entry "morcel.desktop" (its icon, its place in the dock).
    setDesktopFileName(QStringLiteral("morcel"));
    // An empty display name keeps the platform from appending the program's name to every title.
    setApplicationDisplayName(QStringLiteral(""));
    InstallFrench(*this);
    SetUpFonts(*this);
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

}  // namespace morcel
