// Fuzz target: arbitrary bytes through the JPEG reader.
#include "fuzz/PictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return morcel::FuzzPictureReader(morcel::PictureKind::Jpeg, data, size);
}
