// The album's bitmaps and its strips by name.
#include <gtest/gtest.h>

#include "sprites/Album.h"
#include "sprites/tests/SpriteScene.h"

namespace morcel {
namespace {

TEST(Album, KeepsItsOwnCopiesOfThePicture) {
    Bitmap board(6, 4);
    auto picture = std::make_unique<Bitmap>(6, 4);
    picture->GetCanvas().BrushColor = 0x123456;
    picture->GetCanvas().FillRect(picture->Bounds());
    TAlbum album(board.GetCanvas(), *picture);
    // The source is destroyed before any check, so the pixels read below can only come from
    // bitmaps the album holds itself.
    picture.reset();
    EXPECT_EQ(album.Width(), 6);
    EXPECT_EQ(album.Height(), 4);
    // The last pixel of the 6 x 4 picture shows that the copy reaches the far corner.
    EXPECT_EQ(album.Background().Pixel(5, 3), 0x123456u);
    EXPECT_EQ(album.Work().Pixel(0, 0), 0x123456u);
    EXPECT_NE(&album.Background(), &album.Work());
    EXPECT_EQ(album.Work().GetCanvas().BrushColor, clWhite);
    EXPECT_EQ(album.Work().GetCanvas().FontColor, clBlack);
}

TEST(Album, StripsByNameFirstAddedWins) {
    test::Scene scene;
    Bitmap a(4, 3);
    Bitmap b(7, 5);
    // The two strips whose names differ only in case have different frame sizes, so a width of 4
    // below identifies the first.
    scene.album->AddStrip("p12", a, 1, 1, 1, 4, 3, 0, clBlack);
    scene.album->AddStrip("P12", b, 1, 1, 1, 7, 5, 0, clBlack);
    scene.album->AddStrip("Été", b, 1, 1, 1, 7, 5, 0, clBlack);
    ASSERT_EQ(scene.album->Strips().size(), 3u);
    EXPECT_EQ(scene.album->Strips()[1].first, "P12");
    EXPECT_EQ(scene.album->Strips()[2].first, "ÉTé");  // only a to z are upper-cased

    TToon* found = scene.album->FindStrip("P12");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, scene.album->Strips()[0].second.get());
    EXPECT_EQ(scene.album->FindStrip("p12"), found);
    EXPECT_EQ(found->FrameWidth, 4);
    // Lookup leaves the accented letters as they are, so this name differs from the stored one in
    // both of them.
    EXPECT_EQ(scene.album->FindStrip("éTÉ"), nullptr);
    // A mere prefix of a stored name is no match.
    EXPECT_EQ(scene.album->FindStrip("P1"), nullptr);
    EXPECT_EQ(scene.album->FindStrip(""), nullptr);

    scene.album->SetStripOffset("p12", 3, -4);
    // An unknown name must be passed over without touching the other strips.
    scene.album->SetStripOffset("missing", 9, 9);
    EXPECT_EQ(found->OffsetX, 3);
    EXPECT_EQ(found->OffsetY, -4);
    // The offset went to the first strip of that name only.
    EXPECT_EQ(scene.album->Strips()[1].second->OffsetX, 0);
}

}  // namespace
}  // namespace morcel
