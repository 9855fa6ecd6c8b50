// The games in progress: kept, listed, read back and removed.
#include "game/GamesInProgress.h"

#include <algorithm>
#include <string_view>

#include "platform/Files.h"
#include "platform/PngWriter.h"
#include "platform/Resample.h"
#include "platform/Translate.h"

namespace morcel {

namespace {

// Keeps unfinished games as numbered files in one folder, each with an optional PNG beside it that
// shares its stem. Keep writes a game, then its thumbnail, then trims the folder. List reads the
// folder back for display, and Find walks that list to recognise a game it already holds. An id is
// the file's stem, and PathOf turns it into a path for both files. Without a folder, Keep, Read,
// List and Remove do nothing and give back empty results. The shared `current` id is cleared here
// only when its own game is removed.
constexpr const char* kPrefix = "partie-";
// A game file is a settings file: a few hundred kilobytes at most.
constexpr std::size_t kMaxGameBytes = std::size_t(16) << 20;

// Numbers past this are never made, and a name holding one is no game of ours to count from.
constexpr std::uint64_t kMaxIdNumber = std::uint64_t(1) << 53;
// Names tried past the last number before the folder counts as unwritable.
constexpr int kMaxNameTries = 1000;

// The number of an id "partie-N", 0 for any other and for a number past kMaxIdNumber.
std::uint64_t IdNumber(std::string_view id) {
    const std::string_view prefix(kPrefix);
    // The bare prefix is refused too, so at least one character is left to read as digits.
    if (id.size() <= prefix.size() || id.substr(0, prefix.size()) != prefix) return 0;
    std::uint64_t n = 0;
    for (char c : id.substr(prefix.size())) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + std::uint64_t(c - '0');
        // Tested after each digit, so n is at most 2^53 before the next step and n * 10 + 9 cannot
        // overflow 64 bits. "partie-12" gives 12, "partie-12a" gives 0.
        if (n > kMaxIdNumber) return 0;
    }
    return n;
}

// Whether two saved games are the same game as it lies, whatever the options and the time.
bool SameGame(const SavedGame& a, const SavedGame& b) {
    return a.pictureFile == b.pictureFile && a.screen == b.screen && a.grid == b.grid &&
           a.pieces == b.pieces;
}

// Cuts at the last dot only: "a.b.morcel" gives "a.b".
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
    // Formatted once, before any name is tried, so each attempt writes the same text.
    const std::string text = Format(game);
    if (kept.empty()) {
        std::uint64_t last = 0;
        // Counts on from the highest number and leaves gaps unfilled: with partie-3 and partie-7
        // present, partie-8 is tried first.
        for (const std::string& name : names) last = std::max(last, IdNumber(StemOf(name)));
        // Near the limit the count restarts from 1. Otherwise the last of the tries could pass
        // kMaxIdNumber, and IdNumber would read that name as 0.
        if (last >= kMaxIdNumber - kMaxNameTries) last = 0;
        // A name held by anything, a file of another window made a moment ago too, is passed.
        for (int tries = 0; kept.empty(); ++tries) {
            const std::string candidate = kPrefix + std::to_string(last + 1 + std::uint64_t(tries));
            // A false result means the name is taken, and the next number is tried.
            if (WriteNewFile(PathOf(candidate, kExtension), text)) {
                kept = candidate;
            } else if (tries + 1 >= kMaxNameTries) {
                throw FileError(Fill(Tr("%1 \"%2\" : %3."),
                                     {Tr("Impossible d'enregistrer le fichier"),
                                      PathOf(candidate, kExtension), Tr("le nom est déjà pris")}));
            }
        }
    } else {
        WriteFileAtomically(PathOf(kept, kExtension), text, kSavedGameHeader);
    }
    if (board != nullptr && board->Width() > 0 && board->Height() > 0) {
        // The longer side becomes kThumbnailSize, whether that shrinks or enlarges: 1600 x 900
        // gives 160 x 90, and 80 x 40 gives 160 x 80.
        const double scale =
            double(kThumbnailSize) / double(std::max(board->Width(), board->Height()));
        // Rounded to the nearest pixel and at least 1, since a very flat board would otherwise
        // round to a side of 0.
        const int w = std::max(1, int(board->Width() * scale + 0.5));
        const int h = std::max(1, int(board->Height() * scale + 0.5));
        Bitmap thumbnail(w, h);
        SmoothStretch(thumbnail, thumbnail.Bounds(), *board);
        try {
            WriteFileAtomically(PathOf(kept, kThumbnailExtension), EncodePng(thumbnail));
        } catch (const FileError&) {
            // The game is kept; an older thumbnail would show another board.
            RemoveFile(PathOf(kept, kThumbnailExtension));
        }
    }

    // Past the bound the games played longest ago go, never the one just kept.
    names = ListFiles(folder_, {kExtension});
    // The folder was listed again just above, so the count includes the file written by this call.
    if (names.size() > kMaxGames) {
        std::vector<std::pair<std::int64_t, std::string>> byAge;
        for (const std::string& name : names) {
            const std::string stem = StemOf(name);
            if (stem != kept)
                byAge.push_back({FileModifiedSeconds(PathOf(stem, kExtension)), stem});
        }
        // Pairs sort by time first, then by stem as text, so among equal times partie-10 goes
        // before partie-9.
        std::sort(byAge.begin(), byAge.end());
        // Removes just the excess: with 203 files and a bound of 200, i runs over 0, 1 and 2.
        for (std::size_t i = 0; i + kMaxGames < names.size() && i < byAge.size(); ++i)
            Remove(byAge[i].second);
    }
    return kept;
}

// List puts the last played first, so the first match is the newest. Its entries carry no pieces,
// which is why each readable game is read a second time to be compared.
std::string GamesInProgress::Find(const SavedGame& game) const {
    for (const GameInProgress& g : List()) {
        if (!g.readable) continue;
        const std::optional<SavedGame> kept = Read(g.id);
        if (kept && SameGame(*kept, game)) return g.id;
    }
    return {};
}

std::unique_ptr<Bitmap> GamesInProgress::ReadThumbnail(const std::string& path) {
    if (path.empty()) return nullptr;
    try {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(path, kMaxThumbnailBytes);
        // The signature and the header chunk, whose width and height come first, big-endian.
        constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // 24 bytes reach the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
        // type, then 4 each for width and height.
        if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin()) ||
            !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR"))
            return nullptr;
        const auto side = [&](std::size_t at) {
            return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
                   std::uint32_t(bytes[at + 2]) << 8 | std::uint32_t(bytes[at + 3]);
        };
        // Judged from the header before decoding, so a small file that declares huge sides never
        // reaches the decoder.
        if (side(16) > std::uint32_t(kMaxThumbnailSide) ||
            side(20) > std::uint32_t(kMaxThumbnailSide))
            return nullptr;
        Picture picture = DecodePicture(PictureKind::Png, bytes.data(), bytes.size(),
                                        {kThumbnailSize, kThumbnailSize});
        if (!picture.pixels || picture.pixels->Empty()) return nullptr;
        // The decoded picture is measured again, as it may still be larger than the size asked
        // for.
        if (picture.pixels->Width() <= kThumbnailSize && picture.pixels->Height() <= kThumbnailSize)
            return std::move(picture.pixels);
        const double scale = double(kThumbnailSize) /
                             double(std::max(picture.pixels->Width(), picture.pixels->Height()));
        auto shown =
            std::make_unique<Bitmap>(std::max(1, int(picture.pixels->Width() * scale + 0.5)),
                                     std::max(1, int(picture.pixels->Height() * scale + 0.5)));
        SmoothStretch(*shown, shown->Bounds(), *picture.pixels);
        return shown;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// A missing file, a malformed one and a game that is not whole all give the same empty result, so
// callers need a single test.
std::optional<SavedGame> GamesInProgress::Read(const std::string& id) const {
    if (!Enabled() || id.empty()) return std::nullopt;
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
        // An entry that Read refuses is still added, with the defaults of its fields, its time and
        // any thumbnail.
        GameInProgress g;
        g.id = StemOf(name);
        g.lastPlayed = FileModifiedSeconds(PathOf(g.id, kExtension));
        const std::string thumbnail = PathOf(g.id, kThumbnailExtension);
        if (FileExists(thumbnail)) g.thumbnailPath = thumbnail;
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
                         // Among equal times the higher number comes first, compared as a number:
                         // partie-12 before partie-9. Names without a number count as 0 and keep
                         // the folder listing's order.
                         return IdNumber(a.id) > IdNumber(b.id);
                     });
    return games;
}

void GamesInProgress::Remove(const std::string& id) {
    if (!Enabled() || id.empty()) return;
    RemoveFile(PathOf(id, kExtension));
    RemoveFile(PathOf(id, kThumbnailExtension));
    // Forgetting the id makes the next Keep of the game in play take a new name instead of
    // reviving the removed one.
    if (current == id) current.clear();
}

}  // namespace morcel
