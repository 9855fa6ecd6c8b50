// The picture chooser's state and handlers (Form3 "Choix d'une image"), without widgets.
//
// Selecting a file reads it for the board and keeps it; the new-game step takes the picture
// (TakePicture) once the player confirms. The chooser shows its messages through the window.
// The dialog reads in the background (StartReading, then TakeReadResult from its timer), so
// that it stays responsive and a new selection abandons the read in progress.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/GameWindow.h"
#include "platform/Bitmap.h"
#include "platform/PictureFile.h"

namespace morcel {

class PictureChooser {
  public:
    explicit PictureChooser(GameWindow& window);
    ~PictureChooser();
    PictureChooser(const PictureChooser&) = delete;
    PictureChooser& operator=(const PictureChooser&) = delete;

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
    // The same picture for an enlarged dialog: kLargeThumbMax logical pixels at most, in the
    // screen's device pixels, never enlarged.
    std::unique_ptr<Bitmap> LargeThumbnail;
    // The own size of the picture the thumbnails show.
    int ShownWidth = 0;
    int ShownHeight = 0;
    bool ThumbVisible = false;
    int ThumbLeft = 12;
    int ThumbTop = 12;
    int ThumbWidth = 136;
    int ThumbHeight = 136;
    // Label1: "Taille " w " x " h of the last picture loaded; empty at start.
    std::string SizeText;
    // Why the reader refused the selected file (not a picture it can read, too large), shown
    // where the thumbnail would be; "" when it was not refused. No game starts from it.
    std::string Refusal;

    bool FirstActivation = true;

    static constexpr int kPanelSize = 160;
    static constexpr int kThumbMax = 136;
    static constexpr int kLargeThumbMax = 480;

    // The selected file's full path, "" when none is selected.
    std::string FileName() const;

    // The chooser dialog is created: its lists start in startFolder (the current directory
    // when empty).
    void FormCreate(const std::string& startFolder);
    void FormActivate();
    // Previews and reads the selected file; the picture is kept until taken. Waits for the
    // read: StartReading and TakeReadResult are the same without waiting.
    void FileListBox1Click();
    // Starts reading the selected file on a worker thread; any read in progress is abandoned.
    void StartReading();
    // Shows what the last read gave (thumbnail, size, or a message) once it has ended; true
    // then. Rethrows FileError when the file could not be read.
    bool TakeReadResult();
    // Waits for the last read and shows what it gave.
    void FinishReading();
    // Whether the last selection is still being read.
    bool Reading() const;
    // Abandons every read in progress; what the chooser shows stays as it was.
    void AbandonReading();
    // While on (the dialog is shown), a new folder's first file and the first activation are
    // read in the background too.
    void ReadInBackground(bool on) { background_ = on; }
    void DirectoryListBox1Change();
    void DriveComboBox1Click();

    // Moves the directory list (and the process's current directory) to path and refills the
    // file list, then runs DirectoryListBox1Change. False, and nothing changed, when path
    // cannot be entered.
    bool ChangeDirectory(const std::string& path);
    // The same move without running any handler (a settings file's folder at start-up).
    bool MoveTo(const std::string& path);
    // Picks a drive: runs DriveComboBox1Click for the drive selected before, then moves the
    // directory list to the new drive's root.
    void ChangeDrive(const std::string& root);
    // Selects a file of the list by name; false when it is not listed. Runs no handler.
    bool SelectFile(const std::string& name);
    // Selects a file again without reading it (the game's picture after a cancelled new game);
    // when the panel spoke of another file, it is emptied and the next showing reads the
    // selection, so that the thumbnail and the size always speak of the file selected.
    bool Reselect(const std::string& name);

    // Whether a picture read by the last selection waits to be taken.
    bool HasPicture() const { return picture_.pixels != nullptr; }
    bool Refused() const { return !Refusal.empty(); }
    const Bitmap* HeldPicture() const { return picture_.pixels.get(); }
    // The picture the last selection read; the chooser keeps none afterwards.
    Picture TakePicture();

    // The thumbnail size for a w x h picture (`most` at most, never enlarged).
    static void ThumbnailSize(int w, int h, int& tw, int& th, int most = kThumbMax);

  private:
    struct Read;
    void Apply(Read& read);
    // Reads the selected file: in the background while the dialog is shown, else at once.
    void ReadSelection();
    bool background_ = false;
    // The file the thumbnail, the size or the refusal speak of.
    std::string shownFile_;

    GameWindow& window_;
    Picture picture_;
    // The reads started, the last one for the current selection; earlier ones are abandoned
    // and let go once they end.
    std::vector<std::unique_ptr<Read>> reads_;
    // What the thumbnail showed before the reads in progress began.
    struct Shown {
        bool visible = false;
        int width = kThumbMax;
        int height = kThumbMax;
    } shownBefore_;
};

}  // namespace morcel
