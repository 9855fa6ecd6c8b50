// The picture chooser (Form3, "Choix d'une image"): drive, directory and file lists with a
// thumbnail, showing and driving the game's chooser model.
#pragma once

#include <QDialog>
#include <QImage>
#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace morcel {

class BevelPanel;
class Game;

class PictureChooserDialog : public QDialog {
  public:
    PictureChooserDialog(Game& game, QWidget* parent);

    // Shows the model's drive, directory, files, selection, thumbnail and size text.
    void Refresh();

    // The player's actions, as the lists report them. Paths are the file system's bytes; the
    // QString forms encode a path as the file system's names are encoded.
    void PickDrive(const std::string& root);
    void PickDrive(const QString& root);
    void EnterDirectory(const std::string& path);
    void EnterDirectory(const QString& path);
    void PickFile(int index);

    QComboBox* DriveComboBox1() const { return drives_; }
    QTreeWidget* DirectoryListBox1() const { return directories_; }
    QListWidget* FileListBox1() const { return files_; }
    BevelPanel* Panel1() const { return panel_; }
    QLabel* Image1() const { return image_; }
    QLabel* RefusalLabel() const { return refusal_; }
    QLabel* Label1() const { return size_; }

    // The design size, the smallest the dialog takes.
    static constexpr int kClientWidth = 545;
    static constexpr int kClientHeight = 248;
    // The longest side of the thumbnail in an enlarged dialog.
    static constexpr int kThumbnailLimit = 480;

  protected:
    void showEvent(QShowEvent* event) override;
    // OK waits for the last selection's picture; Cancel abandons any read in progress.
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;
    // The file list's keys while nothing is selected: the first one selects a file.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void RefreshDrives();
    void RefreshDirectories();
    void RefreshFiles();
    void RefreshPicture();
    // Lays the controls out over the dialog's size; the thumbnail follows its panel.
    void Arrange();
    void PlaceThumbnail();
    // Shows the picture read in the background once its read ends.
    void WatchReading();

    Game& game_;
    QComboBox* drives_;
    QTreeWidget* directories_;
    QListWidget* files_;
    BevelPanel* panel_;
    QLabel* image_;
    // The reader's reason for a refused file, where the thumbnail would be.
    QLabel* refusal_;
    QLabel* size_;
    QPushButton* ok_;
    QPushButton* cancel_;
    // The game's thumbnail, and for a larger panel the picture shrunk to kThumbnailLimit
    // logical pixels at most (at the screen's pixel ratio); null when no thumbnail shows.
    QImage small_;
    QImage large_;
    bool syncing_ = false;
    QTimer* reading_;
};

}  // namespace morcel
