// Fuzz target: arbitrary bytes through the BMP reader.
#include "fuzz/PictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return morcel::FuzzPictureReader(morcel::PictureKind::Bmp, data, size);
}
