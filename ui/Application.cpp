// The application object, its last-resort error report, translations and fonts.
#include "ui/Application.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/Translate.h"
#include "ui/ErrorReport.h"

namespace morcel {

namespace {

// Qt's own texts for the standard buttons ("Oui", "Non", "Annuler") in the language of the
// locale, from qtbase_<language>.qm; null when there are none.
QTranslator* LoadQtTexts(QApplication& app, const QLocale& locale) {
    auto* translator = new QTranslator(&app);
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return translator;
    }
    delete translator;
    return nullptr;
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
    // French until SetUpLanguage finds the player's language.
    const QLocale french(QLocale::French, QLocale::France);
    QLocale::setDefault(french);
    qtTexts_ = LoadQtTexts(*this, french);
    if (qtTexts_) installTranslator(qtTexts_);
    SetUpFonts(*this);
}

void Application::SetUpLanguage(const std::string& catalogueFolder) {
    SetUpLanguage(catalogueFolder, PlayerLanguages());
}

void Application::SetUpLanguage(const std::string& catalogueFolder,
                                const std::vector<std::string>& languages) {
    SetUpTranslation(catalogueFolder, languages);
    const std::string& language = TranslationLanguage();
    const QLocale locale = language.empty() ? QLocale(QLocale::French, QLocale::France)
                                            : QLocale(QString::fromStdString(language));
    QLocale::setDefault(locale);
    // Qt's translation of its own texts replaces the one in use; without one, English needs
    // none (Qt's texts are English) and another language keeps the one in use.
    QTranslator* texts = LoadQtTexts(*this, locale);
    if (!texts && locale.language() != QLocale::English) return;
    if (qtTexts_) {
        removeTranslator(qtTexts_);
        delete qtTexts_;
    }
    qtTexts_ = texts;
    if (qtTexts_) installTranslator(qtTexts_);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportError(e);
    } catch (...) {
        ReportError(Tr("Erreur inattendue."));
    }
    return false;
}

}  // namespace morcel
