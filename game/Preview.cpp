// The picture preview: its two places and sizes, the menu command and the click that switches.
#include "game/Game.h"

namespace morcel {

void Game::PlacePreview(bool reduced) {
    int left = 2;
    int top = 2;
    int width = Form3.ThumbWidth + 4;
    int height = Form3.ThumbHeight + 4;
    if (!reduced) {
        const int pw = BoardPicture ? BoardPicture->Width() : 0;
        const int ph = BoardPicture ? BoardPicture->Height() : 0;
        // Client coordinates, logical pixels: the board lies 2 pixels below the client area's
        // top. The panel shows the picture at the board's own resolution.
        left = LogicalLength(PictureLeft) - 1;
        top = LogicalLength(PictureTop) + 1;
        width = LogicalLength(pw) + 2;
        height = LogicalLength(ph) + 2;
    }
    PreviewBounds = {left, top, left + width, top + height};
    Window().SetPreviewBounds(left, top, width, height);
    Window().RepaintPreview();
}

// "&Voir l'image" on the menu bar, captioned "&Cacher l'image" while the preview shows:
// shows or hides the preview.
void Game::VoirImageClick() {
    if (Menu(MenuItem::VoirImage).caption == "&Cacher l'image") {
        SetPreviewVisible(false);
        SetMenuCaption(MenuItem::VoirImage, "&Voir l'image");
        return;
    }
    PlacePreview(Form4.PictureDisplay != 0);
    SetPreviewVisible(true);
    SetMenuCaption(MenuItem::VoirImage, "&Cacher l'image");
}

// A click on the preview (Panel2's paint box): it switches between reduced and normal size,
// told apart by the left edge as PreviewStretched does.
void Game::Paintbox2Click() {
    PlacePreview(PreviewBounds.left >= 8);
}

}  // namespace morcel
