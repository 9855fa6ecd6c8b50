// The application object and what the whole program shares: its name, French texts, fonts.
#pragma once

#include <QApplication>
#include <QString>

namespace morcel {

inline const QString kApplicationName = QStringLiteral("Morcel");

// The program's application, its name, French texts and fonts set up as it is made. Reports an
// exception that escaped an event handler instead of ending the program.
class Application final : public QApplication {
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace morcel
