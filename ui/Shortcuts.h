// The keyboard shortcuts of the main window's commands, kept in one table, and the menus'
// letters answered without their accent.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include "game/GameWindow.h"

class QMenu;
class QWidget;

namespace morcel {

// A command's keys: the command is named by its action's object name.
struct Shortcut {
    const char* command;
    QList<QKeySequence> keys;
};

// Every shortcut of the main window. A new command gets its keys by one row of this table and
// the object name of its action.
const QList<Shortcut>& Shortcuts();

// The object name of the action of a game command ("NouvelleImage" for MenuItem::NouvelleImage).
QString CommandName(MenuItem item);

// Gives each action of window named in the table its keys; the menus show them beside the
// captions.
void ApplyShortcuts(QWidget* window);

// While menu is open, a letter typed without its accent ("e") chooses the entry whose
// accelerator is that letter with an accent ("&Étaler"), unless another entry has it as its own.
void AnswerUnaccentedAccelerators(QMenu* menu);

}  // namespace morcel
