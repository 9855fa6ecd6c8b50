// The whole game's peak memory for one new game dealt from a picture file, without a window:
// prints the piece count, the table's size and VmHWM, then VmHWM once the pieces' detail is cut.
// `make FILE W H` writes a photo-like JPEG of W x H pixels to measure with.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "game/Game.h"
#include "game/tests/FakeWindow.h"
#include "platform/Files.h"
#include "platform/Heaps.h"
#include "platform/PictureFile.h"

namespace {

// Scans the status file for the line that starts with the key and a colon; atol then skips the
// blanks before the number and stops at the unit after it. Gives -1 when no line matches or the
// file can't be opened.
long StatusKib(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atol(line.c_str() + prefix.size());
    return -1;
}

int MakePhoto(const std::string& path, int w, int h) {
    morcel::Bitmap picture(w, h);
    // A fixed seed, so the same W and H give the same pixels on each run.
    std::mt19937 noise(7);
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = picture.Row(y);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t grain = noise() & 0x1F;
            // The terms keep each channel within its byte, so the shifts below can't spill into a
            // neighbour: red reaches at most 20 + 179 + 31 = 230, blue 40 + 127 = 167.
            const std::uint32_t r = 20 + (x * 180) / w + grain;
            const std::uint32_t g = 20 + (y * 180) / h + ((x / 97 + y / 61) & 0x1F);
            const std::uint32_t b = 40 + ((x * y / 4093) & 0x7F);
            row[x] = (r << 16) | (g << 8) | b;
        }
    }
    std::ofstream(path, std::ios::binary) << morcel::EncodeJpeg(picture, 88);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace morcel;
    // The allocator set up as the program sets it up.
    KeepFewHeaps();
    if (argc == 5 && std::string(argv[1]) == "make")
        return MakePhoto(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc < 3) {
        std::fprintf(stderr, "usage: morcel_memory PICTURE COUNT [BOARD_W BOARD_H]\n");
        return 2;
    }
    const std::string path = argv[1];
    const int count = std::atoi(argv[2]);
    FakeWindow window;
    window.boardWidth = argc > 4 ? std::atoi(argv[3]) : 1920;
    window.boardHeight = argc > 4 ? std::atoi(argv[4]) : 1080;
    window.screenWidth = window.boardWidth;
    FakeClock clock;
    Game game(window, clock);
    game.FormCreate();
    window.onChooser = [&] {
        PictureChooser& chooser = game.Form3();
        chooser.MoveTo(ExtractFilePath(path));
        if (!chooser.SelectFile(ExtractFileName(path))) return ModalResult::Cancel;
        chooser.FileListBox1Click();
        return ModalResult::Ok;
    };
    if (count >= 12) {
        game.Options().Form2.PieceSize = kChosenCountItem;
        game.Options().Form2.ChosenCount = count;
    } else {
        game.Options().Form2.PieceSize = count;  // 0..3, the four sizes
    }
    game.FormActivate();
    if (game.Table().Pool == nullptr) {
        std::fprintf(stderr, "no game dealt\n");
        return 1;
    }
    std::printf("pieces %d table %d x %d VmHWM %.1f MiB VmRSS %.1f MiB\n", game.Layout().PieceCount,
                game.Table().Board->Width(), game.Table().Board->Height(),
                StatusKib("VmHWM") / 1024.0, StatusKib("VmRSS") / 1024.0);
    // The four sizes cut their pieces' detail when the view first zooms in past the table.
    game.CutDetail();
    const DetailSet* detail = game.Table().Detail.get();
    std::printf("with the detail (%.2f pixels a table pixel, %.1f MiB) VmHWM %.1f MiB\n",
                detail ? detail->Scale : 1.0, detail ? detail->Bytes() / 1048576.0 : 0.0,
                StatusKib("VmHWM") / 1024.0);
    return 0;
}
