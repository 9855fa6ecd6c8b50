// Work in progress: bodies to come.
#include "sprites/Album.h"

namespace morcel {

TAlbum::TAlbum(Canvas& target, const Bitmap&) : target_(target) {}
TAlbum::~TAlbum() = default;
void TAlbum::Clear() {}
TPool* TAlbum::NewPool(int) { return nullptr; }
void TAlbum::DrawBackground(const Rect&) {}
void TAlbum::AddStrip(const std::string&, const Bitmap&, int, int, int, int, int, int, TColor) {}
TToon* TAlbum::FindStrip(const std::string&) const { return nullptr; }
void TAlbum::SetStripOffset(const std::string&, int, int) {}

}  // namespace morcel
