// The picture preview: its two places and sizes, the menu command and the click that switches.
#include "game/PictureChooser.h"
#include "game/WindowModel.h"
#include "platform/Translate.h"

namespace morcel {

void WindowModel::PlacePreview(bool reduced) {
    int left = 2;
    int top = 2;
    int width = chooser_.ThumbWidth + 4;
    int height = chooser_.ThumbHeight + 4;
    if (!reduced) {
        const Bitmap* picture = state_.pictures.BoardPicture.get();
        const int pw = picture ? picture->Width() : 0;
        const int ph = picture ? picture->Height() : 0;
        // Client coordinates, logical pixels: the board lies 2 pixels below the client area's
        // top. The panel shows the picture at the board's own resolution.
        left = LogicalLength(state_.layout.PictureLeft) - 1;
        top = LogicalLength(state_.layout.PictureTop) + 1;
        width = LogicalLength(pw) + 2;
        height = LogicalLength(ph) + 2;
    }
    previewBounds_ = {left, top, left + width, top + height};
    // The reduced preview lies at 2, the normal one one pixel left of the picture: a picture
    // within 8 pixels of the board's edge is stretched as the reduced one is.
    previewStretched_ = left < 8;
    previewOnPicture_ = !reduced;
    window_.SetPreviewBounds(left, top, width, height);
    window_.RepaintPreview();
}

void WindowModel::RestorePreviewPlace(const Rect& bounds, bool stretched, bool onPicture) {
    previewBounds_ = bounds;
    previewStretched_ = stretched;
    previewOnPicture_ = onPicture;
    window_.SetPreviewBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
    window_.RepaintPreview();
}

void WindowModel::SetPreviewVisible(bool visible) {
    window_.SetPreviewVisible(visible);
}

void WindowModel::OfferPreviewShow() {
    SetMenuCaption(MenuItem::VoirImage, Tr("&Voir l'image"));
    previewHideOffered_ = false;
}

// "&Voir l'image" on the menu bar, captioned "&Cacher l'image" while the preview shows:
// shows or hides the preview.
void WindowModel::TogglePreview(bool reduced) {
    if (previewHideOffered_) {
        SetPreviewVisible(false);
        OfferPreviewShow();
        return;
    }
    PlacePreview(reduced);
    SetPreviewVisible(true);
    SetMenuCaption(MenuItem::VoirImage, Tr("&Cacher l'image"));
    previewHideOffered_ = true;
}

// A click on the preview (Panel2's paint box): it switches between reduced and normal size,
// told apart as PreviewStretched does.
void WindowModel::SwitchPreviewSize() {
    PlacePreview(!previewStretched_);
}

}  // namespace morcel
