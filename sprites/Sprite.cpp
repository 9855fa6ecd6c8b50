// A sprite's motion step and the limits at which it wraps around the album.
#include "sprites/Sprite.h"

#include "sprites/SpriteMath.h"
#include "sprites/Toon.h"

namespace morcel {

using sprite_math::Truncate;

void TSprite::Step() {
    VelX = VelX + AccX;
    VelY = VelY + AccY;
    PosX = PosX + VelX;
    PosY = PosY + VelY;
    Left = Truncate(PosX);
    Top = Truncate(PosY);
    // Only the first rule that holds applies; velocity and acceleration are kept.
    if (Left < Limits.left) {
        PosX = float(Limits.right);
        Left = Truncate(PosX);
    } else if (Top < Limits.top) {
        PosY = float(Limits.bottom);
        Top = Truncate(PosY);
    } else if (Left > Limits.right) {
        PosX = float(Limits.left);
        Left = Truncate(PosX);
    } else if (Top > Limits.bottom) {
        PosY = float(Limits.top);
        Top = Truncate(PosY);
    }
}

void TSprite::ComputeLimits() {
    if (!Strip) return;
    Limits = {sprite_math::SaturatingSub(Bounds.left, Strip->FrameWidth),
              sprite_math::SaturatingSub(Bounds.top, Strip->FrameHeight), Bounds.right,
              Bounds.bottom};
}

}  // namespace morcel
