// The application object and what the whole program shares: its name, French texts, fonts.
#pragma once

#include <QApplication>
#include <QString>

namespace morcel {

inline const QString kApplicationName = QStringLiteral("Morcel");

// Reports an exception that escaped an event handler instead of ending the program.
class Application final : public QApplication {
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// French locale and Qt's own French texts for the standard buttons ("Oui", "Non", "Annuler").
void InstallFrench(QApplication& app);
// Maps the Windows font families onto fonts present here and sets the window font, Arial 13 px.
void SetUpFonts(QApplication& app);

}  // namespace morcel
