// Feeds arbitrary bytes to the settings reader of a game as it stands at start-up, and checks
// that everything it filled stays within the ranges the rest of the game relies on.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/QuietWindow.h"
#include "game/Game.h"
#include "game/SettingsInvariants.h"
#include "platform/Files.h"

namespace {

std::string& StartDirectory() {
    static std::string dir = morcel::CurrentDirectory();
    return dir;
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morcel;
    // A small board keeps each run cheap; the reader does not depend on its size.
    QuietWindow window;
    const StillClock clock;
    Game g(window, clock);
    g.StartFolder = StartDirectory();
    g.ReadSettingsText(std::string(reinterpret_cast<const char*>(data), size));

    Check(BrokenSettingsInvariant(g).empty());
    Check(window.messages <= 1);

    // The picture line may move the chooser, and with it the process, to another folder.
    if (CurrentDirectory() != StartDirectory()) Check(::chdir(StartDirectory().c_str()) == 0);
    return 0;
}
