// The trays beside the board: a panel docked at the main window's right, one view per tray
// shown, the "&Plateaux" menu, the keys 1 to 9 and the board's context menu for sending pieces.
// The panel shows only while a tray does, so that a player who makes none keeps the whole
// window for the board.
#pragma once

#include <QObject>
#include <QPoint>
#include <map>
#include <optional>

#include "game/Trays.h"
#include "platform/Geometry.h"

class QDockWidget;
class QMainWindow;
class QMenu;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace morcel {

class BoardWidget;
class Game;
class TrayView;

// The drag of a piece out of a tray: its number as text.
inline constexpr const char* kTrayPieceMime = "application/x-morcel-tray-piece";

class TrayDock : public QObject {
  public:
    TrayDock(Game& game, QMainWindow& window, BoardWidget& board);
    ~TrayDock() override;

    QMenu* Menu() const { return menu_; }
    QDockWidget* Dock() const { return dock_; }
    // The game's trays changed: the views follow.
    void TraysChanged();
    void InvalidateTray(int tray, const Rect& r);
    // The tray whose view lies under a point of the screen, 0 when none.
    int TrayAt(QPoint global) const;
    // The view of a tray, nullptr when it has none.
    TrayView* ViewOf(int tray) const;
    // The menu of trays to send the pointer's piece (or the selection) to, at a point of the
    // screen: the board's context menu.
    void ShowSendMenu(QPoint global);

  private:
    void FillMenu();
    void AddSendActions(QMenu* menu);
    void Send(int tray);
    void NewTray();
    void Rename(int tray);
    void Sort();

    Game& game_;
    QMainWindow& window_;
    BoardWidget& board_;
    QMenu* menu_ = nullptr;
    QDockWidget* dock_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    std::map<int, TrayView*> views_;
    TraySortRequest lastSort_{true, kDefaultSortColours, false, false};
    // Where the pointer was on the table when the context menu opened.
    std::optional<Point> pointer_;
};

}  // namespace morcel
