// What a screen reader sees of the game beyond what Qt's widgets tell it. The board is an
// object named "Table de jeu" whose one child, while the piece cursor is on a piece, is that
// piece, named by what a sighted player sees of it; what changes on the table is told as the
// description of the object in focus. A status bar cell is named, with its text as its value.
#pragma once

#include <QAccessibleWidget>
#include <QString>
#include <functional>

namespace morcel {

class BoardWidget;

// The accessible interface of a BoardWidget; Qt makes it through InstallBoardAccessibility.
class BoardAccessible : public QAccessibleWidget {
  public:
    explicit BoardAccessible(BoardWidget* board);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    BoardWidget* Board() const;
};

// The factory that gives every BoardWidget and every named BevelPanel its interface; once per
// program.
void InstallBoardAccessibility();

// What the board tells a screen reader: the focused piece changed (or its description did),
// and an announcement of what just changed. Both do nothing while no screen reader listens.
void NotifyPieceFocus(BoardWidget* board, bool moved);
void NotifyAnnouncement(BoardWidget* board);
// Hears every event the board sends, beside the accessibility bridge (which hears them only
// while a screen reader listens); none by default.
void ListenToBoardEvents(std::function<void(QAccessibleEvent*)> listener);

}  // namespace morcel
