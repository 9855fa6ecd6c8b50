// Feeds arbitrary bytes to the settings reader of a game as it stands at start-up, and checks
// that everything it filled stays within the ranges the rest of the game relies on.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/tests/GameFixture.h"
#include "platform/Files.h"

namespace {

std::string& StartDirectory() {
    static std::string dir = morcel::CurrentDirectory();
    return dir;
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Left out of the coverage feedback: it scans the whole table on every run and would
// otherwise cost more than the reader itself.
__attribute__((no_sanitize("coverage"))) void CheckGame(const morcel::Game& g) {
    using namespace morcel;
    Check(g.SavedColumns >= 0 && g.SavedColumns <= kMaxSavedGrid);
    Check(g.SavedRows >= 0 && g.SavedRows <= kMaxSavedGrid);
    for (const auto& row : g.Pieces) {
        for (const auto& cell : row) {
            Check(cell.LeftSide <= 2 && cell.TopSide <= 2 && cell.RightSide <= 2 &&
                  cell.BottomSide <= 2);
            Check(cell.Rotation >= 0 && cell.Rotation <= 3);
            Check(cell.StartRotation >= 0 && cell.StartRotation <= 3);
            Check(cell.SavedPlaced == 0 || cell.SavedPlaced == 1);
        }
    }
    Check(g.Form4.PictureDisplay >= 0 && g.Form4.PictureDisplay <= 2);
    Check(g.Form4.MagneticGrid >= 0 && g.Form4.MagneticGrid <= 1);
    Check(g.Form4.Speed >= 0 && g.Form4.Speed <= 3);
    Check(g.Form4.RotationItem >= 0 && g.Form4.RotationItem <= 1);
    Check(g.SolutionSpeed == g.Form4.Speed);
    Check(g.Form2.PieceSize >= 0 && g.Form2.PieceSize <= 3);
    Check(g.Form2.CutShade >= 0 && g.Form2.CutShade <= 1);
    Check(g.SnapDistance == 12);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morcel;
    // A small board keeps each run cheap; the reader does not depend on its size.
    GameFixture f(16, 16, 640);
    Game& g = f.game;
    g.StartFolder = StartDirectory();
    g.ReadSettingsText(std::string(reinterpret_cast<const char*>(data), size));

    CheckGame(g);
    Check(f.window.messages.size() <= 1);

    // The picture line may move the chooser, and with it the process, to another folder.
    if (CurrentDirectory() != StartDirectory()) Check(::chdir(StartDirectory().c_str()) == 0);
    return 0;
}
