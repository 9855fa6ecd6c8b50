// What the picture readers share: where their bytes come from, the bitmap sizes they aim for,
// and the account of the memory they hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/PictureFile.h"

namespace morcel {

// A picture's bytes: a buffer in memory, or an open file read in pieces from its start.
class PictureInput {
  public:
    PictureInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    // The descriptor stays the caller's; size is the file's size when opened.
    PictureInput(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    PictureInput(const PictureInput&) = delete;
    PictureInput& operator=(const PictureInput&) = delete;

    std::uint64_t Size() const { return size_; }
    // The bytes when they are in memory, else null.
    const std::uint8_t* Memory() const { return data_; }
    // Reads up to count bytes at the current place; fewer only at the end of the data.
    // A file that fails to read throws FileError.
    std::size_t Read(std::uint8_t* out, std::size_t count);
    // Reads up to count bytes at pos, whatever the current place; fewer only at the end.
    std::size_t ReadAt(std::uint64_t pos, std::uint8_t* out, std::size_t count);
    // All the bytes from the start, in memory (a file is read once, whole). Sets size.
    const std::uint8_t* Whole(std::size_t& size);

  private:
    const std::uint8_t* data_ = nullptr;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::uint64_t at_ = 0;
    std::vector<std::uint8_t> owned_;
};

// The bitmap size a reader aims for, per side: min(side, bound), or the side when unbounded.
inline int TargetSide(int side, int bound) {
    return bound > 0 && bound < side ? bound : side;
}

// The bound in the stored picture's axes, for a picture that the orientation turns.
inline PictureBound StoredBound(PictureBound bound, bool swapped) {
    return swapped ? PictureBound{bound.height, bound.width} : bound;
}

// What one decode may spend, and how its caller stops it.
class DecodeLimits {
  public:
    // fileBytes: the picture's whole data; fullSize: the caller asked for no reduction.
    DecodeLimits(std::uint64_t fileBytes, bool fullSize, const CancelToken* cancel)
        : fileBytes_(fileBytes), fullSize_(fullSize), cancel_(cancel) {}

    // Throws PictureCancelled once the caller cancelled; readers call it before each row.
    void CheckCancel() const {
        if (cancel_ != nullptr) cancel_->Check();
    }
    // The same check without throwing, for the libraries' callbacks: true once cancelled.
    bool PollCancel() const { return cancel_ != nullptr && cancel_->Poll(); }
    // Throws PictureTooLarge ("Image trop grande") when decoding a width x height picture
    // means decoding more than kMaxDecodedPixels pixels.
    void CheckWork(std::int64_t width, std::int64_t height, std::uint64_t pixels) const;
    // Throws PictureTooLarge when one decode would hold more than its cap: `bytes` in all,
    // of which `result` for the bitmap handed out.
    void CheckMemory(std::int64_t width, std::int64_t height, std::uint64_t bytes,
                     std::uint64_t result) const;

  private:
    std::uint64_t fileBytes_;
    bool fullSize_;
    const CancelToken* cancel_;
};

// The second bitmap that turning a width x height result upright makes, beside the first.
inline std::uint64_t TurnBytes(int orientation, int width, int height) {
    return orientation >= 2 && orientation <= 8 ? std::uint64_t(width) * std::uint64_t(height) * 4
                                                : 0;
}

// Counts bytes held for pixels while it lives (TakePeakPictureBytes reads the peak).
class HeldPictureBytes {
  public:
    explicit HeldPictureBytes(std::uint64_t bytes);
    ~HeldPictureBytes();
    HeldPictureBytes(const HeldPictureBytes&) = delete;
    HeldPictureBytes& operator=(const HeldPictureBytes&) = delete;

  private:
    std::uint64_t bytes_;
};

// Throws PictureTooLarge unless both sides lie in 1..kMaxPictureSide (0: InvalidPicture).
void CheckPictureSides(std::int64_t width, std::int64_t height);

// Formats read whole into memory are kept to this size.
inline constexpr std::uint64_t kMaxWholeFileBytes = std::uint64_t(512) * 1024 * 1024;

Picture ReadBmp(PictureInput& input, PictureBound bound, const DecodeLimits& limits);
Picture ReadJpeg(PictureInput& input, PictureBound bound, const DecodeLimits& limits);
Picture ReadPng(PictureInput& input, PictureBound bound, const DecodeLimits& limits);
Picture ReadWebp(PictureInput& input, PictureBound bound, const DecodeLimits& limits);

}  // namespace morcel
