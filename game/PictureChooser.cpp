// The picture chooser's model: drive, directory and file lists, the thumbnail and the reading
// of the selected picture.
#include "game/PictureChooser.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/PictureFile.h"
#include "platform/Resample.h"

namespace morcel {

namespace {

const char* const kDriveNotReady = "Lecteur de CD-ROM ou de Disquette non prêt";

std::vector<std::string> PictureFilesOf(const std::string& folder) {
    return ListFiles(folder, PictureExtensions());
}

// The absolute folder the player goes to, with "." and ".." taken as written and the links on
// the way kept: going up from a linked folder leads back where the player came from, not into
// the link's target.
std::string LogicalPath(const std::string& current, const std::string& folder) {
    std::filesystem::path path(folder);
    if (path.is_relative()) {
        path = std::filesystem::path(current.empty() ? CurrentDirectory() : current) / path;
    }
    std::string normal = path.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == kPathSeparator) normal.pop_back();
    return normal;
}

// Moves the lists and the process to folder; the drive list follows the directory. False, and
// nothing changed, when the folder cannot be entered.
bool Enter(PictureChooser& chooser, const std::string& folder) {
    const std::string path = LogicalPath(chooser.Directory, folder);
    try {
        SetCurrentDirectory(path);
    } catch (const FileError&) {
        return false;
    }
    chooser.Directory = path;
    chooser.Drive = DriveOf(chooser.Directory);
    chooser.Files = PictureFilesOf(chooser.Directory);
    chooser.SelectedIndex = -1;
    return true;
}

}  // namespace

std::string PictureChooser::FileName() const {
    if (SelectedIndex < 0 || SelectedIndex >= int(Files.size())) return {};
    return JoinPath(Directory, Files[std::size_t(SelectedIndex)]);
}

// The chooser dialog is created: its lists start in the start folder.
void PictureChooser::FormCreate(const std::string& startFolder) {
    FirstActivation = true;
    // The lists start where the program started, which is where the settings file lies.
    Directory = startFolder.empty() ? CurrentDirectory() : startFolder;
    Drive = DriveOf(Directory);
    Files = PictureFilesOf(Directory);
    SelectedIndex = -1;
}

// The chooser dialog is shown: the first time, the selected file is loaded.
void PictureChooser::FormActivate() {
    if (!FirstActivation) return;
    FirstActivation = false;
    FileListBox1Click();
}

// A file chosen in the chooser's file list: it is loaded and its thumbnail shown.
void PictureChooser::FileListBox1Click() {
    if (Files.empty()) return;
    const std::string path = FileName();
    if (path.empty()) return;
    if (!DriveReady(Drive)) {
        window_.ShowMessage(kDriveNotReady);
        return;
    }

    const bool wasVisible = ThumbVisible;
    const int oldWidth = ThumbWidth;
    const int oldHeight = ThumbHeight;
    ThumbVisible = false;
    ThumbWidth = kThumbMax;
    ThumbHeight = kThumbMax;

    Picture picture;
    try {
        // Nothing larger than the board is ever shown at 1:1, so no more is read.
        picture = LoadPicture(path, {window_.BoardWidth(), window_.BoardHeight()});
    } catch (const InvalidPicture&) {
        Thumbnail.reset();
        return;
    } catch (const PictureTooLarge& e) {
        // Nothing was read: the chooser shows what it showed before.
        ThumbVisible = wasVisible;
        ThumbWidth = oldWidth;
        ThumbHeight = oldHeight;
        window_.ShowMessage(e.what());
        return;
    }
    if (!picture.pixels) {
        Thumbnail.reset();
        return;
    }

    const int w = picture.width;
    const int h = picture.height;
    int tw = 0;
    int th = 0;
    ThumbnailSize(w, h, tw, th);
    auto thumbnail = std::make_unique<Bitmap>(tw, th);
    // Averaged like the board picture, so that fine detail does not turn to moiré.
    SmoothStretch(*thumbnail, thumbnail->Bounds(), *picture.pixels);

    picture_ = {};  // the old picture goes before the new one is kept
    picture_ = std::move(picture);
    Thumbnail = std::move(thumbnail);
    ThumbWidth = tw;
    ThumbHeight = th;
    SizeText = "Taille " + std::to_string(w) + " x " + std::to_string(h);
    ThumbLeft = (kPanelSize - tw) / 2;
    ThumbTop = (kPanelSize - th) / 2;
    ThumbVisible = true;
}

// Another folder chosen in the chooser's folder list: its first file is selected and loaded.
void PictureChooser::DirectoryListBox1Change() {
    if (!DriveReady(Drive)) {
        window_.ShowMessage(kDriveNotReady);
        return;
    }
    SelectedIndex = Files.empty() ? -1 : 0;
    FileListBox1Click();
}

// Another drive chosen in the chooser's drive list: a drive that is not ready is reported.
void PictureChooser::DriveComboBox1Click() {
    if (!DriveReady(Drive)) window_.ShowMessage(kDriveNotReady);
}

bool PictureChooser::ChangeDirectory(const std::string& path) {
    if (!Enter(*this, path)) return false;
    DirectoryListBox1Change();
    return true;
}

bool PictureChooser::MoveTo(const std::string& path) {
    return Enter(*this, path);
}

Picture PictureChooser::TakePicture() {
    return std::exchange(picture_, Picture{});
}

void PictureChooser::ChangeDrive(const std::string& root) {
    DriveComboBox1Click();
    if (!Enter(*this, root)) return;
    // The drive picked stays the one shown, also where the mount table does not list it.
    Drive = root;
    DirectoryListBox1Change();
}

bool PictureChooser::SelectFile(const std::string& name) {
    for (std::size_t i = 0; i < Files.size(); ++i) {
        if (Files[i] == name) {
            SelectedIndex = int(i);
            return true;
        }
    }
    return false;
}

void PictureChooser::ThumbnailSize(int w, int h, int& tw, int& th) {
    tw = w;
    th = h;
    if (w <= kThumbMax && h <= kThumbMax) return;
    const float m = float(kThumbMax);
    if (w > h) {
        tw = kThumbMax;
        th = int(m * float(h) / float(w));
    } else {
        th = kThumbMax;
        tw = int(m * float(w) / float(h));
    }
}

}  // namespace morcel
