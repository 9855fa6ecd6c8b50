// A pool: numbered sprite slots 0..Capacity with a stacking order, composed over the album.
//
// Every operation taking an index does nothing (or returns 0 / false / nullptr) for an index
// below 0, above Capacity, or naming an empty slot.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "sprites/Sprite.h"

namespace morcel {

class TAlbum;
struct CompositionScratch;

class TPool {
  public:
    explicit TPool(int capacity);
    // Erases every sprite that has a strip from the screen, then frees them.
    ~TPool();
    TPool(const TPool&) = delete;
    TPool& operator=(const TPool&) = delete;

    TSprite* First = nullptr;  // bottom of the stacking order
    TSprite* Last = nullptr;   // top
    TAlbum* OwnerAlbum = nullptr;
    int Capacity = 0;

    TSprite* Sprite(int index) const;
    bool AddSprite(int index, const std::string& stripName);
    bool NewSprite(int index);
    void SetStrip(int index, const std::string& stripName);
    void DeleteSprite(int index);

    void InsertByLayer(TSprite* s);
    void AppendOnTop(TSprite* s);
    void Unlink(TSprite* s);
    void SetLayer(int index, int layer);
    void BringToTop(int index, int layer);

    void SetPosition(int index, int x, int y);
    int PositionX(int index) const;
    int PositionY(int index) const;
    int HotSpotX(int index) const;
    int HotSpotY(int index) const;
    void SetTag(int index, int value);
    int Tag(int index) const;
    int StripOffsetX(int index) const;
    int StripOffsetY(int index) const;

    // Composition and hit testing.
    void Update();
    void MoveSprite(int index);
    // Moves several sprites at once, as one step: each one's old and new rectangles are
    // composed again from the background, every sprite drawn there in stacking order, and
    // copied to the screen. Work grows with the area of those rectangles, not the board's.
    void MoveSprites(const std::vector<int>& indices);
    // Index of the topmost sprite whose frame rectangle shrunk by inset strictly holds p, or -1.
    int SpriteAt(Point p, int inset) const;
    // The same, passing over every sprite whose tag is skipTag.
    int SpriteAt(Point p, int inset, int skipTag) const;

    // Motion and rotation.
    void SetVelocity(int index, float vx, float vy);
    void StopSprite(int index);
    void GlideTo(int index, int x, int y, int steps);
    void SetCountdown(int index, int count);
    int Countdown(int index) const;
    void SetRotation(int index, int quarter);
    // Every sprite's bounds grow to hold r; the limits at which it wraps follow.
    void ExtendBounds(const Rect& r);

  private:
    // Copies the sprite's frame rectangle from Background to Work and from Work to the screen.
    void EraseFromScreen(TSprite& s);
    // Mask by AND, then frame by OR, from SourceRect to DestRect in Work.
    void DrawIntoWork(TSprite& s);
    // The sprite's whole current frame at frameRect, drawn only where it meets clip.
    void DrawClipped(const TSprite& s, const Rect& frameRect, const Rect& clip);
    bool IsLinked(const TSprite* s) const;
    bool Holds(const TSprite* s) const;

    std::vector<std::unique_ptr<TSprite>> slots_;  // Capacity + 1 entries
    std::unique_ptr<CompositionScratch> scratch_;  // buffers reused by every composition
};

}  // namespace morcel
