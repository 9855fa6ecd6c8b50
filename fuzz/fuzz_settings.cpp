// Feeds arbitrary bytes to the settings reader, checks that every value it gives stays within
// the ranges the rest of the game relies on, and that writing the value back and reading it
// again gives the same value.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/SavedGame.h"
#include "game/SettingsInvariants.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morcel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SavedGame parsed;
    try {
        parsed = SavedGame::Parse(text);
    } catch (const SavedGameError&) {
        return 0;  // not a settings file: nothing is applied
    }
    Check(BrokenSettingsInvariant(parsed).empty());
    // The value holds no more than the text could: one piece a piece line at most.
    Check(parsed.pieces.size() <= size / 2 + 1);
    Check(SavedGame::Parse(Format(parsed)) == parsed);
    return 0;
}
