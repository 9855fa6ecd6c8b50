// The body shared by the picture readers' fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/PictureFile.h"

namespace morcel {

// Reads arbitrary bytes as one kind of picture, at full size and reduced for a small board; a
// decoded picture has every pixel read, so that a bitmap smaller than it claims shows up under
// the address sanitizer. Then once more, cancelled. The readers' own errors are expected.
inline int FuzzPictureReader(PictureKind kind, const std::uint8_t* data, std::size_t size) {
    for (const PictureBound bound : {PictureBound{}, PictureBound{24, 16}}) {
        try {
            const Picture picture = DecodePicture(kind, data, size, bound);
            const Bitmap& bitmap = *picture.pixels;
            std::uint32_t sum = 0;
            for (int y = 0; y < bitmap.Height(); ++y) {
                for (int x = 0; x < bitmap.Width(); ++x) sum += bitmap.Row(y)[x];
            }
            if (sum == 0xFFFFFFFFu || picture.width <= 0 || picture.height <= 0) return 0;
        } catch (const InvalidPicture&) {
        } catch (const PictureTooLarge&) {
        }
    }
    // Abandoned at its first row: whatever was made for the decode is released.
    CancelToken cancelled;
    cancelled.Cancel();
    try {
        DecodePicture(kind, data, size, PictureBound{24, 16}, &cancelled);
    } catch (const InvalidPicture&) {
    } catch (const PictureTooLarge&) {
    } catch (const PictureCancelled&) {
    }
    return 0;
}

}  // namespace morcel
