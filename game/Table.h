// The table: the board's framebuffer, the album that draws into it, the pool of the dealt
// pieces and their detail, the piece table, the groups, the top layer and which tray holds each
// piece, kept together as one value.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/Groups.h"
#include "game/PieceCut.h"
#include "game/Pieces.h"
#include "platform/Bitmap.h"
#include "sprites/Album.h"
#include "sprites/Detail.h"

namespace morcel {

struct Table {
    // The framebuffer in device pixels, the album's target canvas.
    std::unique_ptr<Bitmap> Board;
    std::unique_ptr<TAlbum> Album;
    TPool* Pool = nullptr;  // owned by Album; nullptr while no game's pieces exist
    // The pieces' detail beyond the table's pixels, for a view zoomed in; none when the photo
    // has no more, and while no game's pieces exist.
    std::unique_ptr<DetailSet> Detail;
    bool DetailCut = false;  // the detail was cut for these pieces, or found to add nothing
    PieceTable Pieces{};
    // The pieces' shapes when the cut is not the classic one.
    PieceCut Cut;
    // Which loose pieces are joined; every piece alone while joining is off.
    PieceGroups Groups;
    // The layer of the piece raised last; every press raises one above it.
    int TopLayer = 0;
    // By piece number: the tray that holds the piece, 0 when it lies on the table (and for
    // every piece while no tray was ever used). The history records it with each piece.
    std::vector<std::uint8_t> TrayOf;
    // Counts the releases of the pool: a loop that lets events through compares it before and
    // after, and stops when a new game released the pieces it was moving.
    std::uint64_t PoolGeneration = 0;
};

// The tray that holds piece n, 0 when it lies on the table.
inline int TrayHolding(const Table& table, int n) {
    return n >= 0 && std::size_t(n) < table.TrayOf.size() ? table.TrayOf[std::size_t(n)] : 0;
}

// Whether piece n is joined to others.
inline bool InGroup(const Table& table, int n) {
    return table.Groups.Size(n) > 1;
}

// What a loop that lets window events through remembers of the pieces it works on.
class PoolWatch {
  public:
    explicit PoolWatch(const Table& table) : pool_(table.Pool), generation_(table.PoolGeneration) {}
    // False once a new game has released those pieces (or there never were any), also when
    // the new pool lies where the old one did.
    bool Alive(const Table& table) const {
        return table.Pool != nullptr && table.Pool == pool_ && table.PoolGeneration == generation_;
    }

  private:
    const TPool* pool_;
    std::uint64_t generation_;
};

}  // namespace morcel
