// Small scenes for the sprite engine's tests: a board that records what reaches it, an album
// over a patterned floor, and pieces with black (transparent) corners.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "sprites/Album.h"

namespace morcel::test {

// A colour that is never black, different at every pixel.
inline std::uint32_t FloorPixel(int x, int y) {
    return (0x101010u + std::uint32_t((x * 5) & 0xEF) * 0x10000u +
            std::uint32_t((y * 3) & 0xEF) * 0x100u + std::uint32_t((x + y) & 0x7F)) &
           0xFFFFFFu;
}

// A w x h piece: its own colour (never black) with the two top corners cut away in black.
inline std::unique_ptr<Bitmap> MakePiece(int w, int h, std::uint32_t colour) {
    auto b = std::make_unique<Bitmap>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool corner = y < 3 && (x < 3 - y || x >= w - 3 + y);
            b->Row(y)[x] =
                corner ? 0u : ((colour + std::uint32_t(x + 7 * y)) & 0xFFFFFFu) | 0x010101u;
        }
    }
    return b;
}

struct Scene {
    Bitmap board;
    std::vector<Rect> damage;  // every rectangle written to the board
    std::unique_ptr<TAlbum> album;
    std::vector<std::unique_ptr<Bitmap>> pieces;  // pieces[n] is the source of strip "P<n>"

    explicit Scene(int w = 64, int h = 48) : board(w, h) {
        board.GetCanvas().SetDamageListener([this](const Rect& r) { damage.push_back(r); });
        Bitmap floor(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) floor.Row(y)[x] = FloorPixel(x, y);
        }
        album = std::make_unique<TAlbum>(board.GetCanvas(), floor);
        pieces.emplace_back();  // no piece 0
    }

    // Adds strip "P<n>" (n = the next piece number) cut from a fresh w x h piece.
    std::string AddPiece(int w, int h) {
        const int n = int(pieces.size());
        pieces.push_back(MakePiece(w, h, 0x200000u * std::uint32_t(n) + 0x4080u));
        const std::string name = "P" + std::to_string(n);
        album->AddStrip(name, *pieces.back(), 1, 1, 1, w, h, 0, clBlack);
        return name;
    }
};

// Work as it must be: the floor with every sprite that has a strip drawn bottom to top, each
// opaque where its piece is not black, from the sprite's own pieces.
inline std::vector<std::uint32_t> ExpectedWork(const Scene& scene, const TPool& pool,
                                               const std::vector<const Bitmap*>& pieceOf) {
    const int w = scene.board.Width();
    const int h = scene.board.Height();
    std::vector<std::uint32_t> out(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            out[std::size_t(y) * std::size_t(w) + std::size_t(x)] = FloorPixel(x, y);
        }
    }
    for (const TSprite* s = pool.First; s; s = s->Next) {
        if (!s->Strip) continue;
        const Bitmap& piece = *pieceOf[std::size_t(s->Index)];
        for (int y = 0; y < piece.Height(); ++y) {
            for (int x = 0; x < piece.Width(); ++x) {
                const int bx = s->Left + x;
                const int by = s->Top + y;
                const std::uint32_t p = piece.Row(y)[x];
                if (bx < 0 || by < 0 || bx >= w || by >= h || p == 0) continue;
                out[std::size_t(by) * std::size_t(w) + std::size_t(bx)] = p;
            }
        }
    }
    return out;
}

inline std::vector<std::uint32_t> PixelsOf(const Bitmap& b) {
    return {b.Bits(), b.Bits() + std::size_t(b.Width()) * std::size_t(b.Height())};
}

// Empty when equal; otherwise the number of differing pixels and the first of them.
inline std::string PixelDifference(const std::vector<std::uint32_t>& actual,
                                   const std::vector<std::uint32_t>& expected, int width) {
    if (actual.size() != expected.size()) return "sizes differ";
    std::size_t count = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i] && count++ == 0) first = i;
    }
    if (count == 0) return {};
    return std::to_string(count) + " pixels differ, first at (" +
           std::to_string(first % std::size_t(width)) + ", " +
           std::to_string(first / std::size_t(width)) + ")";
}

}  // namespace morcel::test
