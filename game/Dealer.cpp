// The board layout made for the chosen picture, the pictures made for it and the side codes;
// the game options dialog's two radio groups; the table's framebuffer, album and background,
// its growth with the window and the board's full paint.
#include "game/Dealer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "game/Moves.h"
#include "game/PictureChooser.h"
#include "game/Pieces.h"
#include "game/WindowModel.h"
#include "platform/PictureFile.h"
#include "platform/PlatformRandom.h"
#include "platform/Resample.h"
#include "platform/Translate.h"

namespace morcel {

namespace {

// A w x h bitmap filled with one colour.
std::unique_ptr<Bitmap> FilledBitmap(int w, int h, TColor colour) {
    auto b = std::make_unique<Bitmap>(w, h, PixelFormat::pf24bit);
    b->GetCanvas().BrushColor = colour;
    b->GetCanvas().FillRect(b->Bounds());
    return b;
}

// 1 or 2 with equal chances, from the platform's generator.
std::uint8_t DrawSideCode() {
    return RandomBelow(2) == 0 ? 1 : 2;
}

}  // namespace

Dealer::Dealer(GameWindow& window, GameState& state, WindowModel& model, OptionValues& options,
               PictureChooser& chooser, Chronometer& chronometer, Moves& moves)
    : window_(window),
      state_(state),
      model_(model),
      options_(options),
      chooser_(chooser),
      chronometer_(chronometer),
      moves_(moves) {}

TColor Dealer::TableColour() const {
    return TableColourOf(options_.Form4, window_.ButtonFace());
}

// ---- Layout.

FitRequest Dealer::LayoutRequest(int item) const {
    const PictureSet& p = state_.pictures;
    const int count = item == kChosenCountItem ? options_.Form2.ChosenCount : 0;
    return {p.SourceWidth, p.SourceHeight,        window_.BoardWidth(), window_.BoardHeight(),
            item,          window_.ScreenWidth(), model_.PixelRatio(),  count};
}

int Dealer::PieceCountFor(int item) const {
    if (!state_.pictures.SourcePicture || state_.pictures.SourceWidth <= 0) return 0;
    return ChooseLayout(LayoutRequest(item)).PieceCount;
}

void Dealer::ComputeLayout() {
    if (!state_.pictures.SourcePicture) return;
    ApplyLayout(ChooseLayout(LayoutRequest(options_.Form2.PieceSize)));
}

void Dealer::ApplyLayout(const BoardLayout& layout) {
    if (!state_.pictures.SourcePicture) return;
    PictureSet& p = state_.pictures;
    state_.layout = layout;
    state_.table.TopLayer = state_.layout.PieceCount;
    // No pieces lie on the table yet: it becomes the layout's.
    SetTableSize(state_.layout.TableWidth, state_.layout.TableHeight);

    const Rect& rect = state_.layout.PictureRect;
    ReadPictureFor(rect);
    p.BoardPicture.reset();  // the old picture goes before the new one is made
    p.BoardPicture = std::make_unique<Bitmap>(rect.Width(), rect.Height());
    p.SmoothPicture.reset();
    p.SmoothPicture = std::make_unique<Bitmap>(rect.Width(), rect.Height());
    SmoothStretch(*p.SmoothPicture, rect, *p.SourcePicture);
    p.BoardPicture->GetCanvas().Mode = SRCCOPY;
    RestoreBoardPicture();

    model_.ShowPieceTotal();
    model_.PlacePreview(false);
}

void Dealer::ReadPictureFor(const Rect& rect) {
    PictureSet& p = state_.pictures;
    const Bitmap& held = *p.SourcePicture;
    const bool reduced = held.Width() < p.SourceWidth || held.Height() < p.SourceHeight;
    const bool short_ = held.Width() < rect.Width() || held.Height() < rect.Height();
    if (!reduced || !short_ || p.SourcePath.empty()) return;
    // The held bitmap was reduced for a smaller rectangle: the file is read again for this
    // one rather than the reduced copy stretched up.
    try {
        Picture picture = LoadPicture(p.SourcePath, {rect.Width(), rect.Height()});
        if (picture.width != p.SourceWidth || picture.height != p.SourceHeight) return;
        p.SourcePicture.reset();
        p.SourcePicture = std::move(picture.pixels);
    } catch (const std::exception&) {
        // The file changed or went since it was chosen: the reduced copy serves.
    }
}

void Dealer::RestoreBoardPicture() {
    const PictureSet& p = state_.pictures;
    if (!p.BoardPicture || !p.SourcePicture) return;
    if (p.SmoothPicture && p.SmoothPicture->Bounds() == p.BoardPicture->Bounds()) {
        std::copy_n(p.SmoothPicture->Bits(),
                    std::size_t(p.SmoothPicture->Width()) * std::size_t(p.SmoothPicture->Height()),
                    p.BoardPicture->Bits());
        return;
    }
    SmoothStretch(*p.BoardPicture, state_.layout.PictureRect, *p.SourcePicture);
}

void Dealer::SetSourcePicture(std::unique_ptr<Bitmap> pixels, int width, int height) {
    // The smooth board picture is made from the source: it goes with it.
    PictureSet& p = state_.pictures;
    p.SmoothPicture.reset();
    p.SourcePicture.reset();
    p.SourcePicture = std::move(pixels);
    p.SourceWidth = p.SourcePicture ? width : 0;
    p.SourceHeight = p.SourcePicture ? height : 0;
    p.SourcePath.clear();
}

void Dealer::SetSourcePicture(std::unique_ptr<Bitmap> pixels) {
    const int w = pixels ? pixels->Width() : 0;
    const int h = pixels ? pixels->Height() : 0;
    SetSourcePicture(std::move(pixels), w, h);
}

void Dealer::NewSideCodes() {
    PieceTable& cells = state_.table.Pieces;
    for (auto& row : cells) row.fill(PieceCell{});

    const int rows = std::clamp(state_.layout.Rows, 0, kMaxGrid);
    const int columns = std::clamp(state_.layout.Columns, 0, kMaxGrid);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            PieceCell& cell = cells[r][c];
            if (r > 0) {
                const std::uint8_t v = DrawSideCode();
                cell.TopSide = v;
                cells[r - 1][c].BottomSide = v;
            }
            if (c > 0) {
                const std::uint8_t v = DrawSideCode();
                cell.LeftSide = v;
                cells[r][c - 1].RightSide = v;
            }
        }
    }
    // Another cut than the classic one takes a seed of its own, drawn after the codes so
    // that the classic cut draws exactly what it always did.
    const CutKind cut = CutFromItem(options_.Form2.Cut);
    const std::uint32_t seed =
        cut == CutKind::Classic ? 0 : std::uint32_t(RandomBelow(1 << 30)) + 1;
    state_.table.Cut.Make(cut, seed, state_.layout);
}

void Dealer::UseChosenPicture() {
    if (!chooser_.HasPicture()) return;
    Picture picture = chooser_.TakePicture();
    SetSourcePicture(std::move(picture.pixels), picture.width, picture.height);
    state_.pictures.SourcePath = chooser_.FileName();
}

// The game options dialog's "Jeu" group: the player chose another piece size.
void Dealer::RadioGroup1Click() {
    if (!state_.PictureLaidOut()) {
        // No picture is laid out (the settings file selects the item at start-up): only the
        // piece table is cleared, and nothing is drawn.
        NewSideCodes();
        return;
    }
    ComputeLayout();
    NewSideCodes();
    DrawCutGrid(true);
}

// The game options dialog's "Découpe" list: the player chose another cut, which the preview
// shows at once with a new seed.
void Dealer::ChooseCut(int item) {
    options_.Form2.Cut = int(CutFromItem(item));
    if (!state_.PictureLaidOut()) return;
    NewSideCodes();
    DrawCutGrid(true);
}

// The game options dialog's "Découpes" group: the player chose another shade of cut lines.
void Dealer::RadioGroup2Click() {
    if (!state_.PictureLaidOut()) {
        // Nothing to redraw yet, but the shade must be known to a game continued from the
        // settings file.
        if (options_.Form2.CutShade == 0) state_.pictures.CutColour = clGray;
        if (options_.Form2.CutShade == 1) state_.pictures.CutColour = clSilver;
        return;
    }
    DrawCutGrid(true);
}

void Dealer::SelectPieceSize(int item) {
    if (item == options_.Form2.PieceSize) return;
    options_.Form2.PieceSize = item;
    RadioGroup1Click();
}

void Dealer::SelectCutShade(int item) {
    if (item == options_.Form2.CutShade) return;
    options_.Form2.CutShade = item;
    RadioGroup2Click();
}

// ---- The table.

void Dealer::MakeBoard() {
    state_.table.Board = std::make_unique<Bitmap>(window_.BoardWidth(), window_.BoardHeight());
    state_.table.Board->GetCanvas().SetDamageListener(
        [this](const Rect& r) { window_.InvalidateBoard(r); });
    MakeAlbum();
    // Until a picture is chosen the board shows these at its top-left corner: in the board's
    // own colour they show nothing.
    SetSourcePicture(FilledBitmap(8, 8, TableColour()));
    state_.pictures.BoardPicture = FilledBitmap(8, 8, TableColour());
    state_.pictures.CutColour = clGray;
}

void Dealer::ReleasePieces() {
    // Without a pool no game is in play.
    if (HasPieces(state_.phase)) state_.Enter(morcel::Phase::Choosing);
    // A new game starts with no moves to undo.
    moves_.Clear();
    state_.table.Groups.Reset(0, 1);
    if (state_.table.Album) state_.table.Album->Clear();
    state_.table.Pool = nullptr;
    state_.table.Detail.reset();
    state_.table.DetailCut = false;
    ++state_.table.PoolGeneration;
}

void Dealer::ClearBackground() {
    Canvas& background = state_.table.Album->Background().GetCanvas();
    background.BrushColor = TableColour();
    background.FillRect(state_.table.Album->Background().Bounds());
}

void Dealer::MakeAlbum() {
    if (!state_.table.Board) return;
    const auto floor =
        FilledBitmap(state_.table.Board->Width(), state_.table.Board->Height(), TableColour());
    state_.table.Album.reset();
    state_.table.Album = std::make_unique<TAlbum>(state_.table.Board->GetCanvas(), *floor);
}

void Dealer::SetTableSize(int width, int height) {
    Bitmap* board = state_.table.Board.get();
    if (board == nullptr) return;
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == board->Width() && height == board->Height()) return;
    board->SetSize(width, height);
    if (!state_.table.Album) return;
    state_.table.Album->Resize(width, height);
    ClearBackground();
    if (HasPieces(state_.phase)) DrawPictureFrame();
}

void Dealer::BoardResized() {
    const Bitmap* board = state_.table.Board.get();
    if (board == nullptr) return;
    int width = std::max(0, window_.BoardWidth());
    int height = std::max(0, window_.BoardHeight());
    if (HasPieces(state_.phase)) {
        // Dealt pieces never move by themselves: the table only grows.
        width = std::max(width, board->Width());
        height = std::max(height, board->Height());
    } else if (state_.phase == morcel::Phase::Preview &&
               options_.Form2.PieceSize == kChosenCountItem) {
        width = std::max(width, state_.layout.TableWidth);
        height = std::max(height, state_.layout.TableHeight);
    }
    SetTableSize(width, height);
    if (HasPieces(state_.phase)) model_.ShowPlacedCount();
    PaintBox1Paint();
}

// The board (PaintBox1) needs painting in full: the background, then the picture or the
// pieces.
void Dealer::PaintBox1Paint() {
    Bitmap* boardBitmap = state_.table.Board.get();
    if (state_.phase == morcel::Phase::Closed || !state_.table.Album || boardBitmap == nullptr)
        return;
    Canvas& board = boardBitmap->GetCanvas();
    state_.table.Album->DrawBackground({0, 0, boardBitmap->Width(), boardBitmap->Height()});
    const bool showsPicture =
        state_.phase == morcel::Phase::NoGame || state_.phase == morcel::Phase::Preview;
    if (showsPicture && state_.pictures.BoardPicture) {
        const CopyMode mode = board.Mode;
        board.Mode = SRCCOPY;
        board.Draw(state_.layout.PictureLeft, state_.layout.PictureTop,
                   *state_.pictures.BoardPicture);
        board.Mode = mode;
    }
    if (HasPieces(state_.phase) && state_.table.Pool != nullptr) state_.table.Pool->Update();
}

}  // namespace morcel
