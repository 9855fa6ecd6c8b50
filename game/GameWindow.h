// What the game asks of its main window. The Qt main window implements it; tests use a fake.
#pragma once

#include <string>

#include "platform/Colour.h"
#include "platform/Geometry.h"

namespace morcel {

enum class MenuItem {
    Quitter,        // "&Quitter"
    NouvelleImage,  // "&Nouvelle Image"
    Recommencer,    // "&Recommencer"
    Options,        // "&Options.."
    VoirImage,      // "&Voir l'image" / "&Cacher l'image"
    Solution,       // "&Solution" / "&Stop"
    AfficherAide,   // "R&ubriques d'aide"
    APropos,        // "&A propos ..."
    Assembler,      // "&Assembler les pièces voisines" (checkable), in "&Pièces"
    Fixer,          // "&Fixer les pièces placées" (checkable), in "&Pièces"
    Etaler,         // "&Étaler les pièces", in "&Pièces"
    // The aids at the table, in "&Pièces".
    TrierBords,    // "&Trier les bords"
    MontrerBords,  // "&Montrer seulement les bords" (checkable)
    Fantome,       // "Fantôme de l'&image" (checkable; "&Fixer" has the F)
    Annuler,       // "&Annuler", in "&Édition": the last move undone
    Retablir,      // "&Rétablir", in "&Édition": the last undone move made again
    Pause,         // "&Pause", in "&Édition": the board covered and the chronometer stopped
    Parties,       // "&Parties en cours...", in "&Nouveau Jeu"
};
inline constexpr int kMenuItemCount = 18;

// The sounds of play, heard only with the "Sons" option.
enum class GameSound { Snap, Join, Completion };

enum class ModalResult { Ok, Cancel };

class GameWindow {
  public:
    virtual ~GameWindow() = default;

    // The board (PaintBox1) in device pixels, the pixels of its framebuffer: its logical size
    // times DevicePixelRatio, rounded.
    virtual int BoardWidth() const = 0;
    virtual int BoardHeight() const = 0;
    // The screen and the main window's client area in logical pixels, the units of every
    // position the game gives the window (preview, help panel).
    virtual int ScreenWidth() const = 0;
    virtual int ClientWidth() const = 0;
    // Device pixels per logical pixel of the board: 1 on ordinary screens, 1.25, 1.5 or 2 on
    // high-DPI ones.
    virtual double DevicePixelRatio() const = 0;
    // The system's button-face colour (clBtnFace).
    virtual TColor ButtonFace() const = 0;

    // The part of the table (its framebuffer) in sight, in table pixels: where pieces land that
    // the game moves for the player. A window without a view that zooms or pans shows all of
    // it, whatever its size.
    virtual Rect VisibleTable() const { return {0, 0, 1 << 30, 1 << 30}; }
    // A left press on the board hit nothing: the window may pan its view with the drag that
    // follows. A window that cannot pan ignores it.
    virtual void PressOnEmptyTable() {}
    // Pieces were dealt, put back or laid out again: a view that zooms shows the whole table.
    virtual void ShowWholeTable() {}

    // The board's framebuffer changed inside r: show that rectangle at the next paint.
    virtual void InvalidateBoard(const Rect& r) = 0;
    // The board needs the game's full board paint (Game::PaintBox1Paint) soon.
    virtual void RequestBoardRepaint() = 0;

    // Status bar: Panel7 (chronometer), Panel8 (piece count), ProgressBar1.
    virtual void SetTimeText(const std::string& text) = 0;
    virtual void SetPiecesText(const std::string& text) = 0;
    virtual void SetProgressMax(int max) = 0;
    virtual void SetProgress(int position) = 0;

    virtual void SetMenuEnabled(MenuItem item, bool enabled) = 0;
    virtual void SetMenuCaption(MenuItem item, const std::string& caption) = 0;
    // The check mark of a checkable item.
    virtual void SetMenuChecked(MenuItem item, bool checked) = 0;

    // Label5 and Label6: the congratulation, centred at the top of the board with its relief.
    virtual void ShowCongratulation(const std::string& text) = 0;
    virtual void HideCongratulation() = 0;

    // The pause: the board covered by its own colour with the word "Pause" centred; any key or
    // click on it then goes to Game::PauseClick.
    virtual void ShowPauseCover(bool shown) = 0;

    virtual void SetTimerEnabled(bool enabled) = 0;  // Timer1, one tick a second
    virtual void SetBusyCursor(bool busy) = 0;       // the hourglass

    virtual void ShowMessage(const std::string& text) = 0;  // plain box with OK
    virtual bool AskYesNo(const std::string& text) = 0;     // Yes/No confirmation; true = Yes

    // Modal dialogs; each returns when the dialog is closed.
    virtual ModalResult RunPictureChooser() = 0;  // Form3 "Choix d'une image"
    virtual ModalResult RunGameOptions() = 0;     // Form2 "Options du jeu", at screen (4, 40)
    virtual ModalResult RunOptions() = 0;         // Form4 "Puzzle - Options"
    virtual void RunAbout() = 0;                  // AboutBox
    // "Parties en cours": the games of Game::Games().List(); gives the id of the game to
    // continue, "" when none. The dialog removes games through Game::RemoveGameInProgress.
    virtual std::string RunGamesInProgress() = 0;

    // Panel2, the picture preview, in the main window's client coordinates.
    virtual void SetPreviewBounds(int left, int top, int width, int height) = 0;
    virtual void SetPreviewVisible(bool visible) = 0;
    virtual void RepaintPreview() = 0;

    // Panel3, the help panel, in the main window's client coordinates.
    virtual void ShowHelpPanel(int left, int top, int width, int height) = 0;
    virtual void HideHelpPanel() = 0;

    // Lets the window system handle pending events (menu commands and mouse events included:
    // game handlers may run re-entrantly from inside this call).
    virtual void ProcessMessages() = 0;
    virtual void Sleep(int milliseconds) = 0;
    // Closes the main window, which ends the program.
    virtual void CloseWindow() = 0;

    // ---- Aids at the table.
    // Runs Game::FeedbackTimer once, about `milliseconds` from now; a later request replaces
    // an earlier one. The game asks only while an outline flashes.
    virtual void RequestFeedbackTick(int milliseconds) = 0;
    // Plays one of the game's short sounds, without waiting for it to end.
    virtual void PlaySound(GameSound sound) = 0;

    // ---- Trays (Game::TrayList()).
    // A short note in the status bar, gone after a few seconds or at the next one.
    virtual void ShowStatus(const std::string& text) { (void)text; }
    // The trays changed: their list, names, counts or what they hold.
    virtual void TraysChanged() {}
    // A tray's view changed inside r, in its own device pixels.
    virtual void InvalidateTray(int tray, const Rect& r) {
        (void)tray;
        (void)r;
    }
    // ---- Play without a pointer.
    // The piece the keyboard cursor is on (0 when none), the table rectangle its outline goes
    // round (empty when none) and what a screen reader says of it. The view keeps the rectangle
    // in sight.
    virtual void ShowPieceCursor(int piece, const Rect& area, const std::string& description) {
        (void)piece;
        (void)area;
        (void)description;
    }
    // What just changed on the table, for a screen reader to say.
    virtual void Announce(const std::string& text) { (void)text; }
};

}  // namespace morcel
