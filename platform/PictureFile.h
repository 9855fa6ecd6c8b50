// Reading BMP, JPEG, PNG and WebP picture files into upright 24-bit bitmaps, reduced to what
// the board can show.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Bitmap.h"

namespace morcel {

// The data is not a picture this program can read (malformed, truncated, unsupported).
class InvalidPicture : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The picture is valid but would need more memory than this program allows; what() is a
// message fit for the player. Nothing has been allocated for it.
class PictureTooLarge : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The caller abandoned the decode through its CancelToken; nothing is kept of it.
class PictureCancelled : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Lets a caller abandon a decode from another thread. The reader given the token checks it
// before each row it decodes (JPEG, PNG, BMP, and each pass of an interlaced PNG) and before
// each piece of input it hands libwebp (WebP), and throws PictureCancelled at the first check
// after Cancel(). One token serves one decode at a time; Cancel() may come from any thread.
class CancelToken {
  public:
    CancelToken() = default;
    CancelToken(const CancelToken&) = delete;
    CancelToken& operator=(const CancelToken&) = delete;

    // Returns how many checks the readers had made when it was called.
    std::uint64_t Cancel() { return state_.fetch_or(kCancelled) & ~kCancelled; }
    bool Cancelled() const { return (state_.load(std::memory_order_relaxed) & kCancelled) != 0; }
    // How many times readers have checked the token.
    std::uint64_t Checks() const { return state_.load() & ~kCancelled; }
    // The readers' check: counts itself and tells whether Cancel() came before it.
    bool Poll() const { return (state_.fetch_add(1) & kCancelled) != 0; }
    // Poll, throwing PictureCancelled once cancelled.
    void Check() const;

  private:
    static constexpr std::uint64_t kCancelled = std::uint64_t(1) << 63;
    mutable std::atomic<std::uint64_t> state_{0};
};

// The most decoding work a picture may ask for, in pixels decoded over all its passes and
// scans; a picture past it is refused ("Image trop grande") before it is decoded.
inline constexpr std::uint64_t kMaxDecodedPixels = std::uint64_t(1000) * 1000 * 1000;
// The most memory one decode may hold, counting every buffer the readers and their libraries
// make for it (the bitmap handed out, rows, coefficients, the libraries' whole-picture buffers,
// a file read whole): for a file under kSmallPictureFileBytes, and for any other file. A
// full-size read of a file past the small size may hold its own bitmap on top.
inline constexpr std::uint64_t kSmallPictureFileBytes = std::uint64_t(1) << 20;
inline constexpr std::uint64_t kMaxSmallFileDecodeBytes = std::uint64_t(56) << 20;
inline constexpr std::uint64_t kMaxDecodeBytes = std::uint64_t(80) << 20;

// The largest bitmap a reader hands out, in pixels (width x height): 40 megapixels, 160 MB.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(40) * 1000 * 1000;
// The longest side a picture may have, as its file gives it.
inline constexpr std::int64_t kMaxPictureSide = 1000 * 1000;

// Throws PictureTooLarge, with the player's message, when width x height exceeds
// kMaxPicturePixels or a side does not fit a bitmap.
void CheckPictureSize(std::int64_t width, std::int64_t height);

enum class PictureKind { Unknown, Bmp, Jpeg, Png, Webp };

// The reader for a file name: ".bmp", ".jpg", ".jpeg", ".jpe", ".png", ".webp", in any case.
PictureKind PictureKindOf(const std::string& path);
// Those extensions, in lower case with their dot: the files a picture list shows.
const std::vector<std::string>& PictureExtensions();

// How far a reader may reduce a picture: each side of the bitmap it returns stays at least
// min(the picture's side, the bound's side). A side of 0 or less asks for the full size.
struct PictureBound {
    int width = 0;
    int height = 0;
    // The caller keeps a large result whole, as a full-size read does: the result's own bytes
    // are allowed beside the decode's cap, as they are for a full-size read.
    bool resultBeside = false;
};

// A picture as read: its pixels, upright, possibly reduced, and its own size, upright, as the
// file gives it. Layouts use the own size; drawing stretches the pixels over it.
struct Picture {
    std::unique_ptr<Bitmap> pixels;
    int width = 0;
    int height = 0;
};

// Decodes a picture held in memory; the result is pf24bit, turned upright by the orientation
// the file records. Throws InvalidPicture or PictureTooLarge, nothing else for bad data, and
// PictureCancelled when `cancel` is cancelled meanwhile.
Picture DecodePicture(PictureKind kind, const std::uint8_t* data, std::size_t size,
                      PictureBound bound = {}, const CancelToken* cancel = nullptr);

// Reads a picture file, the reader chosen by the extension (others: InvalidPicture). The file
// is read in pieces where the format allows, so that a large file is never held whole. A file
// that cannot be opened or read throws FileError. May run on any thread; `cancel`, when given,
// abandons the decode (PictureCancelled) within one row (a kilobyte of WebP input) of Cancel().
Picture LoadPicture(const std::string& path, PictureBound bound,
                    const CancelToken* cancel = nullptr);

// Full-size decoding of one kind, the orientation applied (tests, tools and fuzzing).
std::unique_ptr<Bitmap> DecodeBmp(const std::uint8_t* data, std::size_t size);
std::unique_ptr<Bitmap> DecodeJpeg(const std::uint8_t* data, std::size_t size);
std::unique_ptr<Bitmap> DecodePng(const std::uint8_t* data, std::size_t size);
std::unique_ptr<Bitmap> DecodeWebp(const std::uint8_t* data, std::size_t size);
// LoadPicture at full size.
std::unique_ptr<Bitmap> LoadPictureFile(const std::string& path);

// The most bytes the picture readers held at once (bitmaps, row buffers, whole coefficient
// arrays, the libraries' whole-picture buffers, files read whole) since the last call; the
// next call starts from zero. Readers report each such buffer before they make it, so a
// refused size never shows up here.
std::size_t TakePeakPictureBytes();

// Encodes a 24-bit bitmap as a baseline JPEG (used to make sample pictures and test data).
std::string EncodeJpeg(const Bitmap& bitmap, int quality);
// Encodes a bitmap as an uncompressed 24-bit bottom-up BMP.
std::string EncodeBmp24(const Bitmap& bitmap);

}  // namespace morcel
