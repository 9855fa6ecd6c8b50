// Work in progress: bodies to come.
#include "sprites/Sprite.h"

namespace morcel {

void TSprite::Step() {}
void TSprite::ComputeLimits() {}

}  // namespace morcel
