// The program's language: the game's texts and Qt's own standard buttons follow the language set
// up, French at the start and when a language has no catalogue.
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/DialogButtons.h"
#include "ui/tests/UiTests.h"

namespace morcel {

namespace {

Application& App() {
    return *static_cast<Application*>(QCoreApplication::instance());
}

// What a question box's buttons and the dialogs' Cancel button say now, sorted.
QStringList ButtonTexts() {
    QMessageBox box(QMessageBox::Question, kApplicationName, QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    QStringList texts;
    for (QAbstractButton* b : box.buttons()) texts << b->text().remove('&');
    QDialog dialog;
    texts << MakeCancelButton(&dialog, 0, 0, 80, 24)->text();
    texts.sort();
    return texts;
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { App().SetUpLanguage(MORCEL_CATALOGUE_DIR, {}); }

    void frenchAtTheStartAndForLanguagesWithoutCatalogue() {
        QCOMPARE(ButtonTexts(), (QStringList{"Annuler", "Non", "Oui"}));
        for (const std::vector<std::string>& languages :
             {std::vector<std::string>{"xx_YY"}, {"fr_CA.UTF-8", "en"}, {}}) {
            App().SetUpLanguage(MORCEL_CATALOGUE_DIR, languages);
            QCOMPARE(ButtonTexts(), (QStringList{"Annuler", "Non", "Oui"}));
        }
    }

    void englishGameTextsWithQtsOwnEnglish() {
        App().SetUpLanguage(MORCEL_CATALOGUE_DIR, {"en_GB.UTF-8"});
        QCOMPARE(ButtonTexts(), (QStringList{"Cancel", "No", "Yes"}));
        // And back.
        App().SetUpLanguage(MORCEL_CATALOGUE_DIR, {});
        QCOMPARE(ButtonTexts(), (QStringList{"Annuler", "Non", "Oui"}));
    }

    void anotherLanguageTakesQtsTranslationOfIt() {
        // A German catalogue of the game's own, with its Cancel button.
        QTemporaryDir folder;
        const std::string root = folder.path().toStdString();
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("de/LC_MESSAGES"))));
        std::ofstream(root + "/de.po") << "msgid \"\"\n"
                                          "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                                          "msgid \"Annuler\"\n"
                                          "msgstr \"Abbrechen\"\n";
        const std::string compile = std::string(MORCEL_MSGFMT) + " -o " + root +
                                    "/de/LC_MESSAGES/morcel.mo " + root + "/de.po";
        QCOMPARE(std::system(compile.c_str()), 0);
        App().SetUpLanguage(root, {"de_DE.UTF-8"});
        QCOMPARE(ButtonTexts(), (QStringList{"Abbrechen", "Ja", "Nein"}));
    }
};

int RunLanguageTests(int argc, char** argv) {
    LanguageTest t;
    return QTest::qExec(&t, argc, argv);
}

}  // namespace morcel

#include "LanguageTest.moc"
