// The orientation a photo records (EXIF tag 0x0112) and turning a bitmap upright by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/Bitmap.h"

namespace morcel {

// The orientation 1 to 8 in EXIF data: a TIFF header and its first directory, with or without
// the "Exif\0\0" prefix of a JPEG APP1 segment. Damaged, absent or out-of-range data gives 1
// (upright). Only the first directory is read, each entry checked against the data's end.
int ExifOrientation(const std::uint8_t* data, std::size_t size);

// Orientations 5 to 8 exchange the picture's width and height.
inline bool SwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

// The bitmap turned and mirrored upright as the orientation says (1 or unknown: unchanged).
std::unique_ptr<Bitmap> Orient(std::unique_ptr<Bitmap> bitmap, int orientation);

}  // namespace morcel
