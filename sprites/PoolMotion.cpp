// Setting a sprite's motion, its step counter, and turning its image by quarter turns.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "sprites/Album.h"
#include "sprites/Pool.h"
#include "sprites/Random.h"

namespace morcel {

void TPool::SetVelocity(int index, float vx, float vy) {
    if (TSprite* s = Sprite(index)) {
        s->VelX = vx;
        s->VelY = vy;
    }
}

void TPool::StopSprite(int index) {
    if (TSprite* s = Sprite(index)) {
        s->VelX = s->VelY = 0;
        s->AccX = s->AccY = 0;
    }
}

void TPool::GlideTo(int index, int x, int y, int steps) {
    TSprite* s = Sprite(index);
    if (!s || steps < 1) return;
    const float n = float(steps);
    // Single precision throughout, each operation rounded on its own: the glide's path, to
    // the last bit, depends on those roundings.
    s->AccX = -s->VelX * 2.0f / n;
    s->AccY = -s->VelY * 2.0f / n;
    const float dx = float(x) - s->PosX;
    const float dy = float(y) - s->PosY;
    s->VelX = dx / n + s->VelX;
    s->VelY = dy / n + s->VelY;
}

void TPool::SetCountdown(int index, int count) {
    if (TSprite* s = Sprite(index)) {
        // The magnitude of INT_MIN does not fit an int; it is held at INT_MAX.
        const int magnitude = int(std::min<std::int64_t>(
            count < 0 ? -std::int64_t(count) : std::int64_t(count), INT_MAX));
        s->Countdown = s->Period = magnitude;
    }
}

int TPool::Countdown(int index) const {
    const TSprite* s = Sprite(index);
    return s ? s->Countdown : 0;
}

namespace {

// The strip's size, mask and opaque cover after its first frame was turned.
void FrameTurned(TToon& strip) {
    Bitmap& frame = *strip.Frames.front();
    strip.FrameWidth = frame.Width();
    strip.FrameHeight = frame.Height();
    // Cutting has already blackened every transparent pixel, so black is transparent here.
    Bitmap& mask = *strip.Masks.front();
    mask.SetSize(strip.FrameWidth, strip.FrameHeight);
    MakeMask(frame, mask, strip.FrameWidth, strip.FrameHeight, clBlack);
    strip.ForgetOpaque();
}

}  // namespace

void TPool::SetRotation(int index, int quarter) {
    TSprite* s = Sprite(index);
    if (!s) return;
    quarter = std::clamp(quarter, 0, 3);
    if (!s->Strip) return;
    TToon& strip = *s->Strip;
    if (strip.Frames.empty() || strip.Masks.empty()) return;
    Bitmap& frame = *strip.Frames.front();
    if (s->QuarterTurns < 0 || s->QuarterTurns > 3) s->QuarterTurns = 0;
    // Always at least one turn: asking for the current rotation turns the frame full circle.
    do {
        if (++s->QuarterTurns > 3) s->QuarterTurns = 0;
        RotateClockwise(frame);
    } while (s->QuarterTurns != quarter);
    FrameTurned(strip);
    SetBit(sfResized, true, s->Flags);
}

void TPool::KeepUpright(int index) {
    TSprite* s = Sprite(index);
    if (!s || !s->Strip || s->Strip->Frames.empty()) return;
    const Bitmap& frame = *s->Strip->Frames.front();
    auto upright = std::make_unique<Bitmap>(frame.Width(), frame.Height());
    upright->SetFormat(PixelFormat::pf24bit);
    for (int y = 0; y < frame.Height(); ++y)
        std::copy(frame.Row(y), frame.Row(y) + frame.Width(), upright->Row(y));
    s->Strip->Upright = std::move(upright);
    s->SixthTurns = 0;
}

void TPool::SetSixthTurn(int index, int sixths) {
    TSprite* s = Sprite(index);
    if (!s || !s->Strip) return;
    TToon& strip = *s->Strip;
    if (strip.Frames.empty() || strip.Masks.empty()) return;
    if (!strip.Upright) {
        // Without an upright frame kept, only the unturned frame can be taken as one.
        if (s->SixthTurns != 0) return;
        KeepUpright(index);
    }
    sixths = std::clamp(sixths, 0, 5);
    const Bitmap& upright = *strip.Upright;
    const Point from = SixthTurnMargin(upright.Width(), upright.Height(), s->SixthTurns);
    const Point to = SixthTurnMargin(upright.Width(), upright.Height(), sixths);
    Bitmap& frame = *strip.Frames.front();
    TurnBySixths(upright, sixths, frame);
    s->SixthTurns = sixths;
    FrameTurned(strip);
    SetPosition(index, PositionX(index) + from.x - to.x, PositionY(index) + from.y - to.y);
    SetBit(sfResized, true, s->Flags);
}

}  // namespace morcel
