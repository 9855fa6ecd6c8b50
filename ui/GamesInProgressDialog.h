// "Parties en cours": the games in progress with their thumbnails, picture names, pieces
// placed, time played and last date; "Continuer" gives one back to the game, "Supprimer"
// removes one after a confirmation.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "game/GamesInProgress.h"

class QListWidget;
class QPushButton;

namespace morcel {

class Game;

class GamesInProgressDialog : public QDialog {
    Q_OBJECT

  public:
    GamesInProgressDialog(Game& game, QWidget* parent);

    // Shows the list again from the game's folder.
    void Fill();
    // The game chosen to continue, "" when none.
    const std::string& Chosen() const { return chosen_; }
    QListWidget* List() const { return list_; }
    QPushButton* ContinueButton() const { return continue_; }
    QPushButton* RemoveButton() const { return remove_; }
    // The text of one game's line.
    static QString LineText(const GameInProgress& game);
    // Closed, the dialog lets its list and thumbnails go.
    void done(int result) override;

  private:
    void SelectionChanged();
    void RemoveSelected();
    void ContinueSelected();

    Game& game_;
    std::vector<GameInProgress> games_;
    std::string chosen_;
    QListWidget* list_;
    QPushButton* continue_;
    QPushButton* remove_;
};

}  // namespace morcel
