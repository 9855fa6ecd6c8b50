// Reading BMP and JPEG picture files into 24-bit bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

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

// The largest picture accepted, in pixels (width x height): 40 megapixels, 160 MB as a bitmap.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(40) * 1000 * 1000;

// Throws PictureTooLarge, with the player's message, when width x height exceeds
// kMaxPicturePixels or a side does not fit a bitmap. Sizes are taken as read from the file.
void CheckPictureSize(std::int64_t width, std::int64_t height);

// Both decoders decode the whole picture before returning; the result is pf24bit.
// They throw InvalidPicture or PictureTooLarge, nothing else for bad data.
std::unique_ptr<Bitmap> DecodeBmp(const std::uint8_t* data, std::size_t size);
std::unique_ptr<Bitmap> DecodeJpeg(const std::uint8_t* data, std::size_t size);

// Reads a picture file, the format chosen by the extension (".bmp" or ".jpg", any case; other
// extensions: InvalidPicture). A file that cannot be opened or read throws FileError.
std::unique_ptr<Bitmap> LoadPictureFile(const std::string& path);

// Encodes a 24-bit bitmap as a baseline JPEG (used to make sample pictures and test data).
std::string EncodeJpeg(const Bitmap& bitmap, int quality);
// Encodes a bitmap as an uncompressed 24-bit bottom-up BMP.
std::string EncodeBmp24(const Bitmap& bitmap);

}  // namespace morcel
