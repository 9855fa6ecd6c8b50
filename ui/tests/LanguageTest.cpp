// The program's language: the game's texts and Qt's own standard buttons follow the language set
// up, French at the start and when a language has no catalogue.
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/tests/GameFixture.h"
#include "ui/AboutBox.h"
#include "ui/Application.h"
#include "ui/DialogButtons.h"
#include "ui/MainWindow.h"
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

// Every text a created main window and its dialogs show, in a fixed order: the windows' titles,
// the labels', buttons' and groups' texts, the menus and their commands, the About box's captions.
QStringList ShownTexts(const MainWindow& window) {
    QStringList texts{window.windowTitle()};
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isWindow()) texts << w->windowTitle();
        if (const auto* label = qobject_cast<const QLabel*>(w)) texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) texts << button->text();
        if (const auto* group = qobject_cast<const QGroupBox*>(w)) texts << group->title();
        if (const auto* menu = qobject_cast<const QMenu*>(w)) texts << menu->title();
    }
    for (const QAction* action : window.findChildren<QAction*>()) texts << action->text();
    for (const AboutBox::Caption& c : window.About()->Captions()) texts << c.text;
    return texts;
}

// The texts of a main window created with the game's texts in `languages`.
QStringList ShownTexts(const std::vector<std::string>& languages) {
    App().SetUpLanguage(MORCEL_CATALOGUE_DIR, languages);
    FakeClock clock;
    MainWindow window{clock};
    window.resize(800, 600);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) qWarning("main window not exposed");
    window.CreateGame();
    return ShownTexts(window);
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

    // The window and its dialogs in English say nothing as the French window does, but for the
    // few texts both languages write alike: a French text left out of the catalogue shows here.
    void englishWindowAndDialogsShowNoFrench() {
        const QStringList french = ShownTexts({});
        const QStringList english = ShownTexts({"en"});
        QCOMPARE(english.size(), french.size());
        QVERIFY(french.contains(QStringLiteral("A&ffichage")));  // the menus are seen
        QVERIFY(english.contains(QStringLiteral("&View")));
        const QStringList alike = {"OK", "Normal", "Morcel", "Puzzle - Options", "Pause", "&Pause"};
        QStringList untranslated;
        for (qsizetype i = 0; i < french.size(); ++i) {
            const QString plain = QString(french[i]).remove('&');
            const bool hasLetter =
                std::any_of(plain.begin(), plain.end(), [](QChar c) { return c.isLetter(); });
            if (french[i] == english[i] && hasLetter && !alike.contains(plain) &&
                !plain.startsWith(QStringLiteral("Version ")))
                untranslated << french[i];
        }
        QCOMPARE(untranslated.join(QStringLiteral(" | ")), QString());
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
