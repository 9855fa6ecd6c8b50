// PNG writing read back by the PNG reader, and the folders a folder of saved games needs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/Files.h"
#include "platform/PictureFile.h"
#include "platform/PngWriter.h"
#include "platform/tests/TempFolder.h"

namespace morcel {
namespace {

TEST(PngWriter, WhatIsWrittenReadsBackPixelForPixel) {
    // 1 x 1 is the smallest picture the writer is given here; an empty one is refused at the end
    // of the test.
    for (const auto& size : {std::pair{1, 1}, std::pair{7, 3}, std::pair{160, 90}}) {
        Bitmap b(size.first, size.second);
        // Each channel follows its own formula, so swapped channels, rows or columns show up. At x
        // = 1, y = 1 the pixel is 0x255B1A.
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                b.Row(y)[x] = std::uint32_t((x * 37 & 0xFF) << 16 | (y * 91 & 0xFF) << 8 |
                                            ((x + y) * 13 & 0xFF));
        const std::string png = EncodePng(b);
        const auto back = DecodePng(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
        // The sizes must match before the loop below, which indexes the decoded rows by the
        // source's width and height.
        ASSERT_EQ(back->Width(), b.Width());
        ASSERT_EQ(back->Height(), b.Height());
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                ASSERT_EQ(back->Row(y)[x] & 0xFFFFFF, b.Row(y)[x]) << x << "," << y;
    }
    EXPECT_THROW(EncodePng(Bitmap(0, 0)), FileError);
}

TEST(PngWriter, FoldersAreMadeWithTheirParentsAndFilesRemoved) {
    TempFolder t;
    const std::string deep = JoinPath(t.path(), "a/b/c");
    MakeFolders(deep);
    EXPECT_TRUE(DirectoryExists(deep));
    MakeFolders(deep);  // already there
    const std::string file = JoinPath(deep, "f.txt");
    WriteFileAtomically(file, "x");
    EXPECT_GT(FileModifiedSeconds(file), 0);
    EXPECT_EQ(FileModifiedSeconds(JoinPath(deep, "none")), 0);
    // A plain file stands where a parent folder is needed, so this has to fail.
    EXPECT_THROW(MakeFolders(JoinPath(file, "under")), FileError);
    EXPECT_TRUE(RemoveFile(file));
    // The second call finds nothing to remove, which the result reports without throwing.
    EXPECT_FALSE(RemoveFile(file));
}

}  // namespace
}  // namespace morcel
