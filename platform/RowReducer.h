// Shrinking a picture by whole factors while its rows are read, each pixel the average of its
// block, so that a reader never holds the picture at full size.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Bitmap.h"

namespace morcel {

class RowReducer {
  public:
    // A width x height picture (both at least 1) reduced by kx across and ky down (both at
    // least 1) to ceil(width / kx) x ceil(height / ky).
    RowReducer(int width, int height, int kx, int ky);

    // The factor that keeps a side at no less than min(size, bound): 1 when the side fits or
    // the bound is 0 or less.
    static int Factor(int size, int bound);
    // The bytes a reducer of these sizes holds (result, scratch row and sums).
    static std::uint64_t BytesFor(int width, int height, int kx, int ky);

    // Where the width pixels (0x00RRGGBB) of row y (0 = top) are written before CommitRow:
    // the result's own row when nothing is reduced, else a scratch row that keeps its content.
    std::uint32_t* RowBuffer(int y);
    // Takes row y. The rows of one band of ky rows come one after another, top down or bottom
    // up; rows never committed count as black.
    void CommitRow(int y);
    // The reduced picture; the reducer is spent.
    std::unique_ptr<Bitmap> Finish();

  private:
    void FlushBand();

    int width_;
    int height_;
    int kx_;
    int ky_;
    int outWidth_;
    int outHeight_;
    std::unique_ptr<Bitmap> result_;
    std::vector<std::uint32_t> scratch_;
    std::vector<std::uint64_t> sums_;  // red, green, blue per output pixel of the current band
    int band_ = -1;
};

}  // namespace morcel
