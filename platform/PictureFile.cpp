// Work in progress: bodies to come.
#include "platform/PictureFile.h"

namespace morcel {

std::unique_ptr<Bitmap> DecodeBmp(const std::uint8_t*, std::size_t) { throw InvalidPicture("BMP"); }
std::unique_ptr<Bitmap> DecodeJpeg(const std::uint8_t*, std::size_t) { throw InvalidPicture("JPEG"); }
std::unique_ptr<Bitmap> LoadPictureFile(const std::string&) { throw InvalidPicture("file"); }
std::string EncodeJpeg(const Bitmap&, int) { return {}; }
std::string EncodeBmp24(const Bitmap&) { return {}; }

}  // namespace morcel
