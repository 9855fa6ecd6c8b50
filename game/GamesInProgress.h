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

    // The folder the games are kept in; none (empty) keeps nothing.
    void SetFolder(std::string folder) { folder_ = std::move(folder); }
    const std::string& Folder() const { return folder_; }
    bool Enabled() const { return !folder_.empty(); }

    // The game in play was continued from, or already kept as, this one ("" when not).
    std::string current;

    // Writes the game and its thumbnail (none without a board) atomically, under `id`, or a new
    // id when it is empty, and gives the id; past kMaxGames the oldest other games go. Throws
    // FileError when the folder or the file cannot be written.
    std::string Keep(const std::string& id, const SavedGame& game, const Bitmap* board);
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
