// Fuzz target: arbitrary bytes as EXIF data, and the orientation found applied to a bitmap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/Orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int orientation = morcel::ExifOrientation(data, size);
    if (orientation < 1 || orientation > 8) std::abort();
    auto bitmap = std::make_unique<morcel::Bitmap>(3, 2);
    bitmap = morcel::Orient(std::move(bitmap), orientation);
    if (bitmap->Width() * bitmap->Height() != 6) std::abort();
    return 0;
}
