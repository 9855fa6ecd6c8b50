// What the window shows as the game last set it: the menus' captions and states, the status
// texts, the preview's place and the help text; and the window's measures of the board (its
// pixel ratio). Every part that changes what the window shows goes through it.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "game/Announcements.h"
#include "game/GameState.h"
#include "game/GameWindow.h"
#include "platform/Geometry.h"
#include "platform/RichText.h"

namespace morcel {

class Chronometer;
class PictureChooser;

// A menu item as the window shows it; the game keeps the model, the window mirrors it.
struct MenuState {
    std::string caption;
    bool enabled = true;
    bool checked = false;  // for the checkable items only
};

// The help file's name, looked for in the start folder.
inline constexpr const char* kHelpFileName = "Morcel.rtf";

// A length in logical pixels as board pixels at this ratio, rounded, ties to the even one.
int DeviceLength(int logical, double ratio);

class WindowModel {
  public:
    WindowModel(GameWindow& window, const GameState& state, const PictureChooser& chooser);

    // The board's size: the table's framebuffer, or the window's board before there is one.
    int BoardWidth() const;
    int BoardHeight() const;
    // The part of the table in view, where pieces land that the game moves for the player:
    // all of it unless the view shows less.
    Rect RoomInView() const;

    const MenuState& Menu(MenuItem item) const { return menus_[std::size_t(item)]; }
    const std::array<MenuState, kMenuItemCount>& Menus() const { return menus_; }
    void SetMenuEnabled(MenuItem item, bool enabled);
    void SetMenuCaption(MenuItem item, const std::string& caption);
    void SetMenuChecked(MenuItem item, bool checked);
    // "&Voir l'image" and "&Solution" off while no game is in play, on again for a game.
    void DisableGameMenus(bool flag);
    // Whether the options let a game enable "&Voir l'image" ("Ne pas afficher" does not) and
    // "&Solution" (its permission box): a game enables only what they allow.
    void AllowGameMenus(bool preview, bool solution);
    void SetTimerEnabled(bool enabled);
    // Panel7, the chronometer, and Panel8, the count of pieces.
    void SetTimeText(const std::string& text);
    void SetPiecesText(const std::string& text);
    const std::string& PiecesText() const { return piecesText_; }
    // Whether "&Montrer seulement les bords" is on: while it hides pieces of a game in play,
    // the count of pieces says so.
    void SetEdgeFilterOn(bool on);
    // Shows the count of placed pieces in the status bar and gives it; 0 without pieces.
    int ShowPlacedCount();
    // The count of pieces alone, as a game shows it before any is placed; nothing placed yet
    // has been told.
    void ShowPieceTotal();
    // What changes on the table, told to a screen reader; a placement is told by the count.
    Announcements& Announcer() { return announcements_; }

    // Device pixels per logical pixel of the board; 1 when the window reports no usable ratio.
    double PixelRatio() const;
    // A length in logical pixels as board pixels, and back; both the identity at a ratio of 1.
    int DeviceLength(int logical) const;
    int LogicalLength(int device) const;

    // ---- The preview (Preview.cpp): Panel2, in the main window's client coordinates.
    void SetPreviewVisible(bool visible);
    // Places the preview reduced (the thumbnail's size at the top-left corner) or at the
    // board picture's own size over the picture's place.
    void PlacePreview(bool reduced);
    // Puts the preview back where it was, as it painted then.
    void RestorePreviewPlace(const Rect& bounds, bool stretched, bool onPicture);
    const Rect& PreviewBounds() const { return previewBounds_; }
    // The preview paints BoardPicture stretched over its area (reduced) or unscaled (normal).
    // A picture within 8 pixels of the board's left edge counts as reduced.
    bool PreviewStretched() const { return previewStretched_; }
    // The preview lies over the picture's own place on the table (normal size, or the finished
    // picture), not in the corner: a view of the table shows it where it shows that place.
    bool PreviewOnPicture() const { return previewOnPicture_; }
    // Whether the preview command offers to hide the preview ("&Cacher l'image").
    bool PreviewHideOffered() const { return previewHideOffered_; }
    // The preview command captioned "&Voir l'image", offering to show the preview again.
    void OfferPreviewShow();
    // "&Voir l'image": shows the preview (reduced or not) or hides it; a click on the preview
    // switches its size.
    void TogglePreview(bool reduced);
    void SwitchPreviewSize();

    // ---- The help panel and the About box (Help.cpp).
    // Reads the help file of the game's language, or the French one, from the start folder,
    // else the data folder; a file that cannot be read counts as none.
    void LoadHelp(const std::string& startFolder);
    void SetDataFolder(std::string folder) { dataFolder_ = std::move(folder); }
    const RichDocument& HelpDocument() const { return helpText_; }
    bool HelpLoaded() const { return helpLoaded_; }
    void SetHelpLoaded(bool loaded) { helpLoaded_ = loaded; }
    // Shows the help panel, centred, holding the clock with "Pause automatique"; hides it.
    void ShowHelp(Chronometer& chronometer);
    void HideHelp(Chronometer& chronometer);
    void ShowAbout(Chronometer& chronometer);

  private:
    void ShowPiecesText();

    GameWindow& window_;
    const GameState& state_;
    const PictureChooser& chooser_;

    std::array<MenuState, kMenuItemCount> menus_;
    std::string piecesText_;  // Panel8 as the game last set it
    bool edgeFilterOn_ = false;
    bool previewAllowed_ = true;
    bool solutionAllowed_ = true;
    Announcements announcements_{window_};
    Rect previewBounds_{12, 44, 12 + 149, 44 + 121};
    bool previewStretched_ = true;
    bool previewOnPicture_ = false;
    bool previewHideOffered_ = false;
    RichDocument helpText_;
    bool helpLoaded_ = false;
    std::string dataFolder_;
};

}  // namespace morcel
