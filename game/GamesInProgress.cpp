// The games in progress: kept, listed, read back and removed.
#include "game/GamesInProgress.h"

#include <algorithm>
#include <string_view>

#include "platform/Files.h"
#include "platform/PngWriter.h"
#include "platform/Resample.h"

namespace morcel {

namespace {

constexpr const char* kPrefix = "partie-";
// A game file is a settings file: a few hundred kilobytes at most.
constexpr std::size_t kMaxGameBytes = std::size_t(16) << 20;

// The number of an id "partie-N", 0 for any other.
long IdNumber(std::string_view id) {
    // The number is read only after the exact prefix: "partie-12" gives 12, while "partie-",
    // "partie-1a" and a foreign name give 0.
    if (id.substr(0, std::string_view(kPrefix).size()) != kPrefix) return 0;
    long n = 0;
    for (char c : id.substr(std::string_view(kPrefix).size())) {
        // The bound is tested before the multiplication, so n never passes 1000000009 and fits
        // even a 32-bit long. A longer number makes the whole id count as 0.
        if (c < '0' || c > '9' || n > 100000000) return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string StemOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string GamesInProgress::PathOf(const std::string& id, const char* extension) const {
    return JoinPath(folder_, id + extension);
}

std::string GamesInProgress::Keep(const std::string& id, const SavedGame& game,
                                  const Bitmap* board) {
    if (!Enabled()) return {};
    MakeFolders(folder_);
    std::vector<std::string> names = ListFiles(folder_, {kExtension});
    std::string kept = id;
    if (kept.empty()) {
        // A new id is one above the highest number in the folder, so gaps are not filled: partie-2
        // and partie-7 lead to partie-8. Foreign names count as 0, and an empty folder starts at
        // partie-1.
        long last = 0;
        for (const std::string& name : names) last = std::max(last, IdNumber(StemOf(name)));
        kept = kPrefix + std::to_string(last + 1);
    }
    WriteFileAtomically(PathOf(kept, kExtension), Format(game), kSavedGameHeader);
    if (board != nullptr && board->Width() > 0 && board->Height() > 0) {
        // The longer side becomes kThumbnailSize and the other follows in proportion: a 1600 by
        // 900 board gives 160 by 90. A board smaller than that is enlarged.
        const double scale =
            double(kThumbnailSize) / double(std::max(board->Width(), board->Height()));
        // A very flat or narrow board could round to zero, so each side keeps at least one pixel:
        // 4000 by 10 scales to 0.4 high and gives 1.
        const int w = std::max(1, int(board->Width() * scale + 0.5));
        const int h = std::max(1, int(board->Height() * scale + 0.5));
        Bitmap thumbnail(w, h);
        SmoothStretch(thumbnail, thumbnail.Bounds(), *board);
        WriteFileAtomically(PathOf(kept, kThumbnailExtension), EncodePng(thumbnail));
    }

    // Past the bound the games played longest ago go, never the one just kept.
    names = ListFiles(folder_, {kExtension});
    if (names.size() > kMaxGames) {
        std::vector<std::pair<std::int64_t, std::string>> byAge;
        for (const std::string& name : names) {
            const std::string stem = StemOf(name);
            // File times count whole seconds, so the game just written could tie with others;
            // leaving it out of the candidates protects it whatever its time.
            if (stem != kept)
                byAge.push_back({FileModifiedSeconds(PathOf(stem, kExtension)), stem});
        }
        std::sort(byAge.begin(), byAge.end());
        // With 202 files and a bound of 200, i takes 0 and 1, and the two oldest go, each with its
        // thumbnail.
        for (std::size_t i = 0; i + kMaxGames < names.size() && i < byAge.size(); ++i)
            Remove(byAge[i].second);
    }
    return kept;
}

std::optional<SavedGame> GamesInProgress::Read(const std::string& id) const {
    if (!Enabled() || id.empty()) return std::nullopt;
    // A file that can't be read and one that can't be parsed both end as no game, so List can go
    // on past a damaged file.
    try {
        const std::vector<std::uint8_t> bytes =
            ReadWholeFile(PathOf(id, kExtension), kMaxGameBytes);
        SavedGame game = SavedGame::Parse(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // Only a whole game can be continued.
        if (!game.screen || !game.IsWhole()) return std::nullopt;
        return game;
    } catch (const FileError&) {
        return std::nullopt;
    } catch (const SavedGameError&) {
        return std::nullopt;
    }
}

std::vector<GameInProgress> GamesInProgress::List() const {
    std::vector<GameInProgress> games;
    if (!Enabled() || !DirectoryExists(folder_)) return games;
    for (const std::string& name : ListFiles(folder_, {kExtension})) {
        GameInProgress g;
        g.id = StemOf(name);
        g.lastPlayed = FileModifiedSeconds(PathOf(g.id, kExtension));
        const std::string thumbnail = PathOf(g.id, kThumbnailExtension);
        if (FileExists(thumbnail)) g.thumbnailPath = thumbnail;
        // The id, time and thumbnail are set before this, so an unreadable game still has what the
        // list needs to show and remove it.
        if (const std::optional<SavedGame> game = Read(g.id)) {
            g.readable = true;
            g.pictureName = game->PictureName();
            g.pictureFound = FileExists(game->pictureFile);
            g.total = int(game->pieces.size());
            for (const SavedPiece& p : game->pieces) g.placed += p.placed ? 1 : 0;
            g.played = game->elapsed.value_or(SavedTime{});
        }
        games.push_back(std::move(g));
    }
    std::stable_sort(games.begin(), games.end(),
                     [](const GameInProgress& a, const GameInProgress& b) {
                         if (a.lastPlayed != b.lastPlayed) return a.lastPlayed > b.lastPlayed;
                         // Within the same second the higher number comes first: partie-10 before
                         // partie-9, which comparing the texts would reverse.
                         return IdNumber(a.id) > IdNumber(b.id);
                     });
    return games;
}

void GamesInProgress::Remove(const std::string& id) {
    if (!Enabled() || id.empty()) return;
    RemoveFile(PathOf(id, kExtension));
    RemoveFile(PathOf(id, kThumbnailExtension));
    // Forgetting the id makes the next Keep of the game in play take a new one instead of writing
    // under the removed id.
    if (current == id) current.clear();
}

}  // namespace morcel
