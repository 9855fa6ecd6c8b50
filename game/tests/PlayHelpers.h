// Helpers for the play tests: arranging dealt pieces and dragging them through the handlers.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "game/tests/GameFixture.h"
#include "sprites/Sprite.h"
#include "sprites/Toon.h"

namespace morcel {

// A dealt game of 48 pieces (1600 x 1200 picture, "Normal", board 1016 x 650).
class DealtGameTest : public ::testing::Test {
  protected:
    GameFixture f;
    Game& g = f.game;

    void SetUp() override {
        f.Deal();
        ASSERT_NE(g.Table().Pool, nullptr);
        ASSERT_EQ(g.Layout().PieceCount, 48);
    }
};

// Frame size of piece n as it is drawn now.
inline int FrameW(const Game& g, int n) {
    return g.Table().Pool->Sprite(n)->Strip->FrameWidth;
}
inline int FrameH(const Game& g, int n) {
    return g.Table().Pool->Sprite(n)->Strip->FrameHeight;
}

// Puts piece n at (x, y) and composes the pool, so that hit tests see it there.
inline void PutPiece(Game& g, int n, int x, int y) {
    g.Table().Pool->SetPosition(n, x, y);
    g.Table().Pool->Update();
}

// Every piece at its home, none counted as placed: the board outside the picture's place is free.
inline void AllHome(GameFixture& f) {
    for (int n = 1; n <= f.game.Table().Pool->Capacity; ++n)
        f.game.Table().Pool->SetPosition(n, f.HomeX(n), f.HomeY(n));
    f.game.Table().Pool->Update();
}

// A point where a press picks piece n, or nothing when other pieces cover all of it.
inline std::optional<Point> GrabPoint(const Game& g, int n) {
    const TSprite* s = g.Table().Pool->Sprite(n);
    const int w = FrameW(g, n), h = FrameH(g, n);
    for (int dy = -6; dy < h + 6; dy += 3)
        for (int dx = -6; dx < w + 6; dx += 3) {
            const Point p{s->Left + dx, s->Top + dy};
            if (g.Table().Pool->SpriteAt(p, -8) == n) return p;
        }
    return std::nullopt;
}

// Presses piece n, moves it in two moves so that its position becomes (x, y), and releases it.
inline bool DragPieceTo(Game& g, int n, int x, int y, MouseButton button = MouseButton::Left) {
    const auto p = GrabPoint(g, n);
    if (!p) return false;
    const int ox = p->x - g.Table().Pool->PositionX(n), oy = p->y - g.Table().Pool->PositionY(n);
    g.PaintBox1MouseDown(button, {}, p->x, p->y);
    if (DraggedPiece(g) != n || !g.CurrentDrag().has_value()) return false;
    g.PaintBox1MouseMove({}, (p->x + x + ox) / 2, (p->y + y + oy) / 2);
    g.PaintBox1MouseMove({}, x + ox, y + oy);
    g.PaintBox1MouseUp(button, {}, x + ox, y + oy);
    return true;
}

}  // namespace morcel
