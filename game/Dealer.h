// The board and the pieces on it: the layout made for the chosen picture and the pictures made
// for the layout, the side codes, the pieces' outlines and the cut grid, cutting and dealing,
// and the table's framebuffer, album and background with the board's full paint.
#pragma once

#include <array>
#include <memory>

#include "game/EdgeCurves.h"
#include "game/GameState.h"
#include "game/GameWindow.h"
#include "game/Layout.h"
#include "game/Options.h"
#include "platform/Bitmap.h"

namespace morcel {

class Chronometer;
class Moves;
class PictureChooser;
class WindowModel;

class Dealer {
  public:
    Dealer(GameWindow& window, GameState& state, WindowModel& model, OptionValues& options,
           PictureChooser& chooser, Chronometer& chronometer, Moves& moves);

    // ---- Board layout and side codes (Dealer.cpp).
    void ComputeLayout();
    // What the layout depends on, with "Jeu" item `item`.
    FitRequest LayoutRequest(int item) const;
    // The pieces the chosen picture gives with "Jeu" item 0..4 on this window; 0 before a
    // picture is chosen.
    int PieceCountFor(int item) const;
    // The layout becomes this one: the table takes its size, and the pictures are made for it.
    void ApplyLayout(const BoardLayout& layout);
    // Replaces SourcePicture and its own size (a bitmap alone: its size is the own size). The
    // old picture goes before the new one is kept.
    void SetSourcePicture(std::unique_ptr<Bitmap> pixels, int width, int height);
    void SetSourcePicture(std::unique_ptr<Bitmap> pixels);
    // The picture the chooser read last becomes the source picture, if there is one.
    void UseChosenPicture();
    void NewSideCodes();
    // "Jeu" and "Découpes", the game options dialog's radio groups: the player chose an item.
    void RadioGroup1Click();
    void RadioGroup2Click();
    // The "Découpe" list: `item` the cut's place in it.
    void ChooseCut(int item);
    // Selecting an item by program runs its click handler only when it changes.
    void SelectPieceSize(int item);
    void SelectCutShade(int item);

    // ---- Piece outlines (Outline.cpp).
    Rect GetPieceBounds(int row, int column) const;
    void DrawPieceOutline(Canvas& canvas, int row, int column);
    void DrawCutGrid(bool show);

    // ---- Cutting and dealing (BuildPieces.cpp): the frame drawn into the background and a
    // fresh copy of the picture; one masked strip cut per piece; the pieces dealt, scattered or
    // where the piece table's start places say (restore), every piece alone.
    void BuildPieces(bool restore);
    // The dealt pieces' detail, cut now when it was not with the pieces (PieceDetail.cpp).
    void CutDetail();
    // The frame around the picture's place, drawn into the album's background; it stays
    // there for the whole game.
    void DrawPictureFrame();
    // The board rectangle that frame covers: two logical pixels round the picture's place.
    Rect PictureFrameRect() const;

    // ---- The table (Dealer.cpp).
    // The framebuffer of the window's board size, reporting its damage to the window, and its
    // album.
    void MakeBoard();
    // A new album of the board's size over a floor in the table's colour.
    void MakeAlbum();
    // Releases the current game's pool and strips, erasing its pieces from the board and
    // clearing the history; a loop still moving one of them sees the pool's generation change
    // and stops. The game leaves play.
    void ReleasePieces();
    // The album's background in the table's colour, nothing drawn on it.
    void ClearBackground();
    // The table's framebuffer and album at this size, the background cleared with the frame
    // once pieces are dealt; the pool and every piece stay where they are.
    void SetTableSize(int width, int height);
    // The window's board changed size or pixel ratio (see Game::BoardResized).
    void BoardResized();
    // The board in full: the background, then the picture or the pieces.
    void PaintBox1Paint();

  private:
    // Reads the source picture's file again when the held bitmap is a reduced copy with fewer
    // pixels than `rect` needs.
    void ReadPictureFor(const Rect& rect);
    // BoardPicture back to the plain picture (SmoothPicture, or a fresh shrink without one).
    void RestoreBoardPicture();
    void DrawEdgeCurve(Canvas& canvas, int x, int y, const EdgeCurve& curve);
    void DrawFrameAndPicture();
    // The picture, faint over the table colour, inside the frame in the album's background.
    void DrawGhost();
    TColor TableColour() const;
    void CutPieces();
    // CutDetail without the hourglass, for a cut that shows it already.
    void CutDetailNow();
    void DealPieces(bool restore);

    GameWindow& window_;
    GameState& state_;
    WindowModel& model_;
    OptionValues& options_;
    PictureChooser& chooser_;
    Chronometer& chronometer_;
    Moves& moves_;

    // Drawing scratch: the Bezier points of an edge.
    std::array<Point, 10> curvePoints_{};
};

}  // namespace morcel
