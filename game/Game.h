// The game: every handler of the main window and its dialogs, over a few named values.
//
// The Qt main window forwards its events to these handlers and implements GameWindow for
// what the game asks of it. Names follow the game's own vocabulary (PaintBox1 is the board,
// Panel7 the chronometer, Form2 the game options dialog, Form3 the picture chooser, Form4 the
// options dialog).
//
// The state is kept in values of their own, each owned here and passed to the code that needs
// it: the option values the dialogs edit (public), the board layout, the pictures, the table
// (framebuffer, album, pool, piece table, groups), the saved game read at start-up, the drag in
// progress and the phase. The window and the tests read them through the accessors.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/Drag.h"
#include "game/GameWindow.h"
#include "game/GamesInProgress.h"
#include "game/Groups.h"
#include "game/Highlight.h"
#include "game/History.h"
#include "game/Layout.h"
#include "game/Options.h"
#include "game/Pause.h"
#include "game/Phase.h"
#include "game/PictureChooser.h"
#include "game/Pieces.h"
#include "game/SavedGame.h"
#include "game/Selection.h"
#include "game/Table.h"
#include "game/Trays.h"
#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/RichText.h"
#include "sprites/Album.h"

namespace morcel {

struct KeptGame;

enum class MouseButton { Left, Right, Middle };

struct ShiftState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// A menu item as the window shows it; the game keeps the model, the window mirrors it.
struct MenuState {
    std::string caption;
    bool enabled = true;
    bool checked = false;  // for the checkable items only
};

// One table of ten Bezier control points in units of the size level.
using EdgeCurve = std::array<Point, 10>;
extern const EdgeCurve EdgeCurveH1;
extern const EdgeCurve EdgeCurveV1;
extern const EdgeCurve EdgeCurveH2;
extern const EdgeCurve EdgeCurveV2;

// The chosen picture and what the board shows of it.
struct PictureSet {
    // The chosen picture, upright; it may be reduced to what the board can show.
    std::unique_ptr<Bitmap> SourcePicture;
    // The chosen picture's own size, upright, as its file gives it: what layouts use and what
    // the chooser shows. Drawing stretches SourcePicture over the rectangles made from it.
    int SourceWidth = 0;
    int SourceHeight = 0;
    // The file SourcePicture was read from, read again when a layout needs more pixels than
    // the held bitmap has; empty for a picture that came from no file.
    std::string SourcePath;
    // SourcePicture shrunk smoothly over the layout's picture rectangle, kept clean: the cut
    // grid and the cut start from a copy of it rather than shrinking the picture again.
    std::unique_ptr<Bitmap> SmoothPicture;
    // The picture as the board shows it: with its cut grid, or as the pieces are cut from it.
    std::unique_ptr<Bitmap> BoardPicture;
    TColor CutColour = clGray;
};

class Game {
  public:
    Game(GameWindow& window, const Clock& clock);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // ---- The option values the dialogs and menus edit, and the rules they put in force.
    GameOptions Form2;
    PlayOptions Form4;
    PictureChooser Form3;
    PieceMenuOptions PiecesMenu;
    RulesInForce Rules;

    // ---- What the game holds, read-only.
    const BoardLayout& Layout() const { return layout_; }
    const PictureSet& Pictures() const { return pictures_; }
    const morcel::Table& Table() const { return table_; }
    // The saved game read from the settings file, while it may still be continued.
    const std::optional<SavedGame>& Saved() const { return saved_; }
    const std::optional<Drag>& CurrentDrag() const { return drag_; }
    morcel::Phase Phase() const { return phase_; }
    // The automatic solution runs; a piece glides home (its number), 0 when none does.
    bool Solving() const { return solving_; }
    int GlidingPiece() const { return gliding_; }
    // The start of the chronometer and the pieces the game placed for the player.
    double StartTime() const { return startTime_; }
    int AutoPlacedCount() const { return autoPlaced_; }
    // The moves that may be undone and made again.
    const morcel::History& UndoHistory() const { return history_; }
    const std::string& StartFolder() const { return startFolder_; }
    // The board's framebuffer, nullptr before the window made it.
    const Bitmap* Board() const { return table_.Board.get(); }
    int BoardWidth() const { return table_.Board ? table_.Board->Width() : window_.BoardWidth(); }
    int BoardHeight() const {
        return table_.Board ? table_.Board->Height() : window_.BoardHeight();
    }
    // Device pixels per logical pixel of the board; 1 when the window reports no usable ratio.
    double PixelRatio() const;
    // A length in logical pixels as board pixels, and back; rounded, ties to the even one.
    // Both are the identity at a ratio of 1.
    int DeviceLength(int logical) const;
    int LogicalLength(int device) const;
    // The pieces the chosen picture gives with "Jeu" item 0..4 (4: the chosen count) on this
    // window; 0 before a picture is chosen.
    int PieceCountFor(int item) const;

    // ---- What the window shows, as the game last set it.
    const MenuState& Menu(MenuItem item) const { return menus_[MenuSlot(item)]; }
    // The preview paints BoardPicture stretched over its area (reduced) or unscaled (normal).
    // A picture within 8 pixels of the board's left edge counts as reduced, and is stretched
    // over what is already its own size.
    bool PreviewStretched() const { return previewStretched_; }
    // Panel3's rich text, loaded by FormCreate; empty without a help file.
    const RichDocument& HelpDocument() const { return helpText_; }
    bool HelpLoaded() const { return helpLoaded_; }
    // Where an installed program keeps its help file; looked in when the start folder has none.
    void SetDataFolder(std::string folder) { dataFolder_ = std::move(folder); }
    // Where the games in progress are kept; none (empty) keeps none.
    void SetGamesFolder(std::string folder) { games_.SetFolder(std::move(folder)); }
    const GamesInProgress& Games() const { return games_; }

    // ---- The main window's handlers.
    void FormCreate();
    void FormActivate();
    void QuitterClick();
    // The main window is closing, by "&Quitter" or its frame: a running solution stops and a
    // glide ends at once, so that the program can end.
    void FormClose();
    void FormDestroy();
    void PaintBox1Paint();
    // The window's board changed size or pixel ratio. Once pieces are dealt the table only
    // grows, to the window's board when that is larger, with every piece and home where it
    // was; before, it follows the window (never below a chosen count's table). Then the
    // board is repainted.
    void BoardResized();
    void Timer1Timer();

    // ---- Play.
    void PaintBox1MouseDown(MouseButton button, ShiftState shift, int x, int y);
    void PaintBox1MouseMove(ShiftState shift, int x, int y);
    void PaintBox1MouseUp(MouseButton button, ShiftState shift, int x, int y);
    void SolutionClick();
    void RecommencerClick();

    // ---- New game sequence and the game options dialog.
    void Lecture1Click();
    // "&Parties en cours..." in the "&Nouveau Jeu" menu: the games in progress, one of them
    // continued as the settings file's game is (GamesPlay.cpp).
    void PartiesClick();
    void ContinueGameInProgress(const std::string& id);
    void RemoveGameInProgress(const std::string& id);
    // "Jeu" and "Découpes", the game options dialog's radio groups: the player chose an item.
    void RadioGroup1Click();
    void RadioGroup2Click();

    // ---- Options dialog, preview, help and About.
    void OptionsClick();
    void VoirImageClick();
    void Paintbox2Click();
    void Afficherlaide1Click();
    void BitBtn3Click();
    void Apropos1Click();

    // ---- The "&Pièces" menu: pieces that join, placed pieces that stay put, spreading.
    void AssemblerClick();
    void FixerClick();
    void EtalerClick();

    // ---- Aids at the table (TableAids.cpp): feedback, several pieces at once, edges apart,
    // the ghost of the picture and the table's colour.
    const morcel::Selection& CurrentSelection() const { return selection_; }
    // Whether a press at this board point would take up a piece; the window asks before it
    // gives a press on the empty table a meaning of its own.
    bool PieceAt(int x, int y) const { return PickPiece(x, y) > 0; }
    // The colour the table is drawn in: the chosen one, or the button face.
    TColor TableColour() const;
    // The one tick the game asked for with RequestFeedbackTick.
    void FeedbackTimer();
    // Escape over the board: the selection is cleared.
    void EscapePressed();
    void TrierBordsClick();
    void MontrerBordsClick();
    void FantomeClick();
    // ---- The "&Édition" menu: "&Annuler" takes the last move back, "&Rétablir" makes the
    // last move taken back again (Undo.cpp).
    void AnnulerClick();
    void RetablirClick();
    // "&Pause" (P, Pause): pauses a game in play, or goes on with it; any key or click on the
    // cover does the same (Pause.cpp).
    void PauseClick();
    bool Paused() const { return pause_.paused; }
    // The main window was minimized or shown again: with "Pause automatique" a game in play
    // pauses.
    void FormMinimized(bool minimized);

    // ---- Trays (Trays.h, the commands in TrayCommands.cpp): the "&Plateaux" menu, and pieces
    // sent into a tray or taken out, each move one step of the history.
    const morcel::Trays& TrayList() const { return trays_; }
    int NewTray(const std::string& name);
    void RenameTray(int tray, const std::string& name) { trays_.Rename(tray, name); }
    void ShowTray(int tray, bool shown) { trays_.SetHidden(tray, !shown); }
    void RemoveTray(int tray);
    // The piece at `at` on the board (with the rest of the selection when it is selected), or
    // the selection when `at` holds no piece or is none, into the tray.
    void SendToTray(int tray, std::optional<Point> at);
    // The button is released over a tray while pieces are dragged: they go into it.
    void DropOnTray(int tray);
    // A piece dragged out of its tray is dropped on another tray.
    void MovePieceToTray(int piece, int tray);
    // A piece dragged out of its tray is dropped at (x, y) of the board.
    void TakeFromTray(int piece, int x, int y);
    void AllBackOnTable();                           // "Tout remettre sur la table"
    void SortIntoTrays(const TraySortRequest& how);  // "&Trier dans des plateaux..."
    void SetTrayView(int tray, int width, int height) { trays_.SetView(tray, width, height); }
    void ScrollTray(int tray, int scroll) { trays_.ScrollTo(tray, scroll); }

    // ---- Settings and saved game ("Morcel.ini" in the start folder).
    // Throws FileError when the file cannot be written; the old file then stays as it was.
    void WriteSettings();

    // The help file's name, looked for in the start folder.
    static constexpr const char* kHelpFileName = "Morcel.rtf";
    static constexpr const char* kSettingsFileName = "Morcel.ini";

  private:
    // The tests open the rest.
    friend struct GameInternals;

    GameWindow& Window() { return window_; }
    const Clock& GetClock() const { return clock_; }

    // ---- Phase.
    void EnterPhase(morcel::Phase next);
    // Whether a press may pick a piece now.
    bool PlayAllowed() const;
    // Whether a picture is laid out on the board: its preview with the cut grid, or its pieces.
    bool PictureLaidOut() const { return phase_ == morcel::Phase::Preview || HasPieces(phase_); }

    // Selecting a game-options item by program runs its click handler only when it changes.
    void SelectPieceSize(int item);
    void SelectCutShade(int item);

    void SetMenuEnabled(MenuItem item, bool enabled);
    void SetMenuCaption(MenuItem item, const std::string& caption);
    void SetMenuChecked(MenuItem item, bool checked);
    void SetTimerEnabled(bool enabled);
    // Panel7, the chronometer, and Panel8, the count of pieces.
    void SetTimeText(const std::string& text);
    void SetPiecesText(const std::string& text);
    void SetPreviewVisible(bool visible);
    void DisableGameMenus(bool flag);

    // ---- Board layout and side codes (Layout.cpp).
    void ComputeLayout();
    // What the layout depends on, with "Jeu" item `item`.
    FitRequest LayoutRequest(int item) const;
    // The layout becomes this one: the table takes its size, and the pictures are made for it.
    void ApplyLayout(const BoardLayout& layout);
    // Reads the source picture's file again when the held bitmap is a reduced copy with fewer
    // pixels than `rect` needs.
    void ReadPictureFor(const Rect& rect);
    // Replaces SourcePicture and its own size (a bitmap alone: its size is the own size). The
    // old picture goes before the new one is kept.
    void SetSourcePicture(std::unique_ptr<Bitmap> pixels, int width, int height);
    void SetSourcePicture(std::unique_ptr<Bitmap> pixels);
    // The picture the chooser read last becomes the source picture, if there is one.
    void UseChosenPicture();
    void NewSideCodes();
    // BoardPicture back to the plain picture (SmoothPicture, or a fresh shrink without one).
    void RestoreBoardPicture();

    // ---- Piece outlines (Outline.cpp).
    Rect GetPieceBounds(int row, int column) const;
    void DrawPieceOutline(Canvas& canvas, int row, int column);
    void DrawCutGrid(bool show);
    void DrawEdgeCurve(Canvas& canvas, int x, int y, const EdgeCurve& curve);
    void DrawEdgeLine(Canvas& canvas, int x1, int y1, int x2, int y2);

    // ---- Cutting and dealing (BuildPieces.cpp): the frame drawn into the background and a
    // fresh copy of the picture; one masked strip cut per piece; the pieces dealt, scattered or
    // where the piece table's start places say (restore).
    void BuildPieces(bool restore);
    void DrawFrameAndPicture();
    void CutPieces();
    void DealPieces(bool restore);
    // The frame around the picture's place, drawn into the album's background; it stays
    // there for the whole game.
    void DrawPictureFrame();
    // The board rectangle that frame covers: two logical pixels round the picture's place.
    Rect PictureFrameRect() const;

    // ---- The table (MainWindowLogic.cpp).
    // Releases the current game's pool and strips, erasing its pieces from the board; a loop
    // still moving one of them sees the pool's generation change and stops.
    void ReleasePieces();
    // A new album of the board's size over a floor in the button face.
    void MakeAlbum();
    // The album's background in the button face, nothing drawn on it.
    void ClearBackground();
    // Releases the previous game's pieces and strips and clears the background.
    void ReleaseGame();
    // The table's framebuffer and album at this size, the background in the button face with
    // the frame once pieces are dealt; the pool and every piece stay where they are.
    void SetTableSize(int width, int height);
    // A game starts over: no automatic placement counted, no congratulation, the chronometer
    // stopped and blank, the preview command captioned "&Voir l'image".
    void ResetGameStatus();

    // ---- The steps of Lecture1Click (NewGame.cpp). OfferSavedGame asks once whether to
    // continue the unfinished game and resumes it when its picture loads and its layout still
    // fits the board (true); ChoosePictureAndOptions runs the picture chooser, then the game
    // options dialog over the picture with its cut grid; StartNewGame cuts and deals the pieces.
    bool OfferSavedGame();
    void ResumeSavedGame();
    // The saved game's picture read and laid out; resumed when its layout matches (true).
    bool ResumeIfItFits();
    // The game in play, unfinished, written among the games in progress, with its picture's
    // file when the chooser has moved on from it; false when there is none or it could not be
    // written.
    bool KeepGameInProgress(std::string* error = nullptr, const std::string& pictureFile = {});
    ModalResult ChoosePictureAndOptions();
    void StartNewGame();
    // A game in play goes aside while another picture is laid out, and comes back as it was
    // when the player cancels (KeptGame.h).
    void KeepGameAside(bool withSource = false);
    void RestoreKeptGame();
    // The chooser back on the game's picture, as the settings file names it.
    void ReselectPicture(const std::string& pictureFile);

    // ---- Play (Play.cpp): the three things a press on a piece does, a quarter turn, an
    // automatic placement, or the start of a drag with the pointer's offset from the piece.
    void TurnPiece(int n);
    void PlacePiece(int n);
    void StartDrag(int n, int x, int y);
    // Piece n, alone, is dropped where it lies: it snaps home or joins its neighbours.
    void DropPiece(int n);
    // Whether piece n, dropped where it lies, snaps home: upright and within the snap distance.
    bool SnapsHome(int n);
    // Counts the placed pieces; for the last one stops the chronometer and congratulates.
    bool CheckCompletion();
    // Shows the count of placed pieces in the status bar and gives it.
    int ShowPlacedCount();
    // Piece n glides onto its place (AutoPlace.cpp).
    void AutoPlacePiece(int n);
    bool IsBorderPiece(int n) const;
    // The board's diagonal in whole pixels: the longest glide any piece needs.
    int BoardDiagonal() const;
    std::string ElapsedTimeText() const;

    // ---- Pieces in groups (GroupPlay.cpp): the frames and poses of every piece as the pool
    // shows them, a group's press, drag, drop and turn.
    void ReadPoses();
    // Shows the poses of these pieces where they differ from the pool, in one redraw.
    void ApplyPoses(const std::vector<int>& pieces);
    bool InGroup(int n) const { return table_.Groups.Size(n) > 1; }
    void RaiseGroup(int n);
    // Raises n and the pieces `with` it, in their present order, n last so that it ends on top
    // as it would alone.
    template <typename With>
    void RaiseWith(int n, With with) {
        TPool& pool = *table_.Pool;
        std::vector<int> order;
        for (const TSprite* s = pool.First; s; s = s->Next)
            if (s->Index != n && with(s->Index)) order.push_back(s->Index);
        for (int m : order) pool.BringToTop(m, table_.TopLayer);
        pool.BringToTop(n, table_.TopLayer);
    }
    template <typename Place>
    Point GroupShiftOntoBoard(int n, Place place) const;
    void TurnGroupAt(int n);
    void StartGroupDrag(int n, int x, int y);
    // A drag of n's `members` (n among them) pressed at (x, y): each member's place from n's,
    // and the box of their hot spots.
    Drag DragOf(int n, int x, int y, std::vector<int> members, bool selection) const;
    void MoveGroup(int x, int y);
    void DropGroup(const Drag& drag);
    // After a drop of n's group: its loose neighbours that lie close enough join.
    void JoinAfterDrop(int n);
    // Groups taken back from the board: exact neighbours with the same turn, both loose, join
    // while joining is on; otherwise every piece is alone.
    void RegroupFromBoard();
    // Puts the two options of the "&Pièces" menu into its check marks.
    void ShowPieceMenuOptions();

    // ---- Aids at the table (TableAids.cpp).
    // The topmost piece a press at (x, y) takes up, 0 when none.
    int PickPiece(int x, int y) const;
    // The outline of these pieces flashes for a moment; the window is asked for one tick.
    void FlashOutlines(const std::vector<int>& pieces);
    void EndFlash();
    void Sound(GameSound sound);
    // The width of a highlighted outline in board pixels.
    int OutlineWidth() const { return DeviceLength(2); }
    // Piece n and the rest of its group into the selection, or out of it, shown at once.
    void SelectWithGroup(int n, bool selected);
    void ClearSelection();
    // A press on a selected piece that takes up the whole selection: of several pieces that
    // are not one group.
    bool DragsSelection(int n) const;
    void StartSelectionDrag(int n, int x, int y);
    void TurnSelection();
    void StretchBand(int x, int y);
    void FinishBand(ShiftState shift);
    // Shows the rubber band on the board, or the board under it again.
    void ShowBand(const Rect& band, bool show);
    // Moves pieces to places in one step, stacked in the order given: the one routine behind
    // a sort, so that it can be undone as a whole.
    void MovePiecesTo(const std::vector<int>& pieces, const std::vector<Point>& places,
                      const std::vector<int>& order);
    // Whether piece n has a flat side, or belongs to a group where one has.
    bool EdgeOrEdgeGroup(int n) const;
    // Hides the loose inner pieces while "&Montrer seulement les bords" is on, shows the
    // others; true when a piece changed.
    bool ApplyEdgeFilter();
    void ShowPiece(int n);
    bool Hidden(int n) const;
    // The picture, faint over the table colour, inside the frame in the album's background.
    void DrawGhost();
    // The background again in the table's colour, with the frame and ghost of a game.
    void ApplyTableColour();
    void ShowAidMenus();
    // The part of the table in view, where pieces land that the game moves for the player.
    Rect RoomInView() const;
    // Whether a command may move pieces now: in play, nothing dragged or gliding, no pause.
    bool TrayMoveAllowed() const;
    // ---- The history of moves (Undo.cpp). A move of the player or of the game is recorded
    // between BeginMove (the pieces it may touch: n's group, every piece while joining is on, or
    // every piece with n 0) and CommitMove.
    void BeginMove(int n);
    void CommitMove();
    void StepThroughHistory(bool back);
    void ShowHistoryMenus();

    // ---- The pause and the chronometer's stops (Pause.cpp). StopClock and StartClock come in
    // pairs; while any stop lasts the time played does not grow. HoldClock stops the clock for
    // a dialog or the help panel, and only with "Pause automatique".
    void StopClock();
    void StartClock();
    bool HoldClock();
    // A message box and a yes/no question, the clock held meanwhile as for any dialog.
    void Tell(const std::string& text);
    bool Ask(const std::string& text);
    void ResumeFromPause();
    // The time played, in days.
    double PlayedTime() const;
    // Stops the clock for as long as it lives, with "Pause automatique" (a dialog open).
    class ClockHold {
      public:
        explicit ClockHold(Game& game) : game_(game), held_(game.HoldClock()) {}
        ~ClockHold() {
            if (held_) game_.StartClock();
        }
        ClockHold(const ClockHold&) = delete;
        ClockHold& operator=(const ClockHold&) = delete;

      private:
        Game& game_;
        bool held_;
    };

    // ---- Preview (Preview.cpp).
    void PlacePreview(bool reduced);

    // ---- Settings (Settings.cpp).
    std::string SettingsPath() const;
    // Reads the settings file and applies it; a file that cannot be read or is no settings
    // file is reported and nothing is applied.
    void ReadSettings();
    // Applies a settings file's text as ReadSettings does once it has read the file.
    void ReadSettingsText(const std::string& content);
    // The options, the chooser's folder and picture of a parsed file; its game is kept for the
    // resume offer.
    void ApplySettings(SavedGame saved);
    // The settings and the game in progress as the file holds them.
    SavedGame CurrentSettings() const;

    GameWindow& window_;
    const Clock& clock_;

    BoardLayout layout_;
    PictureSet pictures_;
    morcel::Table table_;
    std::optional<SavedGame> saved_;
    std::optional<Drag> drag_;
    morcel::History history_;
    PauseState pause_;
    GamesInProgress games_;
    std::unique_ptr<KeptGame> kept_;  // a game in play while another picture is laid out
    morcel::Phase phase_ = morcel::Phase::Closed;
    bool solving_ = false;
    int gliding_ = 0;
    bool closing_ = false;  // the main window has closed: every running loop ends
    bool savedGameOffered_ = false;
    double startTime_ = 0;
    int autoPlaced_ = 0;
    std::string startFolder_;
    std::string piecesText_;  // Panel8 as the game last set it

    std::array<MenuState, kMenuItemCount> menus_;
    static constexpr std::size_t MenuSlot(MenuItem item) { return std::size_t(item); }
    // Panel2, the preview, in the main window's client coordinates, and how it paints.
    Rect previewBounds_{12, 44, 12 + 149, 44 + 121};
    bool previewStretched_ = true;
    // The preview command offers to hide the preview ("&Cacher l'image").
    bool previewHideOffered_ = false;
    RichDocument helpText_;
    bool helpLoaded_ = false;
    std::string dataFolder_;

    // Drawing and grouping scratch: Bezier points, and the frames and poses by piece number.
    std::array<Point, 10> curvePoints_{};
    std::vector<PieceFrame> frames_;  // entry 0 unused
    std::vector<PiecePose> poses_;
    std::vector<int> changed_;

    // Aids at the table: the selection, the outlines shown in pieces' frames, the pieces whose
    // outline flashes and when the flash ends.
    morcel::Selection selection_;
    OutlineMarks marks_;
    std::vector<int> flashing_;
    double flashEnds_ = 0;

    morcel::Trays trays_{table_, window_, layout_, PiecesMenu, selection_, marks_};
};

}  // namespace morcel
