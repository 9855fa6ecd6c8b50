// The main window (Form1): menus, board, status bar, preview and help panels, the congratulation
// labels and the dialogs; it shows what the game asks and forwards every event to the game.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QRect>
#include <array>
#include <memory>

#include "game/GameWindow.h"

class QAction;
class QLabel;

namespace morcel {
class GamesInProgressDialog;
}
class QProgressBar;
class QSoundEffect;
class QSpinBox;
class QTimer;

namespace morcel {

class AboutBox;
class BevelLine;
class BevelPanel;
class BoardWidget;
class TrayDock;
class Clock;
class Game;
class GameOptionsDialog;
class HelpPanel;
class OptionsDialog;
class PictureChooserDialog;
class PreviewPanel;

class MainWindow final : public QMainWindow, public GameWindow {
  public:
    explicit MainWindow(const Clock& clock, QWidget* parent = nullptr);
    ~MainWindow() override;

    Game& GetGame() { return *game_; }

    // Shows the window at its playing size (maximized, or the screen's available area where no
    // window manager maximizes it), then, once the board has its size, creates the game and
    // runs its first activation.
    void Start();
    // The game's creation with the board at its current size; once.
    void CreateGame();
    // The first activation: the new-game sequence. Once.
    void ActivateGame();

    // The widgets, for whoever needs to look at them.
    QAction* Action(MenuItem item) const { return actions_[std::size_t(item)]; }
    BoardWidget* PaintBox1() const { return board_; }
    BevelPanel* Panel7() const { return panel7_; }
    BevelPanel* Panel8() const { return panel8_; }
    QProgressBar* ProgressBar1() const { return progress_; }
    QSpinBox* ZoomField() const { return zoom_; }
    QLabel* Label5() const { return label5_; }
    QLabel* Label6() const { return label6_; }
    QLabel* PauseCover() const { return pauseCover_; }
    PreviewPanel* Panel2() const { return preview_; }
    HelpPanel* Panel3() const { return help_; }
    QTimer* Timer1() const { return timer_; }
    QWidget* Client() const { return client_; }
    GameOptionsDialog* Form2() const { return form2_; }
    PictureChooserDialog* Form3() const { return form3_; }
    OptionsDialog* Form4() const { return form4_; }
    AboutBox* About() const { return about_; }

    // ---- GameWindow
    int BoardWidth() const override;
    int BoardHeight() const override;
    int ScreenWidth() const override;
    int ClientWidth() const override;
    double DevicePixelRatio() const override;
    TColor ButtonFace() const override;
    Rect VisibleTable() const override;
    void PressOnEmptyTable() override;
    void ShowWholeTable() override;
    void InvalidateBoard(const Rect& r) override;
    void RequestBoardRepaint() override;
    void SetTimeText(const std::string& text) override;
    void SetPiecesText(const std::string& text) override;
    void SetProgressMax(int max) override;
    void SetProgress(int position) override;
    void SetMenuEnabled(MenuItem item, bool enabled) override;
    void SetMenuCaption(MenuItem item, const std::string& caption) override;
    void SetMenuChecked(MenuItem item, bool checked) override;
    void ShowCongratulation(const std::string& text) override;
    void HideCongratulation() override;
    void SetTimerEnabled(bool enabled) override;
    void ShowPauseCover(bool shown) override;
    void SetBusyCursor(bool busy) override;
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    ModalResult RunPictureChooser() override;
    ModalResult RunGameOptions() override;
    ModalResult RunOptions() override;
    void RunAbout() override;
    std::string RunGamesInProgress() override;
    void SetPreviewBounds(int left, int top, int width, int height) override;
    void SetPreviewVisible(bool visible) override;
    void RepaintPreview() override;
    void ShowHelpPanel(int left, int top, int width, int height) override;
    void HideHelpPanel() override;
    void ProcessMessages() override;
    void Sleep(int milliseconds) override;
    void CloseWindow() override;
    void RequestFeedbackTick(int milliseconds) override;
    void PlaySound(GameSound sound) override;
    void ShowStatus(const std::string& text) override;
    void TraysChanged() override;
    void InvalidateTray(int tray, const Rect& r) override;
    TrayDock* Trays() const { return trays_; }
    void ShowPieceCursor(int piece, const Rect& area, const std::string& description) override;
    void Announce(const std::string& text) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void BuildMenus();
    // "Affichage": the zoom of the board's view.
    void BuildViewMenu();
    // The trays' panel and menu, and the status bar's short notes.
    void BuildTrays();
    void BuildClient();
    void LayOutClient();
    // The zoom field follows the view.
    void ShowZoom();
    void BoardSizeChanged();
    // The preview panel where the game placed it, or over the picture's place as the view shows
    // it when it lies there.
    void PlacePreview();
    // One step of the start, after an event of the window or when the wait is over (late):
    // the game created once the window is shown at its size, its first activation once the
    // window is on screen.
    void SettleStep(bool late);
    void ScheduleSettleStep();
    QWidget* DialogParent() const;

    std::unique_ptr<Game> game_;
    std::array<QAction*, kMenuItemCount> actions_{};
    QWidget* client_ = nullptr;
    BevelLine* bevel1_ = nullptr;
    BoardWidget* board_ = nullptr;
    TrayDock* trays_ = nullptr;
    QLabel* status_ = nullptr;  // a short note over the progress bar
    QTimer* statusTimer_ = nullptr;
    QLabel* label5_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* pauseCover_ = nullptr;
    GamesInProgressDialog* games_ = nullptr;
    PreviewPanel* preview_ = nullptr;
    HelpPanel* help_ = nullptr;
    BevelPanel* panel6_ = nullptr;
    BevelPanel* panel7_ = nullptr;
    BevelPanel* panel8_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QSpinBox* zoom_ = nullptr;
    bool showingZoom_ = false;       // the field follows the view: no zoom of its own
    int progressPixels_ = -1;        // bar length at its last paint
    QElapsedTimer progressPainted_;  // since its last paint
    static constexpr int kProgressFrameMs = 16;
    QTimer* timer_ = nullptr;
    QTimer* settle_ = nullptr;
    QTimer* feedback_ = nullptr;
    std::array<QSoundEffect*, 3> sounds_{};
    GameOptionsDialog* form2_ = nullptr;
    PictureChooserDialog* form3_ = nullptr;
    OptionsDialog* form4_ = nullptr;
    AboutBox* about_ = nullptr;
    QRect previewBounds_;  // as the game gave it, at 1:1
    bool created_ = false;
    bool activated_ = false;
    // The start: under way (Start), the window given the screen's area by the game itself,
    // a step of it waiting in the event queue.
    bool started_ = false;
    bool placed_ = false;
    bool settleQueued_ = false;
    bool busy_ = false;
};

}  // namespace morcel
