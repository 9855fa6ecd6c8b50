// The picture chooser's state and handlers (Form3 "Choix d'une image"), without widgets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"

namespace morcel {

class Game;

class PictureChooser {
  public:
    explicit PictureChooser(Game& game) : game_(game) {}

    // DriveComboBox1: the drive roots and the current one.
    std::string Drive;
    // DirectoryListBox1: the directory shown (absolute path).
    std::string Directory;
    // FileListBox1: the picture files of Directory (".bmp", ".jpg", ".jpeg", ".jpe", ".png",
    // ".webp", any case), by name.
    std::vector<std::string> Files;
    int SelectedIndex = -1;

    // Image1 inside the 160 x 160 Panel1: the thumbnail picture and its place.
    std::unique_ptr<Bitmap> Thumbnail;  // already scaled to ThumbWidth x ThumbHeight
    bool ThumbVisible = false;
    int ThumbLeft = 12;
    int ThumbTop = 12;
    int ThumbWidth = 136;
    int ThumbHeight = 136;
    // Label1: "Taille " w " x " h of the last picture loaded; empty at start.
    std::string SizeText;

    bool FirstActivation = true;

    static constexpr int kPanelSize = 160;
    static constexpr int kThumbMax = 136;

    // The selected file's full path, "" when none is selected.
    std::string FileName() const;

    void FormCreate();
    void FormActivate();
    // Previews and loads the selected file into the game's SourcePicture.
    void FileListBox1Click();
    void DirectoryListBox1Change();
    void DriveComboBox1Click();

    // Moves the directory list (and the process's current directory) to path and refills the
    // file list, then runs DirectoryListBox1Change. False, and nothing changed, when path
    // cannot be entered.
    bool ChangeDirectory(const std::string& path);
    // Picks a drive: runs DriveComboBox1Click for the drive selected before, then moves the
    // directory list to the new drive's root.
    void ChangeDrive(const std::string& root);
    // Selects a file of the list by name; false when it is not listed. Runs no handler.
    bool SelectFile(const std::string& name);

    // The thumbnail size for a w x h picture (136 at most, never enlarged).
    static void ThumbnailSize(int w, int h, int& tw, int& th);

  private:
    Game& game_;
};

}  // namespace morcel
