// The dialogs: their places, sizes, captions and defaults, and how their controls drive the game.
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "game/Game.h"
#include "game/tests/GameFixture.h"
#include "platform/PictureFile.h"
#include "platform/PngWriter.h"
#include "platform/Resample.h"
#include "ui/AboutBox.h"
#include "ui/BevelPanel.h"
#include "ui/GameOptionsDialog.h"
#include "ui/GamesInProgressDialog.h"
#include "ui/HelpDocument.h"
#include "ui/HelpPanel.h"
#include "ui/MainWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/PictureChooserDialog.h"
#include "ui/RadioGroup.h"
#include "ui/tests/UiTests.h"

namespace morcel {

namespace {

// A created game in a shown main window, as when the dialogs open.
struct Window {
    // Declared before window because members are built in the order they are declared and window's
    // initialiser uses clock. Swapped, the window would be handed a clock that does not exist yet.
    FakeClock clock;
    MainWindow window{clock};
    Window() {
        window.resize(800, 600);
        window.show();
        // A window that is not exposed in time only logs a warning. The constructor goes on, so
        // the test still gets a game and reports through its own checks.
        if (!QTest::qWaitForWindowExposed(&window)) qWarning("main window not exposed");
        window.CreateGame();
    }
    Game& game() { return window.GetGame(); }
};

// Writes exactly the bytes given: binary mode changes no line ends, and the string's own length
// counts, so zero bytes inside a picture go through. The stream is a temporary, closed at the end
// of the statement, so the file is complete on return.
void WriteFile(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

}  // namespace

// Each private slot is one test, found and run by name through Qt's meta-object. Since Q_OBJECT
// stands in a .cpp file, the moc output has to be included at the end of it. QVERIFY and QCOMPARE
// return from the function they stand in, so code run inside a modal dialog records its findings
// and the slot compares them afterwards.
class DialogTest : public QObject {
    Q_OBJECT

  private slots:
    void gameOptionsOpenAtTheirPlaceAndEditTheGameLive() {
        Window w;
        GameOptionsDialog* d = w.window.Form2();
        QCOMPARE(d->windowTitle(), QStringLiteral("Options du jeu"));
        QCOMPARE(d->size(), QSize(301, 191));
        QCOMPARE(d->minimumSize(), d->maximumSize());
        QVERIFY(!(d->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(d->RadioGroup1()->geometry(), QRect(4, 6, 185, 125));
        QCOMPARE(d->RadioGroup2()->geometry(), QRect(196, 44, 101, 55));
        QCOMPARE(d->CheckBox1()->geometry(), QRect(200, 9, 69, 20));
        // Each item shows its name and the pieces it gives; the fifth asks for a count.
        d->Sync();
        // The expected caption takes its count from the game itself, so the test checks that
        // dialog and game agree and holds no fixed number of pieces.
        const auto pieces = [&](int item) {
            return QStringLiteral(" (%1 pièces)").arg(w.game().PieceCountFor(item));
        };
        QCOMPARE(d->RadioGroup1()->Item(0)->text(), QStringLiteral("Difficile") + pieces(0));
        QCOMPARE(d->RadioGroup1()->Item(4)->text(), QStringLiteral("Au choix") + pieces(4));
        d->CountBox()->setValue(300);
        QCOMPARE(w.game().Options().Form2.ChosenCount, 300);
        // Setting a count does not choose "Au choix": the size is still item 2, not item 4.
        QCOMPARE(w.game().Options().Form2.PieceSize, 2);
        // The cut list offers the six cuts, the classic one first; a choice is the game's.
        QCOMPARE(d->CutBox()->count(), 6);
        QCOMPARE(d->CutBox()->itemText(0), QStringLiteral("Classique"));
        QCOMPARE(d->CutBox()->itemText(4), QStringLiteral("Hexagonale"));
        d->CutBox()->setCurrentIndex(4);
        // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the
        // user, so the test sends it by hand to stand for that choice.
        emit d->CutBox()->activated(4);
        QCOMPARE(w.game().Options().Form2.Cut, 4);
        d->CutBox()->setCurrentIndex(0);
        emit d->CutBox()->activated(0);
        QCOMPARE(w.game().Options().Form2.Cut, 0);

        QPoint place;
        // -1 is no item's index, so the comparisons below fail if the script never ran.
        int size = -1, shade = -1;
        {
            // RunGameOptions() blocks until the dialog closes, so the script is prepared first and
            // works on the open dialog. It notes place and items before it clicks. A QCOMPARE in
            // here would leave only the lambda, before reject(), and the dialog would stay open.
            ModalScript script([&](QWidget* m) {
                place = m->pos();
                size = d->RadioGroup1()->ItemIndex();
                shade = d->RadioGroup2()->ItemIndex();
                d->RadioGroup1()->Item(0)->click();  // "Difficile"
                d->CheckBox1()->click();
                d->reject();
            });
            QCOMPARE(w.window.RunGameOptions(), ModalResult::Cancel);
        }
        QCOMPARE(place, QPoint(4, 40));
        QCOMPARE(size, 2);   // "Normal"
        QCOMPARE(shade, 0);  // "Gris foncé"
        // The dialog ended with Cancel, yet both clicks hold: the controls write to the game at
        // once and Cancel takes nothing back.
        QCOMPARE(w.game().Options().Form2.PieceSize, 0);
        QVERIFY(w.game().Options().Form2.RotatePieces);

        // The first script went out of scope with its block, so this one alone meets the second
        // opening.
        ModalScript accept([&](QWidget*) { d->accept(); });
        QCOMPARE(w.window.RunGameOptions(), ModalResult::Ok);
    }

    // The dialog opens with the keyboard on the piece size: the arrows change it and the cut
    // grid follows as a click makes it; Tab goes through every control in reading order, each
    // showing its focus frame; Enter is OK and Escape Cancel.
    void gameOptionsAnswerTheKeyboard() {
        Window w;
        Game& g = w.game();
        // Builds a preview by hand, with no dialog involved: a picture, the phase, a piece size,
        // then the layout and the drawn cut grid. The layout depends on the size, so it is
        // computed again after each change of PieceSize.
        Internals(g).SetSourcePicture(MakeTestPicture(480, 360));
        Internals(g).SetPhase(Phase::Preview);
        g.Options().Form2.PieceSize = 1;
        Internals(g).ComputeLayout();
        Internals(g).NewSideCodes();
        Internals(g).DrawCutGrid(false);
        // The grid of each size, as a click on it lays out.
        std::vector<std::pair<int, int>> grids;
        // Covers the four fixed sizes, 0 to 3. The fifth item is left out, as its grid depends on
        // the count asked for. Size 1 is put back afterwards so that the dialog opens on "Moyen"
        // with the matching layout.
        for (int size = 0; size < 4; ++size) {
            g.Options().Form2.PieceSize = size;
            Internals(g).ComputeLayout();
            grids.emplace_back(g.Layout().Columns, g.Layout().Rows);
        }
        g.Options().Form2.PieceSize = 1;
        Internals(g).ComputeLayout();
        // Guards the key test below: if sizes 1 and 2 gave the same grid, a layout that never
        // changed would pass too.
        QVERIFY(grids[1] != grids[2]);

        GameOptionsDialog* d = w.window.Form2();
        // Takes a copy of the board's pixels, 4 bytes each. QByteArray copies what it is given, so
        // an earlier snapshot keeps its content when the board is redrawn and the two can be
        // compared.
        const auto board = [&] {
            return QByteArray(reinterpret_cast<const char*>(g.Table().Board->Bits()),
                              qsizetype(g.Table().Board->Width()) * g.Table().Board->Height() * 4);
        };
        QStringList failures;
        // Collects failures and lets the script run on, so that it reaches the key that closes the
        // dialog. They are reported together once RunGameOptions() has returned.
        const auto check = [&](bool ok, const QString& what) {
            if (!ok) failures << what;
        };
        QList<QWidget*> tabbed;
        {
            ModalScript script([&](QWidget*) {
                QRadioButton* moyen = d->RadioGroup1()->Item(1);
                // Focus arrives through the event loop after the dialog opens, hence the wait of
                // up to two seconds instead of a direct check.
                check(QTest::qWaitFor([&] { return moyen->hasFocus(); }, 2000),
                      "the piece size has no focus at opening");
                // Qt sets this attribute on a window when focus moves by keyboard, and styles may
                // draw the focus frame only when it is set. At opening no key has been pressed
                // yet, so the dialog must already carry it.
                check(d->testAttribute(Qt::WA_KeyboardFocusChange), "no focus frame at opening");
                const QByteArray before = board();
                QTest::keyClick(moyen, Qt::Key_Down);
                check(d->RadioGroup1()->ItemIndex() == 2, "Down did not choose Normal");
                check(g.Options().Form2.PieceSize == 2, "the game's size did not follow");
                check(std::pair(g.Layout().Columns, g.Layout().Rows) == grids[2],
                      "the grid is not Normal's");
                check(board() != before, "the cut grid was not redrawn");
                // Down moved the focus from "Moyen" to "Normal", so the next key goes to the
                // widget that has the focus now and not to moyen.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
                check(g.Options().Form2.PieceSize == 1 &&
                          std::pair(g.Layout().Columns, g.Layout().Rows) == grids[1],
                      "Up did not come back to Moyen");

                QWidget* start = QApplication::focusWidget();
                QWidget* at = start;
                // Tab goes round in a ring: the walk notes each control and ends when the first
                // one comes again. The limit of 20 stops it if a control outside the ring's start
                // keeps the focus circling elsewhere.
                do {
                    tabbed << at;
                    // The focus frame is drawn: the control looks otherwise without focus.
                    const QImage focused = at->grab().toImage();
                    at->clearFocus();
                    const QImage plain = at->grab().toImage();
                    // The focus is given back before Tab is pressed, so that the walk goes on from
                    // this control and not from wherever clearFocus() left it.
                    at->setFocus(Qt::TabFocusReason);
                    check(focused != plain, QString::fromLatin1(at->metaObject()->className()) +
                                                " " + at->property("text").toString() +
                                                " shows no focus frame");
                    QTest::keyClick(at, Qt::Key_Tab);
                    at = QApplication::focusWidget();
                } while (at && at != start && tabbed.size() < 20);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                // Return should have closed the dialog already. If not, this ends it with Cancel,
                // and the comparison with Ok below fails instead of the test hanging.
                if (d->isVisible()) d->reject();
            });
            QCOMPARE(w.window.RunGameOptions(), ModalResult::Ok);
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
        // A radio group is a single Tab stop, held by its checked item, so each group appears
        // once. findChildren() lists the buttons with OK at 0 and "Annuler" at 1, and Tab reaches
        // "Annuler" first.
        const QList<QWidget*> reading = {d->RadioGroup1()->Item(1),
                                         d->findChild<QSpinBox*>(),
                                         d->CheckBox1(),
                                         d->RadioGroup2()->Item(d->RadioGroup2()->ItemIndex()),
                                         d->CutBox(),
                                         d->findChildren<QPushButton*>()[1],
                                         d->findChildren<QPushButton*>()[0]};
        QCOMPARE(d->findChildren<QPushButton*>()[1]->text(), QStringLiteral("Annuler"));
        QCOMPARE(tabbed, reading);

        // The focus is on item 1 again because Up had put the size back to "Moyen". Should Escape
        // not close the dialog, accept() does, and the Ok result then fails the comparison with
        // Cancel.
        ModalScript escape([&](QWidget*) {
            (void)QTest::qWaitFor([&] { return d->RadioGroup1()->Item(1)->hasFocus(); }, 2000);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            if (d->isVisible()) d->accept();
        });
        QCOMPARE(w.window.RunGameOptions(), ModalResult::Cancel);
    }

    void optionsDialogShowsTheOptionsAndEditsThemLive() {
        Window w;
        OptionsDialog* d = w.window.Form4();
        // The dialog has not been run yet, so its controls are brought to the game's options by
        // hand before they are read.
        d->Sync();
        QCOMPARE(d->windowTitle(), QStringLiteral("Puzzle - Options"));
        // Nothing in it follows the window's size: it cannot be resized or maximized.
        QCOMPARE(d->minimumSize(), d->maximumSize());
        QVERIFY(!(d->windowFlags() & Qt::WindowMaximizeButtonHint));
        // geometry() counts from a control's parent, not from the dialog, so two controls with
        // nearly the same numbers need not lie near each other.
        const struct {
            QWidget* control;
            QRect place;
        } places[] = {
            {d->RadioGroup1(), {12, 8, 157, 73}},  {d->RadioGroup2(), {184, 8, 133, 73}},
            {d->RadioGroup4(), {12, 88, 305, 45}}, {d->GroupBox1(), {12, 140, 305, 121}},
            {d->CheckBox1(), {12, 20, 165, 17}},   {d->CheckBox2(), {12, 56, 169, 17}},
            {d->CheckBox4(), {12, 92, 173, 17}},   {d->RadioGroup3(), {196, 16, 93, 93}},
            {d->CheckBox3(), {24, 264, 209, 17}},  {d->CheckBox5(), {24, 312, 209, 17}},
        };
        for (const auto& p : places) QCOMPARE(p.control->geometry(), p.place);
        QCOMPARE(d->RadioGroup1()->ItemIndex(), 1);
        QCOMPARE(d->RadioGroup2()->ItemIndex(), 0);
        QCOMPARE(d->RadioGroup3()->ItemIndex(), 1);
        QCOMPARE(d->RadioGroup4()->ItemIndex(), 0);
        for (QCheckBox* box : {d->CheckBox1(), d->CheckBox2(), d->CheckBox3(), d->CheckBox4()})
            QVERIFY(box->isChecked());
        QVERIFY(!d->CheckBox5()->isChecked());  // "Pause automatique" starts off
        QCOMPARE(d->CheckBox5()->text(), QStringLiteral("Pause automatique"));
        // The two rotation items side by side.
        QCOMPARE(d->RadioGroup4()->Item(0)->y(), d->RadioGroup4()->Item(1)->y());

        // The three clicks change the game's options with no OK given: the chronometer goes off,
        // the rotation item becomes 1 and the speed 3.
        d->CheckBox3()->click();
        d->RadioGroup4()->Item(1)->click();
        d->RadioGroup3()->Item(3)->click();
        QVERIFY(!w.game().Options().Form4.Chronometer);
        QCOMPARE(w.game().Options().Form4.RotationItem, 1);
        QCOMPARE(w.game().Options().Form4.Speed, 3);

        // What the game restores shows at the next opening.
        w.game().Options().Form4 = PlayOptions{};
        ModalScript script([&](QWidget*) { d->reject(); });
        QCOMPARE(w.window.RunOptions(), ModalResult::Cancel);
        QVERIFY(d->CheckBox3()->isChecked());
        QCOMPARE(d->RadioGroup4()->ItemIndex(), 0);
    }

    void pictureChooserShowsTheModelsFilesAndThumbnails() {
        QTemporaryDir dir;
        WriteFile(dir.filePath("a.bmp"), EncodeBmp24(*MakeTestPicture(640, 480)));
        WriteFile(dir.filePath("b.jpg"), EncodeJpeg(*MakeTestPicture(100, 300), 80));
        WriteFile(dir.filePath("notes.txt"), "not a picture");
        QVERIFY(QDir(dir.path()).mkdir("sub"));

        Window w;
        Internals(w.game()).SetSavedGameOffered(true);
        PictureChooserDialog* d = w.window.Form3();
        QCOMPARE(d->windowTitle(), QStringLiteral("Choix d'une image"));
        QCOMPARE(d->size(), QSize(545, 248));
        QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
        const struct {
            QWidget* control;
            QRect place;
        } places[] = {
            {d->DriveComboBox1(), {8, 8, 173, 22}},
            {d->DirectoryListBox1(), {8, 32, 173, 201}},
            {d->FileListBox1(), {188, 8, 173, 225}},
            {d->Panel1(), {376, 8, 160, 160}},
            {d->findChildren<QPushButton*>()[0], {460, 200, 73, 33}},
            {d->findChildren<QPushButton*>()[1], {372, 200, 77, 33}},
        };
        for (const auto& p : places) QCOMPARE(p.control->geometry(), p.place);
        QCOMPARE(d->Label1()->pos(), QPoint(384, 176));

        d->EnterDirectory(dir.path());
        // Three files were written, but notes.txt is not listed. Entering the folder also selects
        // the first picture, which starts its loading.
        QCOMPARE(d->FileListBox1()->count(), 2);
        QCOMPARE(d->FileListBox1()->item(0)->text(), QStringLiteral("a.bmp"));
        QCOMPARE(d->FileListBox1()->currentRow(), 0);
        // The picture is read in the background, so its size shows only after some turns of the
        // event loop. QTRY_COMPARE runs that loop until the text matches or its time is up.
        QTRY_COMPARE(d->Label1()->text(), QStringLiteral("Taille 640 x 480"));
        // isVisible() would be false for every child while the dialog itself is not shown.
        // isHidden() tells the widget's own state, so it can be used here.
        QVERIFY(!d->Image1()->isHidden());
        // The thumbnail fits a square of 136, the panel's 160 less a margin of 12 on each side.
        // 640 x 480 becomes 136 wide and 136 * 480 / 640 = 102 high, centred at (160 - 102) / 2 =
        // 29.
        QTRY_COMPARE(d->Image1()->geometry(), QRect(12, 29, 136, 102));
        QCOMPARE(w.game().Form3().HeldPicture()->Width(), 640);

        d->FileListBox1()->setCurrentRow(1);
        QTRY_COMPARE(d->Label1()->text(), QStringLiteral("Taille 100 x 300"));
        // A tall picture is bound by its height: 136 high and 136 * 100 / 300 = 45 wide, rounded
        // down, which puts its left edge at 57.
        QTRY_COMPARE(d->Image1()->geometry(), QRect((160 - 45) / 2, 12, 45, 136));
        QCOMPARE(w.game().Form3().HeldPicture()->Height(), 300);

        // The directory list: the directory open under its parents, its sub-directory below.
        QTreeWidgetItem* current = d->DirectoryListBox1()->currentItem();
        QVERIFY(current);
        // Each tree item keeps its path as data beside the text it shows. Comparing as QDir
        // compares folders, so a difference such as a final slash does not count.
        QCOMPARE(QDir(current->data(0, Qt::UserRole).toString()), QDir(dir.path()));
        QCOMPARE(current->childCount(), 1);
        QCOMPARE(current->child(0)->text(0), QStringLiteral("sub"));

        // Entering a folder without pictures keeps the last picture's thumbnail and size.
        d->EnterDirectory(dir.filePath("sub"));
        QCOMPARE(d->FileListBox1()->count(), 0);
        QTRY_COMPARE(d->Label1()->text(), QStringLiteral("Taille 100 x 300"));
        // Puts the working directory outside dir before its destructor deletes the folder, so that
        // no later test starts in a directory that is gone.
        QDir::setCurrent(QDir::tempPath());
    }

    // "Parties en cours": each thumbnail as it was written, a name that is no UTF-8 too, and
    // none for one too large to be a thumbnail of ours; closed, the list goes.
    void gamesInProgressShowTheirThumbnailsWithinBounds() {
        QTemporaryDir dir;
        const std::string folder = dir.filePath(QStringLiteral("parties")).toStdString();
        GamesInProgress games;
        games.SetFolder(folder);
        SavedGame saved;
        saved.pictureFile = dir.filePath(QStringLiteral("photo.bmp")).toStdString();
        const auto board = MakeTestPicture(320, 240);
        const std::string id = games.Keep("", saved, board.get());
        const std::string thumbnail = folder + "/" + id + ".png";
        // The lone byte E9 is "é" in Latin-1 but not valid UTF-8. Game and thumbnail are copied
        // under the same name, so that the copy is a full entry of the list with a thumbnail of
        // its own.
        std::filesystem::copy_file(folder + "/" + id + ".morcel", folder + "/caf\xE9.morcel");
        std::filesystem::copy_file(thumbnail, folder + "/caf\xE9.png");
        games.Keep("", saved, nullptr);
        // This relies on the game kept just above having the id "partie-2": only then is the 600 x
        // 600 picture its thumbnail, and one to be refused for its size. That game was kept
        // without a board.
        std::ofstream(folder + "/partie-2.png", std::ios::binary) << EncodePng(Bitmap(600, 600));
        const auto expected = LoadPictureFile(thumbnail);

        Window w;
        w.game().SetGamesFolder(folder);
        GamesInProgressDialog d(w.game(), &w.window);
        d.Fill();
        QCOMPARE(d.List()->count(), 3);
        int shown = 0;
        for (int row = 0; row < d.List()->count(); ++row) {
            const QIcon icon = d.List()->item(row)->icon();
            // A row without a thumbnail has a null icon. Of the three games the first and its copy
            // have one, so shown ends at 2.
            if (icon.isNull()) continue;
            ++shown;
            const QImage image =
                icon.pixmap(QSize(expected->Width(), expected->Height())).toImage();
            QCOMPARE(image.size(), QSize(expected->Width(), expected->Height()));
            // The mask drops the top byte, the alpha, so only the colours are compared, at column
            // 40 of row 30 in both pictures.
            QCOMPARE(image.pixel(40, 30) & 0xFFFFFF, expected->Row(30)[40] & 0xFFFFFF);
        }
        QCOMPARE(shown, 2);
        d.reject();
        QCOMPARE(d.List()->count(), 0);
    }

    // A file the reader refuses: its reason where the thumbnail would be, and no OK for it.
    void pictureChooserSaysWhyItRefusesAPicture() {
        QTemporaryDir dir;
        WriteFile(dir.filePath("a.bmp"), EncodeBmp24(*MakeTestPicture(640, 480)));
        WriteFile(dir.filePath("faux.jpg"), "Ceci n'est pas une image JPEG.");
        Window w;
        Internals(w.game()).SetSavedGameOffered(true);
        PictureChooserDialog* d = w.window.Form3();
        // The buttons come in the order they were added to the dialog, OK first.
        QPushButton* ok = d->findChildren<QPushButton*>()[0];
        d->EnterDirectory(dir.path());
        QTRY_COMPARE(d->Label1()->text(), QStringLiteral("Taille 640 x 480"));
        QVERIFY(d->RefusalLabel()->isHidden());
        QVERIFY(ok->isEnabled());

        d->FileListBox1()->setCurrentRow(1);
        // Only this change is waited for. Text, thumbnail, size and button are then checked at
        // once, so they must have changed together with the label.
        QTRY_VERIFY(!d->RefusalLabel()->isHidden());
        QCOMPARE(d->RefusalLabel()->text(), QStringLiteral("JPEG : signature absente"));
        QVERIFY(d->Image1()->isHidden());
        QCOMPARE(d->Label1()->text(), QString());
        QVERIFY(!ok->isEnabled());
        // The good picture loaded before is dropped as well: a refused file leaves nothing for the
        // game to take.
        QVERIFY(!w.game().Form3().HasPicture());

        d->FileListBox1()->setCurrentRow(0);
        QTRY_VERIFY(d->RefusalLabel()->isHidden());
        QTRY_VERIFY(!d->Image1()->isHidden());
        QVERIFY(ok->isEnabled());
        QDir::setCurrent(QDir::tempPath());
    }

    // Enlarged, the dialog gives its lists the room and its thumbnail up to 480 pixels, drawn
    // smooth from the picture; back at its design size it is as it was.
    void pictureChooserGrowsWithItsWindow() {
        QTemporaryDir dir;
        WriteFile(dir.filePath("a.bmp"), EncodeBmp24(*MakeTestPicture(640, 480)));
        Window w;
        Internals(w.game()).SetSavedGameOffered(true);
        PictureChooserDialog* d = w.window.Form3();
        d->EnterDirectory(dir.path());
        QTRY_COMPARE(d->Image1()->geometry(), QRect(12, 29, 136, 102));
        QVERIFY(d->minimumSize() == QSize(545, 248) && d->maximumSize().width() > 545);

        const QSize design = d->size();
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        d->resize(1400, 700);
        // The largest thumbnail, 480, plus the margin of 12 on each side. A 4:3 picture is then
        // 360 high and starts at (504 - 360) / 2 = 72.
        QCOMPARE(d->Panel1()->size(), QSize(504, 504));
        QTRY_COMPARE(d->Image1()->geometry(), QRect(12, 72, 480, 360));
        // The lists share the rest of the width, and all of the height.
        QCOMPARE(d->FileListBox1()->width(), d->DirectoryListBox1()->width());
        // Of the 1400 - 545 = 855 pixels gained, the panel takes 504 - 160 = 344. The two lists
        // halve the other 511, 255 each with one left over, and so become 428 wide.
        QCOMPARE(d->FileListBox1()->width(), 173 + (1400 - 545 - 344) / 2);
        QCOMPARE(d->FileListBox1()->height(), 225 + 700 - 248);
        // QRect::right() is the last column inside, x + width - 1. At the design size that is 376
        // + 160 - 1 = 535, which is 545 - 10, so the same margin of 10 is expected here.
        QCOMPARE(d->Panel1()->geometry().right(), 1400 - 10);  // the margin of the design
        const auto* ok = d->findChildren<QPushButton*>()[0];
        // The same reckoning for the bottom: 200 + 33 - 1 = 232 at the design size, which is 248 -
        // 16.
        QCOMPARE(ok->geometry().bottom(), 700 - 16);
        QVERIFY(d->Label1()->geometry().top() > d->Panel1()->geometry().bottom());
        QVERIFY(d->Label1()->geometry().bottom() < ok->geometry().top());
        // Smooth: the picture shrunk by area averaging, not the small thumbnail blown up.
        Bitmap expected(480, 360);
        SmoothStretch(expected, expected.Bounds(), *w.game().Form3().HeldPicture());
        const QImage shown = d->Image1()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(480, 360));
        // This QImage uses expected's pixels in place, without a copy, so expected must outlive
        // it. The thumbnail was converted to the same RGB32 format, so the two can be compared as
        // images.
        const QImage wanted(reinterpret_cast<const uchar*>(expected.Bits()), 480, 360, 480 * 4,
                            QImage::Format_RGB32);
        QVERIFY(shown == wanted);

        // Between the two, the thumbnail follows its panel.
        d->resize(800, 400);
        // 800 - 545 gives 255 more pixels of width, and 127 is half of them, rounded down. The 152
        // more in height leave room for that. The picture is narrower by the two margins: 287 - 24
        // = 263.
        QCOMPARE(d->Panel1()->size(), QSize(160 + 127, 160 + 127));
        QCOMPARE(d->Image1()->width(), 160 + 127 - 24);

        // Coming back must restore the first numbers exactly, so no rounding may build up over
        // several changes of size.
        d->resize(design);
        QTRY_COMPARE(d->Image1()->geometry(), QRect(12, 29, 136, 102));
        QCOMPARE(d->Panel1()->geometry(), QRect(376, 8, 160, 160));
        QCOMPARE(d->FileListBox1()->geometry(), QRect(188, 8, 173, 225));
        d->hide();
        QDir::setCurrent(QDir::tempPath());
    }

    // Old archives name folders and files in Latin-1: entered and loaded by their bytes, shown
    // decoded.
    void pictureChooserEntersFoldersWhoseNamesAreNotUtf8() {
        QTemporaryDir dir;
        const std::string root = dir.path().toStdString();
        // A hex escape takes in every hex digit that follows it. It ends here because "t" and the
        // space are none; a letter from a to f would need the literal to be split.
        const std::string folder = root + "/\xE9t\xE9 1998";  // "été 1998" in Latin-1
        // Made by the system call from raw bytes: a name held in a QString is encoded on its way
        // to the disk and would not come out as the single byte E9.
        QCOMPARE(::mkdir(folder.c_str(), 0755), 0);
        std::ofstream(folder + "/ch\xE2teau.bmp", std::ios::binary)
            << EncodeBmp24(*MakeTestPicture(64, 48));

        Window w;
        Internals(w.game()).SetSavedGameOffered(true);
        PictureChooserDialog* d = w.window.Form3();
        d->EnterDirectory(dir.path());
        QTreeWidgetItem* current = d->DirectoryListBox1()->currentItem();
        QVERIFY(current);
        QCOMPARE(current->childCount(), 1);
        QTreeWidgetItem* sub = current->child(0);
        // The expected text goes through Qt's own decoding. Where E9 cannot be decoded, the text
        // shown can no longer be turned back into the name, which is why the checks below compare
        // the folder and the file by their bytes.
        QCOMPARE(sub->text(0), QFile::decodeName(QByteArray("\xE9t\xE9 1998")));

        // Sent by hand, this signal stands for the user activating the folder in the tree.
        emit d->DirectoryListBox1()->itemActivated(sub, 0);
        QTRY_COMPARE(w.game().Form3().Directory, folder);
        QCOMPARE(d->FileListBox1()->count(), 1);
        QCOMPARE(d->FileListBox1()->item(0)->text(), QFile::decodeName("ch\xE2teau.bmp"));
        d->FileListBox1()->setCurrentRow(0);
        QCOMPARE(w.game().Form3().FileName(), folder + "/ch\xE2teau.bmp");
        QCOMPARE(w.game().Form3().HeldPicture()->Width(), 64);
        // Back up through the chain of open folders.
        QTreeWidgetItem* parent = d->DirectoryListBox1()->currentItem()->parent();
        QVERIFY(parent);
        emit d->DirectoryListBox1()->itemActivated(parent, 0);
        QTRY_COMPARE(w.game().Form3().Directory, root);
        QDir::setCurrent(QDir::tempPath());
    }

    // With the file list focused and nothing selected, the keys select and load as clicks do;
    // Enter and Escape end the dialog.
    void pictureChooserKeyboardSelectsAndLoads() {
        struct Step {
            Qt::Key key;
            const char* size;  // the size text after the key; nullptr: not looked at
        };
        struct Case {
            const char* name;
            // To be written in the order the dialog lists the files, since the selected index is
            // used further down to look up the width in this list.
            std::vector<std::pair<const char*, int>> files;  // name and width
            std::vector<Step> steps;
            ModalResult result;
        };
        // All pictures are 20 high and each width within a case is different, so the size text
        // alone tells which file was loaded. In the first case the second Down finds no further
        // row and must leave the picture as it is.
        const Case cases[] = {
            {"one file, Down then Enter",
             {{"seul.bmp", 30}},
             {{Qt::Key_Down, "Taille 30 x 20"},
              {Qt::Key_Down, "Taille 30 x 20"},
              {Qt::Key_Return, nullptr}},
             ModalResult::Ok},
            {"one file, End then Escape",
             {{"seul.bmp", 30}},
             {{Qt::Key_End, "Taille 30 x 20"}, {Qt::Key_Escape, nullptr}},
             ModalResult::Cancel},
            {"several files",
             {{"a.bmp", 11}, {"b.bmp", 12}, {"c.bmp", 13}},
             {{Qt::Key_Down, "Taille 11 x 20"},
              {Qt::Key_Down, "Taille 12 x 20"},
              {Qt::Key_End, "Taille 13 x 20"},
              {Qt::Key_Up, "Taille 12 x 20"},
              {Qt::Key_Home, "Taille 11 x 20"},
              {Qt::Key_Enter, nullptr}},
             ModalResult::Ok},
            {"several files, Page Down first",
             {{"a.bmp", 11}, {"b.bmp", 12}},
             {{Qt::Key_PageDown, nullptr}, {Qt::Key_Escape, nullptr}},
             ModalResult::Cancel},
        };
        for (const Case& c : cases) {
            QTemporaryDir dir;
            for (const auto& [name, width] : c.files)
                WriteFile(dir.filePath(name), EncodeBmp24(*MakeTestPicture(width, 20)));
            Window w;
            Game& g = w.game();
            // The start folder as the first showing finds it: listed, nothing selected.
            Internals(g).SetSavedGameOffered(true);
            // The folder is entered through the game and not with EnterDirectory(), which would
            // select the first file at once; these cases need a list with no selection.
            QVERIFY(g.Form3().MoveTo(dir.path().toStdString()));
            QCOMPARE(g.Form3().SelectedIndex, -1);
            PictureChooserDialog* d = w.window.Form3();
            QString failure;
            ModalScript script([&](QWidget*) {
                (void)QTest::qWaitFor([&] { return d->FileListBox1()->hasFocus(); }, 2000);
                for (const Step& step : c.steps) {
                    // Every key goes to the list, Enter and Escape included, so the test also
                    // shows that the list does not keep those two from the dialog.
                    QTest::keyClick(d->FileListBox1(), step.key);
                    if (step.size == nullptr) continue;
                    // The picture is read in the background: its size shows once it is read.
                    (void)QTest::qWaitFor(
                        [&] { return d->Label1()->text() == QString::fromUtf8(step.size); }, 2000);
                    if (d->Label1()->text() != QString::fromUtf8(step.size)) {
                        // Noted and not ended here: the remaining keys still run, among them the
                        // one that closes the dialog. A later failure replaces an earlier one.
                        failure = QStringLiteral("%1: %2 after key %3")
                                      .arg(c.name, d->Label1()->text())
                                      .arg(int(step.key));
                    }
                }
                // A dialog still open is closed, so that a failure does not hang the test.
                if (d->isVisible()) d->reject();
            });
            const ModalResult result = w.window.RunPictureChooser();
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QCOMPARE(result, c.result);
            // The file selected last is the one loaded, for the game to take on OK.
            QVERIFY(g.Form3().SelectedIndex >= 0);
            if (c.result == ModalResult::Ok) {
                QVERIFY(g.Form3().HasPicture());
                // In the case of three files the keys select rows 0, 1, 2, 1 and 0, so on Enter
                // the picture held must be 11 wide, that of a.bmp.
                QCOMPARE(g.Form3().HeldPicture()->Width(),
                         c.files[std::size_t(g.Form3().SelectedIndex)].second);
            }
        }
        QDir::setCurrent(QDir::tempPath());
    }

    void aboutBoxHasNoCloseButtonAndItsOkEndsIt() {
        Window w;
        AboutBox* about = w.window.About();
        QCOMPARE(about->windowTitle(), QStringLiteral("A propos de Morcel"));
        QCOMPARE(about->size(), QSize(348, 212));
        QVERIFY(!(about->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(about->OKButton()->geometry(), QRect(128, 168, 93, 33));
        QCOMPARE(about->Captions().first().text, QStringLiteral("Morcel"));
        QCOMPARE(about->Captions().first().place, QPoint(120, 20));
        QCOMPARE(about->Captions().first().font.pixelSize(), 29);
        // The version the build was made as, and the icon at the screen's pixel ratio.
        QCOMPARE(about->Captions()[1].text, QStringLiteral("Version " MORCEL_VERSION));
        // The author line and the place for problems, the installed documentation folder,
        // start at one left edge, one under the other, and fit in the box.
        QCOMPARE(about->Captions().size(), 4);
        QCOMPARE(about->Captions()[3].text, QStringLiteral("Problèmes : voir " MORCEL_DOC_DIR));
        QCOMPARE(about->Captions()[2].place.x(), about->Captions()[3].place.x());
        QVERIFY(about->Captions()[3].place.y() > about->Captions()[2].place.y());
        for (const AboutBox::Caption& c : about->Captions()) {
            // Measured in the caption's own font, from its left edge: the text must end 8 pixels
            // before the box does, at 340 at most. The documentation folder comes from the build,
            // so a long path there can fail this check.
            QVERIFY2(c.place.x() + QFontMetrics(c.font).horizontalAdvance(c.text) <= 348 - 8,
                     qPrintable(c.text));
        }
        const QLabel* icon = about->findChild<QLabel*>();
        QVERIFY(icon);
        QCOMPARE(icon->geometry(), QRect(20, 20, 32, 32));
        // The label stays 32 x 32 in logical pixels. At a ratio of 2 the pixmap must carry that
        // ratio too, or the icon would be drawn from too few pixels.
        QCOMPARE(icon->pixmap().devicePixelRatio(), about->devicePixelRatioF());

        bool focused = false;
        ModalScript script([&](QWidget*) {
            // Read before the click, which closes the dialog and takes the focus away. RunAbout()
            // has no result to compare: that it returns at all shows that the button ended the
            // box.
            focused = about->OKButton()->hasFocus();
            about->OKButton()->click();
        });
        w.window.RunAbout();
        QVERIFY(focused);
        QVERIFY(!about->isVisible());
    }

    void helpTextKeepsAlignmentFontsAndColours() {
        RichDocument doc;
        Paragraph title;
        title.alignment = Alignment::Centre;
        TextRun big;
        big.text = "Morcel";
        big.font = "Arial";
        // Sizes are held in half points, so 32 must come out as 16 points below.
        big.halfPoints = 32;
        big.bold = true;
        big.colour = RGB(0xC0, 0x10, 0x20);
        big.hasColour = true;
        title.runs.push_back(big);
        Paragraph body;
        TextRun plain;
        // The line break stays inside the paragraph: it becomes Qt's line separator and not a new
        // block, or the document would have three blocks instead of two.
        plain.text = "Une ligne\npuis une autre ";
        TextRun marked;
        marked.text = "soulignée";
        marked.italic = true;
        marked.underline = true;
        body.runs = {plain, marked};
        doc.paragraphs = {title, body};

        QTextDocument out;
        BuildTextDocument(doc, out);
        QCOMPARE(out.blockCount(), 2);
        const QTextBlock first = out.firstBlock();
        // The mask removes the vertical bits of the alignment, so only the horizontal part is
        // compared.
        QCOMPARE(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        const QTextCharFormat f = first.begin().fragment().charFormat();
        QCOMPARE(f.fontFamilies().toStringList(), QStringList{"Arial"});
        QCOMPARE(f.fontPointSize(), 16.0);
        QCOMPARE(f.fontWeight(), int(QFont::Bold));
        QCOMPARE(f.foreground().color(), QColor(0xC0, 0x10, 0x20));

        const QTextBlock second = first.next();
        QCOMPARE(second.text(), QStringLiteral("Une ligne") + QChar::LineSeparator +
                                    QStringLiteral("puis une autre soulignée"));
        // A fragment is a stretch of text in one format. The line separator does not break it, so
        // the first one is all of the plain run and the next one the marked run.
        QTextBlock::iterator it = second.begin();
        QVERIFY(!it.fragment().charFormat().fontItalic());
        ++it;
        QVERIFY(it.fragment().charFormat().fontItalic());
        QVERIFY(it.fragment().charFormat().fontUnderline());
    }

    // A help file past the layout bounds shows why in the panel; sizes past a screen are
    // clamped to 72 points.
    void helpPanelRefusesWhatItCannotLayOut() {
        std::string rtf = "{\\rtf1 ";
        // Neighbouring letters differ in size, so they cannot be joined into longer runs: 400,000
        // runs of one letter. Each turn adds 19 bytes, which with the frame makes 3,800,008 and
        // just passes the check below.
        for (int i = 0; i < 200000; ++i) rtf += "{\\fs3276 W}{\\fs2 i}";
        rtf += "}";
        QVERIFY(rtf.size() > 3800000);
        HelpPanel panel(nullptr);
        panel.Place(0, 0, 620, 460);
        panel.SetDocument(ParseRtf(rtf));
        const QString shown = panel.RichEdit1()->toPlainText();
        QVERIFY2(shown.startsWith(QStringLiteral("Le fichier d'aide est trop grand pour être "
                                                 "affiché")),
                 qPrintable(shown.left(200)));
        // The message stands alone in one block, with nothing of the refused document around it.
        QCOMPARE(panel.RichEdit1()->document()->blockCount(), 1);

        // The same pair of letters once is accepted, so its sizes are not what is refused above.
        // RTF counts in half points: 3276 would be 1638 points and is cut to 72.
        panel.SetDocument(ParseRtf("{\\rtf1 {\\fs3276 W}{\\fs2 i}}"));
        QCOMPARE(panel.RichEdit1()->toPlainText(), QStringLiteral("Wi"));
        const QTextBlock block = panel.RichEdit1()->document()->firstBlock();
        QCOMPARE(block.begin().fragment().charFormat().fontPointSize(), 72.0);
    }

    // A paragraph far longer than any help text is laid out in blocks the view can lay out at
    // once: same text, same formats, with invisible break opportunities in long words.
    void hugeHelpParagraphsAreSplitForTheLayout() {
        const QChar zws(0x200B);
        RichDocument doc;
        Paragraph word;  // one word of 100,000 letters
        word.alignment = Alignment::Centre;
        word.runs.push_back(TextRun{});
        word.runs[0].text = std::string(100000, 'a');
        Paragraph toggles;  // 2,000 runs of alternate weight, no space
        for (int i = 0; i < 2000; ++i) {
            TextRun run;
            run.text = "bc";
            // Every second run is bold: 1,000 runs of two letters, thus 2,000 bold letters out of
            // 4,000. The change of weight at each run keeps all of them separate fragments.
            run.bold = i % 2 == 1;
            toggles.runs.push_back(run);
        }
        Paragraph plain;
        plain.runs.push_back(TextRun{});
        plain.runs[0].text = "Une phrase ordinaire, qui reste comme elle est.";
        doc.paragraphs = {word, toggles, plain};

        QTextDocument out;
        BuildTextDocument(doc, out);
        QString letters, alternating;
        int bold = 0;
        for (QTextBlock b = out.firstBlock(); b.isValid(); b = b.next()) {
            // A block holds at most 16,384 characters of text, one break opportunity for each 64
            // of them, 256 in all, and 2 more; QTextBlock::length() also counts the block's end.
            QVERIFY(b.length() <= 16384 + 16384 / 64 + 2);
            int fragments = 0;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                ++fragments;
                if (it.fragment().charFormat().fontWeight() == QFont::Bold)
                    bold += int(it.fragment().text().size());
            }
            QVERIFY(fragments <= 256);
            // Cut at the invisible breaks alone, no piece may pass 64 characters. Spaces are not
            // counted as breaks; the ordinary sentence passes because it is shorter than that as a
            // whole.
            for (const QString& w : b.text().split(zws)) QVERIFY(w.size() <= 64);
            QString text = b.text();
            text.remove(zws);
            // The first letter tells which paragraph a block came from, once the invisible breaks
            // are gone. Joined again in order, the blocks must give back the whole text, with the
            // alignment kept in every block of the split word.
            if (text.startsWith('a')) {
                QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
                letters += text;
            } else if (text.startsWith('b')) {
                alternating += text;
            }
        }
        QCOMPARE(letters, QString(100000, 'a'));
        QCOMPARE(alternating.size(), 4000);
        QCOMPARE(bold, 2000);
        // The bounds above already ask for more: at least 7 blocks for 100,000 letters, 8 for
        // 2,000 fragments at 256 a block, and 1 for the sentence.
        QVERIFY(out.blockCount() > 8);
        // The ordinary paragraph must come through without a single invisible break, as the text
        // is compared before any are removed.
        QCOMPARE(out.lastBlock().text(), QString::fromStdString(plain.runs[0].text));
    }
};

// Runs all the slots above in turn and returns 0 when they all pass. They create widgets, so a
// QApplication must exist before the call; qExec() does not make one.
int RunDialogTests(int argc, char** argv) {
    DialogTest t;
    return QTest::qExec(&t, argc, argv);
}

}  // namespace morcel

#include "DialogTest.moc"
