// Box reduction of a picture row by row.
#include "platform/RowReducer.h"

#include <algorithm>

namespace morcel {

// Averages blocks of kx by ky pixels into one output pixel each while the rows arrive singly. A
// caller fills the row that RowBuffer gives, then calls CommitRow, which adds it to the sums of
// its band; a row of another band, or Finish, makes FlushBand divide the sums into a result row
// and clear them. With both factors 1 the scratch row stays empty, and that emptiness makes
// RowBuffer point straight into the result and CommitRow return at once.
RowReducer::RowReducer(int width, int height, int kx, int ky)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      kx_(std::clamp(kx, 1, width_)),
      ky_(std::clamp(ky, 1, height_)),
      outWidth_((width_ + kx_ - 1) / kx_),
      outHeight_((height_ + ky_ - 1) / ky_),
      result_(std::make_unique<Bitmap>(outWidth_, outHeight_)) {
    if (kx_ > 1 || ky_ > 1) {
        scratch_.assign(std::size_t(width_), 0);
        sums_.assign(std::size_t(outWidth_) * 3, 0);
    }
}

int RowReducer::Factor(int size, int bound) {
    if (bound <= 0 || size <= bound) return 1;
    // Rounding down keeps the reduced side at or above the bound: 1000 against 300 gives 3, and a
    // side of 334.
    return size / bound;
}

std::uint64_t RowReducer::BytesFor(int width, int height, int kx, int ky) {
    kx = std::max(kx, 1);
    ky = std::max(ky, 1);
    const std::uint64_t ow = (std::uint64_t(std::max(width, 1)) + kx - 1) / kx;
    const std::uint64_t oh = (std::uint64_t(std::max(height, 1)) + ky - 1) / ky;
    std::uint64_t bytes = ow * oh * 4;
    if (kx > 1 || ky > 1) bytes += std::uint64_t(width) * 4 + ow * 3 * 8;
    return bytes;
}

std::uint32_t* RowReducer::RowBuffer(int y) {
    if (scratch_.empty()) return result_->Row(std::clamp(y, 0, height_ - 1));
    return scratch_.data();
}

void RowReducer::CommitRow(int y) {
    if (scratch_.empty() || y < 0 || y >= height_) return;
    const int band = y / ky_;
    if (band != band_) {
        // The sums hold a single band, so the former one is written out before this row is added.
        FlushBand();
        band_ = band;
    }
    const std::uint32_t* in = scratch_.data();
    std::uint64_t* sum = sums_.data();
    for (int ox = 0; ox < outWidth_; ++ox, sum += 3) {
        const int x0 = ox * kx_;
        const int x1 = std::min(x0 + kx_, width_);
        // A row's part of one block fits 32 bits: at most a million pixels of 255.
        std::uint32_t r = 0, g = 0, b = 0;
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = in[x];
            r += (p >> 16) & 0xFF;
            g += (p >> 8) & 0xFF;
            b += p & 0xFF;
        }
        sum[0] += r;
        sum[1] += g;
        sum[2] += b;
    }
}

void RowReducer::FlushBand() {
    if (band_ < 0) return;
    // The last band may be short: height 10 with ky 4 leaves 2 rows in band 2.
    const std::uint64_t rows = std::uint64_t(std::min(ky_, height_ - band_ * ky_));
    std::uint32_t* out = result_->Row(band_);
    std::uint64_t* sum = sums_.data();
    for (int ox = 0; ox < outWidth_; ++ox, sum += 3) {
        const std::uint64_t count = rows * std::uint64_t(std::min(kx_, width_ - ox * kx_));
        // Half the count added before dividing rounds to nearest.
        const std::uint64_t half = count / 2;
        out[ox] = std::uint32_t((sum[0] + half) / count) << 16 |
                  std::uint32_t((sum[1] + half) / count) << 8 |
                  std::uint32_t((sum[2] + half) / count);
        sum[0] = sum[1] = sum[2] = 0;
    }
    band_ = -1;
}

std::unique_ptr<Bitmap> RowReducer::Finish() {
    FlushBand();
    return std::move(result_);
}

}  // namespace morcel
