// Fuzz target: arbitrary bytes through the JPEG reader.
#include <cstddef>
#include <cstdint>

#include "platform/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto bitmap = morcel::DecodeJpeg(data, size);
        std::uint32_t sum = 0;
        for (int y = 0; y < bitmap->Height(); ++y) {
            for (int x = 0; x < bitmap->Width(); ++x) sum += bitmap->Row(y)[x];
        }
        if (sum == 0xFFFFFFFFu) return 0;
    } catch (const morcel::InvalidPicture&) {
    } catch (const morcel::PictureTooLarge&) {
    }
    return 0;
}
