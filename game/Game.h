// The game: its whole state and every handler of the main window, without any widget.
//
// The Qt main window forwards its events to these handlers and implements GameWindow for
// what the game asks of it. Names follow the game's own vocabulary (PaintBox1 is the board,
// Panel7 the chronometer, Form2 the game options dialog, Form4 the options dialog).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/GameWindow.h"
#include "game/Groups.h"
#include "game/Options.h"
#include "game/PictureChooser.h"
#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/RichText.h"
#include "sprites/Album.h"

namespace morcel {

inline constexpr int kMaxGrid = 129;       // the piece table is kMaxGrid x kMaxGrid
inline constexpr int kMaxSavedGrid = 128;  // saved column and row counts are 1..128

struct PieceCell {
    std::uint8_t LeftSide = 0;  // 0 flat, 1 or 2 the two curve variants
    std::uint8_t TopSide = 0;
    std::uint8_t RightSide = 0;
    std::uint8_t BottomSide = 0;
    std::int32_t StartX = 0;  // board position where the piece was dealt
    std::int32_t StartY = 0;
    std::int32_t Rotation = 0;       // current quarter turns 0..3
    std::int32_t StartRotation = 0;  // quarter turns when dealt
    std::int32_t SavedPlaced = 0;    // placed tag read from a saved game
    friend bool operator==(const PieceCell&, const PieceCell&) = default;
};

using PieceTable = std::array<std::array<PieceCell, kMaxGrid>, kMaxGrid>;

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

class Game {
  public:
    Game(GameWindow& window, const Clock& clock);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // ---- The board: PaintBox1's framebuffer, the album's target canvas.
    std::unique_ptr<Bitmap> Board;
    int BoardWidth() const { return Board ? Board->Width() : window_.BoardWidth(); }
    int BoardHeight() const { return Board ? Board->Height() : window_.BoardHeight(); }
    // Device pixels per logical pixel of the board; 1 when the window reports no usable ratio.
    double PixelRatio() const;
    // A length in logical pixels as board pixels, and back; rounded, ties to the even one.
    // Both are the identity at a ratio of 1.
    int DeviceLength(int logical) const;
    int LogicalLength(int device) const;
    // The window's board changed size: the framebuffer, the album and the background follow
    // at one pixel per pixel with every home where it was, loose pieces that the board no
    // longer reaches come back to its nearest edge, and the board is repainted.
    void BoardResized();

    // ---- Main window fields.
    std::unique_ptr<Bitmap> BoardPicture;
    // SourcePicture shrunk smoothly over PictureRect by ComputeLayout, kept clean: the cut grid
    // and the cut start from a copy of it rather than shrinking the picture again.
    std::unique_ptr<Bitmap> SmoothPicture;
    std::array<Point, 10> CurvePoints{};
    int Columns = 0;
    int Rows = 0;
    int SizeLevel = 0;
    int CellSize = 0;
    int TabSize = 0;
    int BoardCentreX = 0;
    int BoardCentreY = 0;
    int PictureLeft = 0;
    int PictureTop = 0;
    Rect PictureRect;
    TColor CutColour = clGray;
    PieceTable Pieces{};
    std::unique_ptr<TAlbum> Album;
    TPool* Pool = nullptr;  // owned by Album; nullptr while no game's pieces exist
    int TopLayer = 0;

    // ---- Unit variables.
    // The chosen picture, upright; it may be reduced to what the board can show.
    std::unique_ptr<Bitmap> SourcePicture;
    // The chosen picture's own size, upright, as its file gives it: what layouts use and what
    // the chooser shows. Drawing stretches SourcePicture over the rectangles made from it.
    int SourceWidth = 0;
    int SourceHeight = 0;
    int PieceCount = 0;
    bool FirstStart = true;
    std::string StartFolder;
    std::string SavedPictureName;
    int BoardMode = 0;
    bool PuzzleDone = false;
    bool PictureChosen = false;
    bool PiecesBuilt = false;
    bool Solving = false;
    bool Placing = false;
    bool WindowClosed = false;  // the main window has closed: every running loop ends
    bool HelpLoaded = false;
    bool Dragging = false;
    bool Resuming = false;
    int CurrentPiece = 0;
    int CurrentRow = 0;
    int CurrentColumn = 0;
    int DragOffsetX = 0;
    int DragOffsetY = 0;
    int SnapDistance = 12;  // logical pixels
    bool AutoPlaceAllowed = true;
    int SolutionSpeed = 1;
    double StartTime = 0;
    double SavedElapsed = 0;
    int AutoPlacedCount = 0;
    bool SavedGameFound = false;
    int SavedBoardWidth = 0, SavedBoardHeight = 0, SavedPictureLeft = 0, SavedPictureTop = 0;
    int SavedPieceCount = 0, SavedSizeLevel = 0, SavedColumns = 0, SavedRows = 0;
    Rect SavedPictureRect;

    // ---- The dialogs' controls (option values) and the chooser.
    GameOptions Form2;
    PlayOptions Form4;
    PictureChooser Form3;

    // ---- What the window shows, as the game last set it.
    const MenuState& Menu(MenuItem item) const { return Menus[MenuSlot(item)]; }
    // The preview paints BoardPicture stretched over its area (reduced) or unscaled (normal).
    // The two are told apart by the left edge alone: the reduced one lies at 2, the normal one
    // one pixel left of the picture. A picture within 8 pixels of the board's left edge thus
    // counts as reduced, and is stretched over what is already its own size.
    bool PreviewStretched() const { return PreviewBounds.left < 8; }
    // Panel3's rich text, loaded by FormCreate.
    const RichDocument& HelpDocument() const { return HelpText; }
    // Where an installed program keeps its help file; looked in when the start folder has none.
    void SetDataFolder(std::string folder) { DataFolder = std::move(folder); }

    // ---- Board layout and side codes.
    void ComputeLayout();
    // Replaces SourcePicture and its own size (a bitmap alone: its size is the own size). The
    // old picture goes before the new one is kept.
    void SetSourcePicture(std::unique_ptr<Bitmap> pixels, int width, int height);
    void SetSourcePicture(std::unique_ptr<Bitmap> pixels);
    void NewSideCodes();

    // ---- Piece outlines.
    Rect GetPieceBounds(int row, int column) const;
    void DrawPieceOutline(Canvas& canvas, int row, int column);
    void DrawCutGrid(bool show);

    // ---- Cutting and dealing.
    void BuildPieces(bool restore);

    // ---- Play.
    void PaintBox1MouseDown(MouseButton button, ShiftState shift, int x, int y);
    void PaintBox1MouseMove(ShiftState shift, int x, int y);
    void PaintBox1MouseUp(MouseButton button, ShiftState shift, int x, int y);
    void LocateCurrentPiece();
    bool CheckCompletion();
    void AutoPlacePiece();
    void SolutionClick();
    bool IsBorderPiece(int n) const;
    // The board's diagonal in whole pixels: the longest glide any piece needs.
    int BoardDiagonal() const;
    std::string ElapsedTimeText() const;
    void Timer1Timer();
    void RecommencerClick();

    // ---- Settings and saved game ("Morcel.ini" in StartFolder).
    // Throws FileError when the file cannot be written; the old file then stays as it was.
    void WriteSettings();
    void ReadSettings();
    // Applies the content of a settings file as ReadSettings does once it has read the file.
    void ReadSettingsText(const std::string& content);

    // ---- Main window.
    void FormCreate();
    void FormActivate();
    void QuitterClick();
    // The main window is closing, by "&Quitter" or its frame: a running solution stops and a
    // glide ends at once, so that the program can end.
    void FormClose();
    void FormDestroy();
    void PaintBox1Paint();
    void DisableGameMenus(bool flag);

    // ---- New game sequence and the game options dialog.
    void Lecture1Click();
    // "Jeu" and "Découpes", the game options dialog's radio groups: the player chose an item.
    void RadioGroup1Click();
    void RadioGroup2Click();

    // ---- Options dialog, preview, help and About.
    void OptionsClick();
    void PlacePreview(bool reduced);
    void VoirImageClick();
    void Paintbox2Click();
    void Afficherlaide1Click();
    void BitBtn3Click();
    void Apropos1Click();

    // ---- The "&Pièces" menu: pieces that join, placed pieces that stay put, spreading.
    PieceMenuOptions PiecesMenu;
    void AssemblerClick();
    void FixerClick();
    void EtalerClick();

    // The help file's name, looked for in the start folder.
    static constexpr const char* kHelpFileName = "Morcel.rtf";
    static constexpr const char* kSettingsFileName = "Morcel.ini";

  private:
    // The chooser shows its messages through the game's window; a loop that lets events
    // through watches the pool's releases; the tests open the rest.
    friend class PictureChooser;
    friend struct PoolWatch;
    friend struct GameInternals;

    GameWindow& Window() { return window_; }
    const Clock& GetClock() const { return clock_; }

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

    // Releases the current game's pool and strips, erasing its pieces from the board; a loop
    // still moving one of them sees PoolGeneration change and stops.
    void ReleasePieces();
    // A new album of the board's size over a floor in the button face.
    void MakeAlbum();
    // BoardPicture back to the plain picture (SmoothPicture, or a fresh shrink without one).
    void RestoreBoardPicture();
    // A game starts over: no automatic placement counted, no congratulation, the chronometer
    // stopped and blank, the preview command captioned "&Voir l'image".
    void ResetGameStatus();
    // Releases the previous game's pieces and strips and clears the background.
    void ReleaseGame();
    // Moves loose pieces back onto the board, their hot spot at its nearest edge: every one
    // whose hot spot lies off it (HotSpot), or only those of which nothing shows (AnyPart).
    enum class Reach { HotSpot, AnyPart };
    void KeepLoosePiecesOnBoard(Reach reach);

    // The steps of BuildPieces: the frame drawn into the background and a fresh copy of the
    // picture; one masked strip cut per piece; the pieces dealt, scattered or where a saved
    // game left them.
    void DrawFrameAndPicture();
    void CutPieces();
    void DealPieces(bool restore);
    // The frame around the picture's place, drawn into the album's background; it stays
    // there for the whole game.
    void DrawPictureFrame();
    // The board rectangle that frame covers: two logical pixels round the picture's place.
    Rect PictureFrameRect() const;
    // The album's background in the button face, nothing drawn on it.
    void ClearBackground();

    // The steps of Lecture1Click. OfferSavedGame asks once whether to continue the unfinished
    // game and resumes it when its picture loads and its layout still fits the board (true);
    // ChoosePictureAndOptions runs the picture chooser, then the game options dialog over the
    // picture with its cut grid; StartNewGame cuts and deals the pieces.
    bool OfferSavedGame();
    bool SavedLayoutMatches() const;
    void ResumeSavedGame();
    ModalResult ChoosePictureAndOptions();
    void StartNewGame();

    // The three things a press on a piece does: a quarter turn, an automatic placement, or
    // the start of a drag with the pointer's offset from the piece.
    void TurnCurrentPiece();
    void PlaceCurrentPiece();
    void StartDrag(int x, int y);

    void DrawEdgeCurve(Canvas& canvas, int x, int y, const EdgeCurve& curve);
    void DrawEdgeLine(Canvas& canvas, int x1, int y1, int x2, int y2);

    std::string SettingsPath() const;
    void SplitFields(std::string& line);
    void ReadGameLine(std::string& line);

    // Puts the two options of the "&Pièces" menu into its check marks.
    void ShowPieceMenuOptions();
    // Groups taken back from the board: exact neighbours with the same turn, both loose, join
    // while joining is on; otherwise every piece is alone.
    void RegroupFromBoard();
    // Pieces in groups: the frames and poses of every piece as the pool shows them, a group's
    // press, drag, drop and turn (GroupPlay.cpp).
    void ReadPoses();
    // Shows the poses of these pieces where they differ from the pool, in one redraw.
    void ApplyPoses(const std::vector<int>& pieces);
    bool InGroup(int n) const { return Groups.Size(n) > 1; }
    void RaiseGroup(int n);
    template <typename Place>
    Point GroupShiftOntoBoard(int n, Place place) const;
    void TurnGroupAt(int n);
    // Moves n's group as a whole so that every member's hot spot lies on the board.
    void KeepGroupOnBoard(int n);
    void StartGroupDrag(int x, int y);
    void MoveGroup(int x, int y);
    void DropGroup();
    // Whether piece n, dropped where it lies, snaps home: upright and within the snap distance.
    bool SnapsHome(int n);
    // After a drop of n's group: its loose neighbours that lie close enough join.
    void JoinAfterDrop(int n);

    GameWindow& window_;
    const Clock& clock_;

    std::array<MenuState, kMenuItemCount> Menus;
    static constexpr std::size_t MenuSlot(MenuItem item) { return std::size_t(item); }
    // Panel2, the preview, in the main window's client coordinates.
    Rect PreviewBounds{12, 44, 12 + 149, 44 + 121};
    RichDocument HelpText;
    std::string DataFolder;
    // The six numbers of the settings line being read.
    std::array<int, 6> LineFields{};
    // Counts the releases of the pool: a loop that lets events through compares it before
    // and after, and stops when a new game released the pieces it was moving.
    std::uint64_t PoolGeneration = 0;

    // Which loose pieces are joined; every piece alone while joining is off.
    PieceGroups Groups;
    std::vector<PieceFrame> frames_;  // by piece number, entry 0 unused
    std::vector<PiecePose> poses_;
    std::vector<int> dragGroup_;      // the members of the group being dragged, if any
    std::vector<Point> dragOffsets_;  // each member's place from the pressed piece's
    Rect dragHotSpots_;               // the members' hot spots, from the pressed piece's place
    std::vector<int> changed_;
};

}  // namespace morcel
