// Pools: sprite slots, creating and deleting sprites, the stacking order and the accessors.
#include "sprites/Pool.h"

#include "sprites/Album.h"
#include "sprites/PoolScratch.h"
#include "sprites/Random.h"
#include "sprites/SpriteMath.h"

namespace morcel {

using sprite_math::FrameRect;
using sprite_math::Truncate;

TPool::TPool(int capacity) : Capacity(capacity), scratch_(std::make_unique<CompositionScratch>()) {
    if (capacity >= 0) slots_.resize(std::size_t(capacity) + 1);
}

TPool::~TPool() {
    for (auto& slot : slots_) {
        if (slot && slot->Strip) EraseFromScreen(*slot);
        slot.reset();
    }
    First = Last = nullptr;
}

TSprite* TPool::Sprite(int index) const {
    if (index < 0 || index > Capacity || std::size_t(index) >= slots_.size()) return nullptr;
    return slots_[std::size_t(index)].get();
}

bool TPool::NewSprite(int index) {
    if (index < 0 || index > Capacity || std::size_t(index) >= slots_.size()) return false;
    auto sprite = std::make_unique<TSprite>();
    if (slots_[std::size_t(index)]) DeleteSprite(index);
    TSprite* s = sprite.get();
    s->Index = index;
    slots_[std::size_t(index)] = std::move(sprite);
    InsertByLayer(s);
    if (OwnerAlbum) s->Bounds = {0, 0, OwnerAlbum->Width(), OwnerAlbum->Height()};
    s->Limits = s->Bounds;
    return true;
}

bool TPool::AddSprite(int index, const std::string& stripName) {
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
    if (!strip) {
        // The last image stays on the screen until that area is redrawn.
        SetBit(sfShown, false, s->Flags);
        return;
    }
    SetBit(sfShown, true, s->Flags);
    s->HotX = strip->FrameWidth / 2;
    s->HotY = strip->FrameHeight / 2;
    s->ComputeLimits();
    SetBit(sfResized, true, s->Flags);
}

void TPool::DeleteSprite(int index) {
    TSprite* s = Sprite(index);
    if (!s) return;
    if (s->Strip) EraseFromScreen(*s);
    Unlink(s);
    slots_[std::size_t(index)].reset();
}

bool TPool::Holds(const TSprite* s) const {
    return s && s->Index >= 0 && std::size_t(s->Index) < slots_.size() &&
           slots_[std::size_t(s->Index)].get() == s;
}

bool TPool::IsLinked(const TSprite* s) const {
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
    TSprite* above = First;
    while (above && above->Layer < s->Layer) above = above->Next;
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
}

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
    s->Prev = s->Next = nullptr;
}

void TPool::SetLayer(int index, int layer) {
    TSprite* s = Sprite(index);
    if (!s) return;
    s->Layer = layer;
    Unlink(s);
    InsertByLayer(s);
}

void TPool::BringToTop(int index, int layer) {
    TSprite* s = Sprite(index);
    if (!s) return;
    s->Layer = layer;
    Unlink(s);
    AppendOnTop(s);
}

void TPool::ExtendBounds(const Rect& r) {
    for (auto& slot : slots_) {
        if (!slot) continue;
        slot->Bounds = UnionRect(slot->Bounds, r);
        slot->ComputeLimits();
    }
}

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

int TPool::Tag(int index) const {
    const TSprite* s = Sprite(index);
    return s ? s->Tag : 0;
}

int TPool::StripOffsetX(int index) const {
    const TSprite* s = Sprite(index);
    return s && s->Strip ? s->Strip->OffsetX : 0;
}

int TPool::StripOffsetY(int index) const {
    const TSprite* s = Sprite(index);
    return s && s->Strip ? s->Strip->OffsetY : 0;
}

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
