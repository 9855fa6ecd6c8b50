// The pieces' detail: how much of the photo's own detail a layout's pieces keep, and cutting it.
#pragma once

#include <cstdint>
#include <memory>

#include "game/Layout.h"
#include "game/PieceCut.h"
#include "game/Pieces.h"
#include "platform/Bitmap.h"
#include "sprites/Detail.h"

namespace morcel {

struct PictureSet;
struct Table;

// The detail's budget: its picture holds at most this many of the photo's own pixels.
inline constexpr std::int64_t kMaxDetailPixels = std::int64_t(24) * 1000 * 1000;
// A cell at the detail's scale is at most this many device pixels wide.
inline constexpr int kMaxDetailCell = 200;

// Detail pixels per table pixel for a layout of a photo of ownWidth x ownHeight pixels: as many
// as the photo has (never enlarged), within the budget and the largest cell; 1 (no detail
// beyond the table's) when the photo has no more than the table.
double DetailScale(const BoardLayout& layout, int ownWidth, int ownHeight);

// Cuts the detail of a laid-out game's pieces.
class PieceDetail {
  public:
    // The detail of every piece of the layout, from the pictures' source (read again from its
    // file when the copy held is smaller than the detail); none when the photo holds no more
    // than the table. Each piece's shape follows its side codes at the detail's scale.
    // A cut with cells gives each piece's shape from its cell instead.
    static std::unique_ptr<DetailSet> Cut(const BoardLayout& layout, const PieceTable& pieces,
                                          const PictureSet& pictures, const PieceCut& cut = {});
    // Cuts the table's pieces' detail once: nothing when it was cut already or there are no
    // pieces.
    static void CutInto(Table& table, const BoardLayout& layout, const PictureSet& pictures);
    // The same from the picture at the detail's scale (above 1), which the detail keeps.
    static std::unique_ptr<DetailSet> CutFrom(const BoardLayout& layout, const PieceTable& pieces,
                                              std::unique_ptr<Bitmap> photo, double scale,
                                              TColor outline);

  private:
    // Every piece's shape at the scale, shared among the cut's threads; no picture yet.
    static std::unique_ptr<DetailSet> CutShapes(const BoardLayout& layout, const PieceTable& pieces,
                                                double scale, TColor outline,
                                                const PieceCut& cut = {});
    // The detailed picture and its reduced copies.
    static void AddPicture(DetailSet& detail, std::unique_ptr<Bitmap> photo);
};

}  // namespace morcel
