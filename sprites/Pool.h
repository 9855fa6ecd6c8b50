// A pool: numbered sprite slots 0..Capacity with a stacking order, composed over the album.
//
// Every operation taking an index does nothing (or returns 0 / false / nullptr) for an index
// below 0, above Capacity, or naming an empty slot.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "sprites/Sprite.h"

namespace morcel {

class TAlbum;
class SpriteGrid;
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
    // Composes these rectangles again from the background and every shown sprite there, and
    // copies them to the screen: what a sprite left when its strip was taken away goes.
    void RecomposeAreas(const std::vector<Rect>& areas);
    // Index of the topmost sprite whose own pixels (the opaque pixels of its mask, as turned)
    // lie under p or beside it within the margin -inset, or -1. A negative inset grows each
    // pixel as it grows the frame rectangle: p counts when it lies strictly inside some opaque
    // pixel's square grown by -inset (so up to -inset - 1 pixels left of and above the shape,
    // -inset right of and below it). With an inset of 0 or more, p must lie strictly inside
    // the frame rectangle shrunk by inset, on an opaque pixel. A transparent corner of one
    // sprite's rectangle does not hide the sprite whose shape lies under it.
    int SpriteAt(Point p, int inset) const;
    // The same, passing over every sprite whose tag is skipTag.
    int SpriteAt(Point p, int inset, int skipTag) const;
    // Every shown sprite whose frame rectangle meets r, from the bottom of the stacking order
    // up, found through the grid; valid until the next composition or lookup.
    const std::vector<TSprite*>& SpritesMeeting(const Rect& r) const;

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
    // Composes the scratch region (rectangles of Work) from the background and the sprites
    // over it, and copies it to the screen.
    void ComposeRegion();
    // Copies the sprite's frame rectangle from Background to Work and from Work to the screen.
    void EraseFromScreen(TSprite& s);
    // Mask by AND, then frame by OR, from SourceRect to DestRect in Work.
    void DrawIntoWork(TSprite& s);
    // The sprite's whole current frame at frameRect, drawn only where it meets clip.
    void DrawClipped(const TSprite& s, const Rect& frameRect, const Rect& clip);
    // Draws each sprite of stack (bottom to top) inside the disjoint clips, as drawing every
    // one over them in turn would; clips is used up. oneRectangle: the clips lie in one
    // rectangle that was erased whole, where any sprite of stack may be drawn.
    void Repaint(const std::vector<TSprite*>& stack, std::vector<Rect>& clips, bool oneRectangle);
    bool IsLinked(const TSprite* s) const;
    bool Holds(const TSprite* s) const;

    // The grid files each sprite with a strip under the square of its strip's longer side at
    // its drawn position, which a quarter turn leaves as it is.
    void File(const TSprite& s);
    // Makes the grid cover the album's area again and files every sprite anew.
    void FileAll();
    // Every linked, shown sprite but `except` whose current frame rectangle meets one of
    // `within` (all inside r), from the bottom of the stacking order up; valid until the next
    // call.
    const std::vector<TSprite*>& Overlapping(const Rect& r, const std::vector<Rect>& within,
                                             const TSprite* except) const;
    int TopmostAt(Point p, int inset, bool skipping, int skipTag) const;
    // Keys that grow up the stacking order, so that a few sprites found by the grid can be
    // put back in that order without walking it.
    void NumberLinked(TSprite& s);
    void RenumberAll();
    std::int64_t OrderKey(const TSprite& s) const { return order_[std::size_t(s.Index)]; }

    std::vector<std::unique_ptr<TSprite>> slots_;  // Capacity + 1 entries
    std::unique_ptr<CompositionScratch> scratch_;  // buffers reused by every composition
    std::unique_ptr<SpriteGrid> grid_;             // lookups use its marks, even when const
    std::vector<std::int64_t> order_;              // by slot
};

}  // namespace morcel
