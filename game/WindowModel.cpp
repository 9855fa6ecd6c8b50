// What the window shows: the menus' model with its first captions, the status texts, and the
// board's pixel ratio with the lengths it turns.
#include "game/WindowModel.h"

#include <algorithm>
#include <cmath>

#include "game/Pieces.h"
#include "platform/Translate.h"

namespace morcel {

namespace {

// The window's ratio is held within these bounds: 0.25 counts as 0.5, and 20 as 8.
constexpr double kMinPixelRatio = 0.5;
constexpr double kMaxPixelRatio = 8.0;

// Clamping comes before the cast because converting a double beyond int's range is undefined.
// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int RoundedLength(double v) {
    return int(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

}  // namespace

int DeviceLength(int logical, double ratio) {
    return RoundedLength(logical * ratio);
}

WindowModel::WindowModel(GameWindow& window, const GameState& state, const PictureChooser& chooser)
    : window_(window), state_(state), chooser_(chooser) {
    // Fills the model alone; the window is not called from here.
    const auto item = [this](MenuItem i, const char* caption, bool enabled) {
        menus_[std::size_t(i)] = {Tr(caption), enabled};
    };
    item(MenuItem::Quitter, "&Quitter", true);
    item(MenuItem::NouvelleImage, "&Nouvelle Image", true);
    item(MenuItem::Recommencer, "&Recommencer", true);
    item(MenuItem::Options, "&Options..", true);
    item(MenuItem::VoirImage, "&Voir l'image", true);
    item(MenuItem::Solution, "&Solution", true);
    item(MenuItem::AfficherAide, "R&ubriques d'aide", true);
    item(MenuItem::APropos, "&A propos ...", true);
    item(MenuItem::Assembler, "&Assembler les pièces voisines", true);
    item(MenuItem::Fixer, "&Fixer les pièces placées", true);
    item(MenuItem::Etaler, "&Étaler les pièces", true);
    item(MenuItem::TrierBords, "&Trier les bords", true);
    item(MenuItem::MontrerBords, "&Montrer seulement les bords", true);
    item(MenuItem::Fantome, "Fantôme de l'&image", true);
    // Undo and redo start disabled, and Moves::ShowMenus enables them once the history has a step
    // to offer.
    item(MenuItem::Annuler, "&Annuler", false);
    item(MenuItem::Retablir, "&Rétablir", false);
    item(MenuItem::Pause, "&Pause", true);
    item(MenuItem::Parties, "&Parties en cours...", true);
}

// The board bitmap's own width counts once it exists; until then the window's stands in.
int WindowModel::BoardWidth() const {
    const Bitmap* board = state_.table.Board.get();
    return board ? board->Width() : window_.BoardWidth();
}

int WindowModel::BoardHeight() const {
    const Bitmap* board = state_.table.Board.get();
    return board ? board->Height() : window_.BoardHeight();
}

// The visible part is cut to the table. When the two do not meet, the whole table is given instead
// of an empty rectangle, so that callers still have room to work with.
Rect WindowModel::RoomInView() const {
    const Rect table{0, 0, BoardWidth(), BoardHeight()};
    const Rect board = IntersectRect(window_.VisibleTable(), table);
    return board.IsEmpty() ? table : board;
}

// A ratio that is not finite, zero or negative counts as 1, so LogicalLength never divides by less
// than 0.5.
double WindowModel::PixelRatio() const {
    const double r = window_.DevicePixelRatio();
    if (!std::isfinite(r) || r <= 0) return 1.0;
    return std::clamp(r, kMinPixelRatio, kMaxPixelRatio);
}

int WindowModel::DeviceLength(int logical) const {
    return morcel::DeviceLength(logical, PixelRatio());
}

// Undoes DeviceLength only up to rounding. At ratio 1.5, 5 becomes 8 and comes back as 5; at 0.5,
// 3 becomes 2 and comes back as 4.
int WindowModel::LogicalLength(int device) const {
    return RoundedLength(device / PixelRatio());
}

// The model and the window change together here; Moves::ShowMenus compares against the model, so a
// change made to the window alone would go unnoticed.
void WindowModel::SetMenuEnabled(MenuItem item, bool enabled) {
    menus_[std::size_t(item)].enabled = enabled;
    window_.SetMenuEnabled(item, enabled);
}

void WindowModel::SetMenuCaption(MenuItem item, const std::string& caption) {
    menus_[std::size_t(item)].caption = caption;
    window_.SetMenuCaption(item, caption);
}

void WindowModel::SetMenuChecked(MenuItem item, bool checked) {
    menus_[std::size_t(item)].checked = checked;
    window_.SetMenuChecked(item, checked);
}

// Clearing the flag enables only what AllowGameMenus last permitted.
void WindowModel::DisableGameMenus(bool flag) {
    SetMenuEnabled(MenuItem::VoirImage, !flag && previewAllowed_);
    SetMenuEnabled(MenuItem::Solution, !flag && solutionAllowed_);
}

// Only stored: the menus follow at the next DisableGameMenus call.
void WindowModel::AllowGameMenus(bool preview, bool solution) {
    previewAllowed_ = preview;
    solutionAllowed_ = solution;
}

void WindowModel::SetTimerEnabled(bool enabled) {
    window_.SetTimerEnabled(enabled);
}

void WindowModel::SetTimeText(const std::string& text) {
    window_.SetTimeText(text);
}

// The text is kept without the filter's suffix, so that switching the filter can add or drop it
// without counting the pieces again.
void WindowModel::SetPiecesText(const std::string& text) {
    piecesText_ = text;
    ShowPiecesText();
}

void WindowModel::SetEdgeFilterOn(bool on) {
    if (on == edgeFilterOn_) return;
    edgeFilterOn_ = on;
    ShowPiecesText();
}

void WindowModel::ShowPiecesText() {
    // With the filter on during a game, "12 / 100 pièces" shows as "12 / 100 pièces - bords
    // seulement"; out of play the suffix is left off even if the filter is on.
    const bool filtered = edgeFilterOn_ && state_.InPlay();
    window_.SetPiecesText(filtered ? Fill(Tr("%1 - bords seulement"), {piecesText_}) : piecesText_);
}

void WindowModel::ShowPieceTotal() {
    const int count = state_.layout.PieceCount;
    SetPiecesText(Fill(TrN("%1 pièce", "%1 pièces", count), {std::to_string(count)}));
    announcements_.PlacedCount(0, count);
}

// Counts afresh from the pool at each call, so no running total has to follow undo or redo. Out of
// play it gives 0 and leaves the text and the announcements as they were.
int WindowModel::ShowPlacedCount() {
    if (!state_.InPlay()) return 0;
    const TPool* pool = state_.table.Pool;
    const BoardLayout& layout = state_.layout;
    int placed = 0;
    for (const PieceRef piece : AllPieces(layout))
        if (IsPlaced(pool, piece.number)) ++placed;
    // The plural follows the total, not the placed count: 1 placed of 100 reads "1 / 100 pièces".
    SetPiecesText(Fill(TrN("%1 / %2 pièce", "%1 / %2 pièces", layout.PieceCount),
                       {std::to_string(placed), std::to_string(layout.PieceCount)}));
    announcements_.PlacedCount(placed, layout.PieceCount);
    return placed;
}

}  // namespace morcel
