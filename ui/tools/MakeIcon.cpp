// Writes the program's icon as a PNG file: MakeIcon <size> <file>.
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "ui/PuzzleIcon.h"

// Checks both arguments before drawing anything; exits with 2 when they are unusable, 1 when the
// image cannot be saved.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <size> <file.png>\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[1]);
    // Text with no leading number, such as "abc", comes out of atoi as 0 and is refused here.
    if (size < 8 || size > 1024) {
        std::fprintf(stderr, "size out of range: %s\n", argv[1]);
        return 2;
    }
    // The format is named outright, so the file's extension does not choose it.
    if (!morcel::DrawPuzzleIcon(size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
