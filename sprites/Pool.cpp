// Pools: sprite slots, creating and deleting sprites, the stacking order and the accessors.
#include "sprites/Pool.h"

#include <algorithm>

#include "sprites/Album.h"
#include "sprites/PoolScratch.h"
#include "sprites/Random.h"
#include "sprites/SpriteGrid.h"
#include "sprites/SpriteMath.h"

namespace morcel {

using sprite_math::FrameRect;
using sprite_math::Truncate;

namespace {

// Room between the keys of neighbours in the stacking order: a sprite inserted between two
// takes the middle, and the keys are dealt again only when no middle is left.
constexpr std::int64_t kOrderGap = std::int64_t(1) << 20;
// Keys beyond this on either side are dealt anew, long before adding another gap could overflow 64
// bits.
constexpr std::int64_t kOrderLimit = std::int64_t(1) << 62;

}  // namespace

TPool::TPool(int capacity)
    : Capacity(capacity),
      scratch_(std::make_unique<CompositionScratch>()),
      grid_(std::make_unique<SpriteGrid>()) {
    // Capacity is the highest index, not the count: 3 gives slots 0 to 3. A negative capacity
    // gives no slots, so every lookup fails.
    if (capacity >= 0) slots_.resize(std::size_t(capacity) + 1);
    order_.resize(slots_.size());
}

// Sprites are erased through the owner album, so its bitmaps and target must still be there. Links
// are not mended one by one because the whole order goes.
TPool::~TPool() {
    for (auto& slot : slots_) {
        if (slot && slot->Strip) EraseFromScreen(*slot);
        slot.reset();
    }
    First = Last = nullptr;
}

TSprite* TPool::Sprite(int index) const {
    // Capacity is a public field that can be changed, so the real size of slots_ is checked as
    // well.
    if (index < 0 || index > Capacity || std::size_t(index) >= slots_.size()) return nullptr;
    return slots_[std::size_t(index)].get();
}

bool TPool::NewSprite(int index) {
    if (index < 0 || index > Capacity || std::size_t(index) >= slots_.size()) return false;
    // Allocated before the old occupant is deleted, so a failed allocation leaves the slot as it
    // was.
    auto sprite = std::make_unique<TSprite>();
    if (slots_[std::size_t(index)]) DeleteSprite(index);
    TSprite* s = sprite.get();
    s->Index = index;
    slots_[std::size_t(index)] = std::move(sprite);
    // Comes after the slot and Index are set: InsertByLayer ignores a sprite the pool does not
    // hold.
    InsertByLayer(s);
    if (OwnerAlbum) s->Bounds = {0, 0, OwnerAlbum->Width(), OwnerAlbum->Height()};
    s->Limits = s->Bounds;
    return true;
}

bool TPool::AddSprite(int index, const std::string& stripName) {
    // Checked first, so an unknown strip name does not cost the slot its present sprite.
    if (!OwnerAlbum || !OwnerAlbum->FindStrip(stripName)) return false;
    if (!NewSprite(index)) return false;
    SetStrip(index, stripName);
    return true;
}

void TPool::SetStrip(int index, const std::string& stripName) {
    TSprite* s = Sprite(index);
    if (!s) return;
    TToon* strip = OwnerAlbum ? OwnerAlbum->FindStrip(stripName) : nullptr;
    s->Strip = strip;
    // Without a strip the sprite keeps its slot and its place in the stacking order, but leaves
    // the grid, so lookups no longer find it.
    if (!strip) {
        // The last image stays on the screen until that area is redrawn.
        SetBit(sfShown, false, s->Flags);
        grid_->Remove(index);
        return;
    }
    SetBit(sfShown, true, s->Flags);
    s->HotX = strip->FrameWidth / 2;
    s->HotY = strip->FrameHeight / 2;
    s->ComputeLimits();
    // Tells the next composition that SourceRect still has the size drawn last, which it needs to
    // erase the old image before reading the new size.
    SetBit(sfResized, true, s->Flags);
    File(*s);
}

void TPool::DeleteSprite(int index) {
    TSprite* s = Sprite(index);
    if (!s) return;
    if (s->Strip) EraseFromScreen(*s);
    // Neighbours point at this sprite, so it leaves the order before it is freed.
    Unlink(s);
    grid_->Remove(index);
    slots_[std::size_t(index)].reset();
}

// Compares the pointer itself, so a sprite of another pool with the same Index is refused. It
// reads s->Index, so s must not have been freed.
bool TPool::Holds(const TSprite* s) const {
    return s && s->Index >= 0 && std::size_t(s->Index) < slots_.size() &&
           slots_[std::size_t(s->Index)].get() == s;
}

bool TPool::IsLinked(const TSprite* s) const {
    // A sprite alone in the order has no neighbours; only First tells it from an unlinked one.
    return s->Prev || s->Next || First == s;
}

void TPool::InsertByLayer(TSprite* s) {
    // Only a sprite of this pool that is not in the order yet may be linked.
    if (!Holds(s) || IsLinked(s)) return;
    // Above every sprite there is (as each new one of a deal is): no walk.
    if (Last && Last->Layer < s->Layer) {
        AppendOnTop(s);
        return;
    }
    // Stops at the first sprite of an equal or higher layer, so a newcomer goes below its equals:
    // 2 put into 1, 2, 3 lands between 1 and the old 2.
    TSprite* above = First;
    while (above && above->Layer < s->Layer) above = above->Next;
    // Only an empty order gets here; otherwise Last, whose layer is not lower, stops the walk.
    if (!above) {
        AppendOnTop(s);
        return;
    }
    s->Next = above;
    s->Prev = above->Prev;
    if (above->Prev) {
        above->Prev->Next = s;
    } else {
        First = s;
    }
    above->Prev = s;
    NumberLinked(*s);
}

// Goes by position alone and does not look at layers. The key is worked out last, as it comes from
// the new neighbours.
void TPool::AppendOnTop(TSprite* s) {
    if (!Holds(s) || IsLinked(s)) return;
    s->Prev = Last;
    s->Next = nullptr;
    if (Last) {
        Last->Next = s;
    } else {
        First = s;
    }
    Last = s;
    NumberLinked(*s);
}

// The first sprite gets 0 and one appended above it 1048576; one put between them gets 524288.
// Needs s linked already.
void TPool::NumberLinked(TSprite& s) {
    std::int64_t& key = order_[std::size_t(s.Index)];
    if (!s.Prev && !s.Next) {
        key = 0;
    } else if (!s.Next) {
        key = OrderKey(*s.Prev) + kOrderGap;
    } else if (!s.Prev) {
        key = OrderKey(*s.Next) - kOrderGap;
    } else {
        const std::int64_t low = OrderKey(*s.Prev);
        const std::int64_t high = OrderKey(*s.Next);
        // No whole number lies strictly between the two keys. Starting from a full gap, 20
        // insertions in the same place halve it to 1, and the next one comes here.
        if (high - low < 2) {
            RenumberAll();
            return;
        }
        key = low + (high - low) / 2;
    }
    if (key > kOrderLimit || key < -kOrderLimit) RenumberAll();
}

// Deals 0, 1048576, 2097152 and so on from the bottom up. The order itself does not change, and
// keys of unlinked sprites are left alone.
void TPool::RenumberAll() {
    std::int64_t key = 0;
    for (const TSprite* s = First; s; s = s->Next, key += kOrderGap) {
        order_[std::size_t(s->Index)] = key;
    }
}

void TPool::File(const TSprite& s) {
    if (!OwnerAlbum) return;
    // A grid made for another slot count or album size cannot take this sprite alone; FileAll
    // rebuilds it and files this one too.
    if (grid_->Slots() != int(slots_.size()) ||
        grid_->Area() != Rect{0, 0, OwnerAlbum->Width(), OwnerAlbum->Height()}) {
        FileAll();
        return;
    }
    if (!s.Strip) {
        grid_->Remove(s.Index);
        return;
    }
    // A 30 x 50 strip is filed as a 50 x 50 square.
    const int side = std::max(s.Strip->FrameWidth, s.Strip->FrameHeight);
    grid_->Place(s.Index, FrameRect(s.Left, s.Top, side, side));
}

void TPool::FileAll() {
    // Without an album the grid covers an empty area.
    grid_->Reset(OwnerAlbum ? Rect{0, 0, OwnerAlbum->Width(), OwnerAlbum->Height()} : Rect{},
                 int(slots_.size()));
    for (auto& slot : slots_) {
        if (!slot || !slot->Strip) continue;
        const int side = std::max(slot->Strip->FrameWidth, slot->Strip->FrameHeight);
        grid_->Place(slot->Index, FrameRect(slot->Left, slot->Top, side, side));
    }
}

void TPool::Unlink(TSprite* s) {
    if (!Holds(s) || !IsLinked(s)) return;
    if (s->Prev) {
        s->Prev->Next = s->Next;
    } else {
        First = s->Next;
    }
    if (s->Next) {
        s->Next->Prev = s->Prev;
    } else {
        Last = s->Prev;
    }
    // Clearing both links makes IsLinked false, without which InsertByLayer and AppendOnTop would
    // refuse the sprite. Its old key stays in order_ until it is linked again.
    s->Prev = s->Next = nullptr;
}

void TPool::SetLayer(int index, int layer) {
    TSprite* s = Sprite(index);
    if (!s) return;
    s->Layer = layer;
    // Taken out and linked again even when the layer is unchanged, so the sprite may move below
    // others of its layer. Nothing is redrawn here.
    Unlink(s);
    InsertByLayer(s);
}

void TPool::BringToTop(int index, int layer) {
    TSprite* s = Sprite(index);
    if (!s) return;
    s->Layer = layer;
    Unlink(s);
    // On top whatever the layer; the layer given still counts when later sprites are inserted by
    // layer.
    AppendOnTop(s);
}

void TPool::ExtendBounds(const Rect& r) {
    for (auto& slot : slots_) {
        if (!slot) continue;
        // A union never shrinks, so a smaller board leaves the bounds as they were.
        slot->Bounds = UnionRect(slot->Bounds, r);
        slot->ComputeLimits();
    }
    FileAll();
}

// Left and Top, the place drawn last, are not touched: the next composition needs them to erase
// the old image.
void TPool::SetPosition(int index, int x, int y) {
    if (TSprite* s = Sprite(index)) {
        s->PosX = float(x);
        s->PosY = float(y);
    }
}

int TPool::PositionX(int index) const {
    const TSprite* s = Sprite(index);
    return s ? Truncate(s->PosX) : 0;
}

int TPool::PositionY(int index) const {
    const TSprite* s = Sprite(index);
    return s ? Truncate(s->PosY) : 0;
}

int TPool::HotSpotX(int index) const {
    const TSprite* s = Sprite(index);
    return s ? s->HotX : 0;
}

int TPool::HotSpotY(int index) const {
    const TSprite* s = Sprite(index);
    return s ? s->HotY : 0;
}

void TPool::SetTag(int index, int value) {
    if (TSprite* s = Sprite(index)) s->Tag = value;
}

// An empty slot gives 0, the same as a sprite tagged 0.
int TPool::Tag(int index) const {
    const TSprite* s = Sprite(index);
    return s ? s->Tag : 0;
}

// The offset belongs to the strip, so sprites sharing a strip report the same value.
int TPool::StripOffsetX(int index) const {
    const TSprite* s = Sprite(index);
    return s && s->Strip ? s->Strip->OffsetX : 0;
}

int TPool::StripOffsetY(int index) const {
    const TSprite* s = Sprite(index);
    return s && s->Strip ? s->Strip->OffsetY : 0;
}

// Work is restored first and the screen copied from it, so the two agree inside OldRect. Other
// sprites there are not redrawn by this.
void TPool::EraseFromScreen(TSprite& s) {
    if (!OwnerAlbum || !s.Strip) return;
    s.OldRect = FrameRect(s.Left, s.Top, s.Strip->FrameWidth, s.Strip->FrameHeight);
    Canvas& work = OwnerAlbum->Work().GetCanvas();
    work.Mode = SRCCOPY;
    work.CopyRect(s.OldRect, OwnerAlbum->Background().GetCanvas(), s.OldRect);
    Canvas& target = OwnerAlbum->TargetCanvas();
    target.Mode = SRCCOPY;
    target.CopyRect(s.OldRect, work, s.OldRect);
}

}  // namespace morcel
