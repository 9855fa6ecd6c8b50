// The picture preview: its two places and sizes, the menu command and the click that switches.
#include "game/Game.h"
#include "platform/Translate.h"

namespace morcel {

void Game::PlacePreview(bool reduced) {
    int left = 2;
    int top = 2;
    int width = Form3.ThumbWidth + 4;
    int height = Form3.ThumbHeight + 4;
    if (!reduced) {
        const Bitmap* picture = pictures_.BoardPicture.get();
        const int pw = picture ? picture->Width() : 0;
        const int ph = picture ? picture->Height() : 0;
        // Client coordinates, logical pixels: the board lies 2 pixels below the client area's
        // top. The panel shows the picture at the board's own resolution.
        left = LogicalLength(layout_.PictureLeft) - 1;
        top = LogicalLength(layout_.PictureTop) + 1;
        width = LogicalLength(pw) + 2;
        height = LogicalLength(ph) + 2;
    }
    previewBounds_ = {left, top, left + width, top + height};
    // The reduced preview lies at 2, the normal one one pixel left of the picture: a picture
    // within 8 pixels of the board's edge is stretched as the reduced one is.
    previewStretched_ = left < 8;
    previewOnPicture_ = !reduced;
    Window().SetPreviewBounds(left, top, width, height);
    Window().RepaintPreview();
}

// "&Voir l'image" on the menu bar, captioned "&Cacher l'image" while the preview shows:
// shows or hides the preview.
void Game::VoirImageClick() {
    if (previewHideOffered_) {
        SetPreviewVisible(false);
        SetMenuCaption(MenuItem::VoirImage, Tr("&Voir l'image"));
        previewHideOffered_ = false;
        return;
    }
    PlacePreview(Form4.PictureDisplay != 0);
    SetPreviewVisible(true);
    SetMenuCaption(MenuItem::VoirImage, Tr("&Cacher l'image"));
    previewHideOffered_ = true;
}

// A click on the preview (Panel2's paint box): it switches between reduced and normal size,
// told apart as PreviewStretched does.
void Game::Paintbox2Click() {
    PlacePreview(!previewStretched_);
}

}  // namespace morcel
