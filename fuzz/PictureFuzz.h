// The body shared by the picture decoders' fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/PictureFile.h"

namespace morcel {

// Decodes arbitrary bytes; a decoded picture has every pixel read, so that a bitmap smaller
// than it claims shows up under the address sanitizer. The decoders' own errors are expected.
template <typename Decoder>
int FuzzPictureDecoder(Decoder decode, const std::uint8_t* data, std::size_t size) {
    try {
        auto bitmap = decode(data, size);
        std::uint32_t sum = 0;
        for (int y = 0; y < bitmap->Height(); ++y) {
            for (int x = 0; x < bitmap->Width(); ++x) sum += bitmap->Row(y)[x];
        }
        if (sum == 0xFFFFFFFFu) return 0;
    } catch (const InvalidPicture&) {
    } catch (const PictureTooLarge&) {
    }
    return 0;
}

}  // namespace morcel
