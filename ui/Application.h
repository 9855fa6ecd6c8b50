// The application object and what the whole program shares: its name, its language, fonts.
#pragma once

#include <QApplication>
#include <QString>
#include <string>
#include <vector>

class QTranslator;

namespace morcel {

inline const QString kApplicationName = QStringLiteral("Morcel");

// The program's application, its name, fonts and French texts set up as it is made. Reports an
// exception that escaped an event handler instead of ending the program.
class Application final : public QApplication {
  public:
    Application(int& argc, char** argv);

    // Puts the game's texts and Qt's own (the standard buttons) in the player's language, the
    // game's catalogues being in catalogueFolder; French when the language has no catalogue.
    // Call it once the application is made (it sets up the locale), before any window.
    void SetUpLanguage(const std::string& catalogueFolder);
    // The same for the languages given, most wanted first (empty: French); calling it again
    // switches the language of the texts made afterwards.
    void SetUpLanguage(const std::string& catalogueFolder,
                       const std::vector<std::string>& languages);

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    QTranslator* qtTexts_ = nullptr;  // Qt's own texts in the language shown, if any
};

}  // namespace morcel
