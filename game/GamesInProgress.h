// The games in progress: one file per unfinished game in a folder of its own, in the settings
// file's format (Format / SavedGame::Parse), each with a PNG thumbnail of its board.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/SavedGame.h"
#include "platform/Bitmap.h"
#include "platform/PictureFile.h"

namespace morcel {

// One game of the folder as the list shows it.
struct GameInProgress {
    std::string id;  // the file's name without its extension
    // False for a damaged or foreign file: it is listed, and can only be removed.
    bool readable = false;
    std::string pictureName;    // without its folder
    bool pictureFound = false;  // its picture file is still there: it can be continued
    int placed = 0;
    int total = 0;
    SavedTime played;
    std::int64_t lastPlayed = 0;  // seconds since 1970, the file's time
    std::string thumbnailPath;    // "" when it has none
};

class GamesInProgress {
  public:
    static constexpr std::size_t kMaxGames = 200;
    static constexpr const char* kExtension = ".morcel";
    static constexpr const char* kThumbnailExtension = ".png";
    // The thumbnail's longer side.
    static constexpr int kThumbnailSize = 160;
    // The most a thumbnail file may hold and the longest side it may have to be shown: a file
    // of the folder is read within a megabyte of pixels, whatever it claims.
    static constexpr std::size_t kMaxThumbnailBytes = std::size_t(1) << 20;
    static constexpr int kMaxThumbnailSide = 512;

    // The folder the games are kept in; none (empty) keeps nothing.
    void SetFolder(std::string folder) { folder_ = std::move(folder); }
    const std::string& Folder() const { return folder_; }
    bool Enabled() const { return !folder_.empty(); }

    // The game in play was continued from, or already kept as, this one ("" when not).
    std::string current;

    // Writes the game atomically under `id`, or under a new id when it is empty: a name no entry
    // of the folder holds, taken so that no other window's game is ever replaced. Gives the id;
    // past kMaxGames the oldest other games go. The thumbnail (none without a board) is
    // optional: when it cannot be written the game is kept without one. Throws FileError,
    // naming the game's file, when the game itself cannot be written.
    std::string Keep(const std::string& id, const SavedGame& game, const Bitmap* board);
    // The newest game of the folder that is this very game (its picture, table, grid and
    // pieces as they lie), "" when none is: a game continued from the settings file keeps the
    // entry it already has.
    std::string Find(const SavedGame& game) const;
    // The thumbnail of a listed game at most kThumbnailSize on its longer side; none when it
    // has none, or its file is unreadable or past the bounds above.
    static std::unique_ptr<Bitmap> ReadThumbnail(const std::string& path);
    // Every game of the folder, the last played first.
    std::vector<GameInProgress> List() const;
    // The game kept under id; none when it is missing or unreadable.
    std::optional<SavedGame> Read(const std::string& id) const;
    // Removes the game and its thumbnail.
    void Remove(const std::string& id);

  private:
    std::string PathOf(const std::string& id, const char* extension) const;
    std::string folder_;
};

}  // namespace morcel
