// The album: background and work bitmaps, the strips by name, and the pools.
#include "sprites/Album.h"

namespace morcel {

namespace {

// Room set aside up front, not a limit: past 1024 strips both containers simply grow.
constexpr std::size_t kStripReserve = 1024;

// Changes only the ASCII letters a to z, so "Tile_é" becomes "TILE_é" and names differing in the
// case of other letters stay distinct.
std::string UpperCase(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return upper;
}

// A bitmap of the picture's size holding a copy of it.
std::unique_ptr<Bitmap> CopyOf(const Bitmap& picture) {
    auto copy = std::make_unique<Bitmap>(picture.Width(), picture.Height());
    Canvas& canvas = copy->GetCanvas();
    canvas.Mode = SRCCOPY;
    canvas.Draw(0, 0, picture);
    copy->SetPalette(picture.HasPalette());
    return copy;
}

}  // namespace

// Background and Work start out equal, so Work begins with no sprite in it. The target is kept by
// reference and must outlive the album, because freeing pools draws on it.
TAlbum::TAlbum(Canvas& target, const Bitmap& picture) : target_(target) {
    strips_.reserve(kStripReserve);
    firstByName_.reserve(kStripReserve);
    background_ = CopyOf(picture);
    work_ = CopyOf(picture);
    width_ = picture.Width();
    height_ = picture.Height();
}

// Must run here, while both bitmaps still exist: each pool's destructor erases its sprites through
// them.
TAlbum::~TAlbum() {
    Clear();
}

void TAlbum::Clear() {
    // Sprites refer to strips, so the pools go first.
    for (auto& pool : pools_) pool.reset();
    pools_.clear();
    // The map holds bare pointers into strips_, so it is emptied before the strips are freed.
    firstByName_.clear();
    for (auto& entry : strips_) entry.second.reset();
    strips_.clear();
}

// The pointer returned stays good as more pools are added, since the vector moves only the owners,
// and ends with Clear.
TPool* TAlbum::NewPool(int capacity) {
    auto pool = std::make_unique<TPool>(capacity);
    pool->OwnerAlbum = this;
    pools_.push_back(std::move(pool));
    return pools_.back().get();
}

// Work is restored whole, but the screen only inside r.
void TAlbum::DrawBackground(const Rect& r) {
    Canvas& work = work_->GetCanvas();
    work.Mode = SRCCOPY;
    work.Draw(0, 0, *background_);
    target_.Mode = SRCCOPY;
    target_.CopyRect(r, work, r);
}

void TAlbum::Resize(int width, int height) {
    background_->SetSize(width, height);
    work_->SetSize(width, height);
    // Set before the pools are told, because they read the album's size when they rebuild their
    // grids.
    width_ = background_->Width();
    height_ = background_->Height();
    for (auto& pool : pools_) pool->ExtendBounds({0, 0, width_, height_});
}

void TAlbum::AddStrip(const std::string& name, const Bitmap& source, int count, int rows,
                      int columns, int frameWidth, int frameHeight, int spacing,
                      TColor transparentColor) {
    auto strip = std::make_unique<TToon>();
    strip->Cut(source, count, rows, columns, frameWidth, frameHeight, spacing, transparentColor);
    AddToon(name, std::move(strip));
}

void TAlbum::AddToon(const std::string& name, std::unique_ptr<TToon> strip) {
    if (!strip) return;
    std::string upper = UpperCase(name);
    // Taken before the move below empties strip.
    TToon* raw = strip.get();
    strips_.emplace_back(upper, std::move(strip));
    try {
        // A name added again keeps pointing at the strip added first.
        firstByName_.try_emplace(std::move(upper), raw);
    } catch (...) {
        strips_.pop_back();  // a strip that cannot be found is not registered
        throw;
    }
}

TToon* TAlbum::FindStrip(const std::string& name) const {
    const auto it = firstByName_.find(UpperCase(name));
    return it == firstByName_.end() ? nullptr : it->second;
}

// Reaches only the first strip of that name; a later duplicate keeps its own offsets.
void TAlbum::SetStripOffset(const std::string& name, int x, int y) {
    if (TToon* strip = FindStrip(name)) {
        strip->OffsetX = x;
        strip->OffsetY = y;
    }
}

}  // namespace morcel
