// Work in progress: bodies to come.
#include "sprites/Pool.h"

namespace morcel {

TPool::TPool(int capacity) : Capacity(capacity) {}
TPool::~TPool() = default;
TSprite* TPool::Sprite(int) const { return nullptr; }
bool TPool::AddSprite(int, const std::string&) { return false; }
bool TPool::NewSprite(int) { return false; }
void TPool::SetStrip(int, const std::string&) {}
void TPool::DeleteSprite(int) {}
void TPool::InsertByLayer(TSprite*) {}
void TPool::AppendOnTop(TSprite*) {}
void TPool::Unlink(TSprite*) {}
void TPool::SetLayer(int, int) {}
void TPool::BringToTop(int, int) {}
void TPool::SetPosition(int, int, int) {}
int TPool::PositionX(int) const { return 0; }
int TPool::PositionY(int) const { return 0; }
int TPool::HotSpotX(int) const { return 0; }
int TPool::HotSpotY(int) const { return 0; }
void TPool::SetTag(int, int) {}
int TPool::Tag(int) const { return 0; }
int TPool::StripOffsetX(int) const { return 0; }
int TPool::StripOffsetY(int) const { return 0; }
void TPool::Update() {}
void TPool::MoveSprite(int) {}
int TPool::SpriteAt(Point, int) const { return -1; }
void TPool::SetVelocity(int, float, float) {}
void TPool::StopSprite(int) {}
void TPool::GlideTo(int, int, int, int) {}
void TPool::SetCountdown(int, int) {}
int TPool::Countdown(int) const { return 0; }
void TPool::SetRotation(int, int) {}

}  // namespace morcel
