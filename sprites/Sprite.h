// A sprite: the first frame of a strip at a position, with motion, flags and a step counter.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"

namespace morcel {

class TToon;

inline constexpr int sfShown = 1;    // the sprite has a strip and is drawn
inline constexpr int sfResized = 3;  // the frame size is read again before the next composition

class TSprite {
  public:
    virtual ~TSprite() = default;

    int Index = 0;
    TSprite* Next = nullptr;  // directly above in the stacking order
    TSprite* Prev = nullptr;  // directly below
    int Layer = 0;
    int Countdown = 0;
    int Period = 0;
    int Tag = 0;
    std::uint8_t Flags = 1u << sfResized;
    TToon* Strip = nullptr;  // not owned
    int QuarterTurns = 0;
    int SixthTurns = 0;  // for a strip with an upright frame kept, instead of quarters
    int Left = 0;
    int Top = 0;
    int HotX = 0;
    int HotY = 0;
    float PosX = 0, PosY = 0;
    float VelX = 0, VelY = 0;
    float AccX = 0, AccY = 0;
    Rect Bounds;
    Rect Limits;
    Rect SourceRect;
    Rect DestRect;
    Rect OldRect;

    // One motion step: velocity, position, integer position, wrap-around at Limits.
    virtual void Step();
    // Limits from Bounds and the strip's frame size; nothing without a strip.
    void ComputeLimits();
};

}  // namespace morcel
