// The game: every handler of the main window and its dialogs, as a face over the parts that do
// the work.
//
// The Qt main window forwards its events to these handlers and implements GameWindow for
// what the game asks of it. Handler names follow the game's own vocabulary (PaintBox1 is the
// board, Panel7 the chronometer, Form2 the game options dialog, Form3 the picture chooser,
// Form4 the options dialog).
//
// Game owns the shared values (the option values, the picture chooser and the game state) and
// one object of each part, and passes each part what it shares by
// reference. Each handler hands its work to the part that owns it; each part uses only those
// above it in this list:
//     WindowModel.h   the menus, status texts, the placed count, preview and help as shown
//     Moves.h         the history of moves, recorded by a scoped MoveRecord, undone, redone
//     Chronometer.h   the time played, the pause and the clock's stops
//     Dealer.h        the layout, outlines, cutting and dealing, the table and its paint
//     TableAids.h     feedback, the selection, edges apart, the ghost's option, the table colour
//     Completion.h    the count of placed pieces reaching the last one: the congratulation
//     AutoPlace.h     a piece placed by the game and the automatic solution
//     Play.h          the pointer's play, groups, the "&Pièces" menu, restart, options' turns
//     Dealer.h        the layout, outlines, cutting and dealing, the table and its paint
//     Trays.h         the trays beside the board, filled by hand or sorted, and their views
//     NewGame.h       the window's lifetime, the new-game sequence, games in progress, settings
//     PieceCursor.h   play without a pointer: the keyboard's cursor and the click mode, played
//                     through Play (CursorPlay.h); WindowModel's Announcements tell what
//                     changes
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "game/AutoPlace.h"
#include "game/Chronometer.h"
#include "game/Completion.h"
#include "game/CursorPlay.h"
#include "game/Dealer.h"
#include "game/GameState.h"
#include "game/GameWindow.h"
#include "game/GamesInProgress.h"
#include "game/Moves.h"
#include "game/NewGame.h"
#include "game/Options.h"
#include "game/PictureChooser.h"
#include "game/PieceCursor.h"
#include "game/Play.h"
#include "game/Pointer.h"
#include "game/TableAids.h"
#include "game/Trays.h"
#include "game/WindowModel.h"
#include "platform/Clock.h"

namespace morcel {

class Game {
  public:
    Game(GameWindow& window, const Clock& clock);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // ---- The option values the dialogs and menus edit, and the rules they put in force.
    // Form2, Form4 and the "&Pièces" menu's values, which their windows edit while open, and the
    // rules they put in force.
    OptionValues& Options() { return options_; }
    const OptionValues& Options() const { return options_; }
    PictureChooser& Form3() { return chooser_; }
    const PictureChooser& Form3() const { return chooser_; }

    // ---- What the game holds, read-only.
    const BoardLayout& Layout() const { return state_.layout; }
    const PictureSet& Pictures() const { return state_.pictures; }
    const morcel::Table& Table() const { return state_.table; }
    morcel::Phase Phase() const { return state_.phase; }
    const std::optional<Drag>& CurrentDrag() const { return play_.CurrentDrag(); }
    // The automatic solution runs.
    bool Solving() const { return autoPlace_.Solving(); }
    // The board's framebuffer, nullptr before the window made it, and its size (the window's
    // board before).
    const Bitmap* Board() const { return state_.table.Board.get(); }
    // The dealt pieces' detail, cut now if it was not with the pieces (a view zoomed past the
    // table's pixels wants it).
    void CutDetail() { dealer_.CutDetail(); }
    int BoardWidth() const { return model_.BoardWidth(); }
    int BoardHeight() const { return model_.BoardHeight(); }
    // Device pixels per logical pixel of the board; 1 when the window reports no usable ratio.
    double PixelRatio() const { return model_.PixelRatio(); }
    // The pieces the chosen picture gives with "Jeu" item 0..4 (4: the chosen count) on this
    // window; 0 before a picture is chosen.
    int PieceCountFor(int item) const { return dealer_.PieceCountFor(item); }

    // ---- What the window shows, as the game last set it.
    const MenuState& Menu(MenuItem item) const { return model_.Menu(item); }
    bool PreviewStretched() const { return model_.PreviewStretched(); }
    bool PreviewOnPicture() const { return model_.PreviewOnPicture(); }
    // Panel3's rich text, loaded by FormCreate; empty without a help file.
    const RichDocument& HelpDocument() const { return model_.HelpDocument(); }
    // Where an installed program keeps its help file; looked in when the start folder has none.
    void SetDataFolder(std::string folder) { model_.SetDataFolder(std::move(folder)); }
    // Where the games in progress are kept; none (empty) keeps none.
    void SetGamesFolder(std::string folder) { state_.games.SetFolder(std::move(folder)); }
    const GamesInProgress& Games() const { return state_.games; }
    const morcel::Selection& CurrentSelection() const { return aids_.CurrentSelection(); }
    // The table's colour: the one chosen in the options, else the button face.
    TColor TableColour() const { return aids_.TableColour(); }
    bool Paused() const { return chronometer_.Paused(); }

    // ---- The main window's handlers.
    void FormCreate() { newGame_.FormCreate(); }
    // The main window is shown for the first time: the new-game sequence begins.
    void FormActivate() { newGame_.Lecture1Click(); }
    // "&Quitter": writes the settings file, then closes the window.
    void QuitterClick() { newGame_.QuitterClick(); }
    // The main window is closing, by "&Quitter" or its frame: a running solution stops and a
    // glide ends at once, so that the program can end.
    // False keeps the window open: the game could not be kept and the player goes back to it.
    bool FormClose() { return newGame_.FormClose(); }
    void FormDestroy() { newGame_.FormDestroy(); }
    void PaintBox1Paint() { dealer_.PaintBox1Paint(); }
    // The window's board changed size or pixel ratio. Once pieces are dealt the table only
    // grows, to the window's board when that is larger, with every piece and home where it
    // was; before, it follows the window (never below a chosen count's table). Then the
    // board is repainted.
    void BoardResized() { dealer_.BoardResized(); }
    // Timer1's tick, once a second while it is enabled.
    void Timer1Timer() { chronometer_.Tick(); }

    // ---- Play.
    // A piece taken up by a key or a click is dropped by the next press (PieceCursor.h).
    void PaintBox1MouseDown(MouseButton button, ShiftState shift, int x, int y) {
        if (!keyboard_.Cursor().PointerPressed(button == MouseButton::Left, {x, y}))
            play_.MouseDown(button, shift, x, y);
    }
    void PaintBox1MouseMove(ShiftState, int x, int y) {
        play_.MouseMove(x, y);
        keyboard_.Cursor().PointerMoved();
    }
    void PaintBox1MouseUp(MouseButton, ShiftState shift, int x, int y) {
        if (!keyboard_.Cursor().PointerReleased({x, y})) play_.MouseUp(shift);
    }
    // A key over the board; false when it is not the piece cursor's (the window pans then).
    bool BoardKeyPressed(BoardKey key, KeyModifiers modifiers) {
        return keyboard_.Cursor().Key(key, modifiers);
    }
    void SolutionClick() { autoPlace_.SolutionClick(); }
    void RecommencerClick() { play_.RecommencerClick(); }

    // ---- New game sequence and the game options dialog.
    void Lecture1Click() { newGame_.Lecture1Click(); }
    // "&Parties en cours...": the games in progress, one of them continued as the settings
    // file's game is.
    void PartiesClick() { newGame_.PartiesClick(); }
    void ContinueGameInProgress(const std::string& id) { newGame_.ContinueGameInProgress(id); }
    void RemoveGameInProgress(const std::string& id) { state_.games.Remove(id); }
    void RadioGroup1Click() { dealer_.RadioGroup1Click(); }
    void RadioGroup2Click() { dealer_.RadioGroup2Click(); }
    // The "Découpe" list: `item` the cut's place in it.
    void ChooseCut(int item) { dealer_.ChooseCut(item); }

    // ---- Options dialog, preview, help and About.
    void OptionsClick() { play_.OptionsClick(); }
    void VoirImageClick() { model_.TogglePreview(options_.Form4.PictureDisplay != 0); }
    void Paintbox2Click() { model_.SwitchPreviewSize(); }
    void Afficherlaide1Click();
    void BitBtn3Click() { model_.HideHelp(chronometer_); }
    void Apropos1Click();

    // ---- The "&Pièces" menu: pieces that join, placed pieces that stay put, spreading.
    void AssemblerClick() { play_.AssemblerClick(); }
    void FixerClick() { play_.FixerClick(); }
    void EtalerClick() { play_.EtalerClick(); }

    // ---- Aids at the table.
    // The one tick the game asked for with RequestFeedbackTick.
    void FeedbackTimer() { aids_.FeedbackTimer(); }
    // Escape over the board: the selection is cleared.
    // Escape over the board: pieces taken up by a key or a click go back, or the selection is
    // cleared.
    void EscapePressed() {
        if (!keyboard_.Cursor().Cancel()) aids_.EscapePressed(play_.CurrentDrag().has_value());
    }
    void TrierBordsClick() { aids_.TrierBordsClick(Busy()); }
    void MontrerBordsClick() {
        aids_.MontrerBordsClick(play_.Moving());
        trays_.Refilter();
    }
    void FantomeClick() { aids_.FantomeClick(); }
    // ---- The "&Édition" menu: "&Annuler" takes the last move back, "&Rétablir" makes the
    // last move taken back again.
    void AnnulerClick() {
        play_.StepThroughHistory(true);
        trays_.FollowTable();
        keyboard_.Cursor().Refresh();
    }
    void RetablirClick() {
        play_.StepThroughHistory(false);
        trays_.FollowTable();
        keyboard_.Cursor().Refresh();
    }
    // "&Pause" (P, Pause): pauses a game in play, or goes on with it; any key or click on the
    // cover does the same.
    void PauseClick() { chronometer_.PauseClick(Busy()); }
    // The main window was minimized or shown again: with "Pause automatique" a game in play
    // pauses.
    void FormMinimized(bool minimized) { chronometer_.FormMinimized(minimized, Busy()); }

    // ---- The trays ("P&lateaux"): the window makes, names, shows and lays out trays and moves
    // pieces between them and the table through the part itself; each move is one step of the
    // history. Sending the cursor's piece and sorting move the cursor on too.
    morcel::Trays& Trays() { return trays_; }
    const morcel::Trays& Trays() const { return trays_; }
    void SendToTray(int tray, std::optional<Point> at) {
        trays_.SendToTray(tray, keyboard_.Cursor().Focused(), at);
        keyboard_.Cursor().Refresh();
    }
    void DropOnTray(int tray) { play_.DropOnTray(tray); }
    void SortIntoTrays(const TraySortRequest& how) {
        trays_.SortIntoTrays(how);
        keyboard_.Cursor().Refresh();
    }

    // ---- Settings and saved game ("Morcel.ini" in the start folder).
    // Throws FileError when the file cannot be written; the old file then stays as it was.
    void WriteSettings() { newGame_.WriteSettings(); }

    // The help file's name, looked for in the start folder, and the settings file's.
    static constexpr const char* kHelpFileName = morcel::kHelpFileName;
    static constexpr const char* kSettingsFileName = morcel::kSettingsFileName;

  private:
    // The tests open the parts.
    friend struct GameInternals;

    // The game moves pieces itself, or the player drags some.
    bool Busy() const { return autoPlace_.Busy() || play_.CurrentDrag().has_value(); }

    // The shared values, then the parts, each after those it is given.
    OptionValues options_;
    PictureChooser chooser_;
    GameState state_;
    WindowModel model_;
    Moves moves_;
    Chronometer chronometer_;
    Dealer dealer_;
    TableAids aids_;
    Completion completion_;
    AutoPlace autoPlace_;
    Play play_;
    morcel::Trays trays_;
    NewGame newGame_;
    KeyboardPlay keyboard_;
};

}  // namespace morcel
