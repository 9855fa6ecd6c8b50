// The picture chooser's model: drive, directory and file lists, the thumbnail and the reading
// of the selected picture.
#include "game/PictureChooser.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/PictureFile.h"
#include "platform/Resample.h"
#include "platform/Translate.h"

namespace morcel {

namespace {

const char* const kDriveNotReady = TrNoop("Lecteur de CD-ROM ou de Disquette non prêt");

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
    ReadSelection();
}

// What one background read gives back: the picture and its two thumbnails, or why not.
struct PictureChooser::Read {
    std::string path;
    PictureBound bound;
    int largeMost = kLargeThumbMax;
    CancelToken cancel;
    std::atomic<bool> done{false};
    enum class Outcome { Loaded, Invalid, TooLarge, Cancelled, Failed } outcome = Outcome::Failed;
    Picture picture;
    std::unique_ptr<Bitmap> thumbnail;
    std::unique_ptr<Bitmap> large;
    std::string message;
    std::exception_ptr error;  // a file that could not be read, for the caller to report
    std::thread worker;

    void Run() {
        try {
            picture = LoadPicture(path, bound, &cancel);
            if (picture.pixels) {
                int tw = 0, th = 0;
                ThumbnailSize(picture.width, picture.height, tw, th);
                // Averaged like the board picture, so that fine detail does not turn to moiré.
                thumbnail = std::make_unique<Bitmap>(tw, th);
                SmoothStretch(*thumbnail, thumbnail->Bounds(), *picture.pixels);
                ThumbnailSize(picture.width, picture.height, tw, th, largeMost);
                large = std::make_unique<Bitmap>(tw, th);
                SmoothStretch(*large, large->Bounds(), *picture.pixels);
            }
            outcome = picture.pixels ? Outcome::Loaded : Outcome::Invalid;
            if (!picture.pixels) message = Tr("Image vide");
        } catch (const PictureCancelled&) {
            outcome = Outcome::Cancelled;
        } catch (const InvalidPicture& e) {
            outcome = Outcome::Invalid;
            message = e.what();
        } catch (const PictureTooLarge& e) {
            outcome = Outcome::TooLarge;
            message = e.what();
        } catch (...) {
            outcome = Outcome::Failed;
            error = std::current_exception();
        }
        done.store(true, std::memory_order_release);
    }
};

PictureChooser::PictureChooser(GameWindow& window) : window_(window) {}

PictureChooser::~PictureChooser() {
    for (auto& read : reads_) read->cancel.Cancel();
    for (auto& read : reads_) read->worker.join();
}

// A file chosen in the chooser's file list: it is read and its thumbnail shown.
void PictureChooser::FileListBox1Click() {
    StartReading();
    FinishReading();
}

void PictureChooser::StartReading() {
    if (Files.empty()) return;
    const std::string path = FileName();
    if (path.empty()) return;
    if (!DriveReady(Drive)) {
        window_.ShowMessage(Tr(kDriveNotReady));
        return;
    }

    // Only the last selection's picture is shown: every earlier read is abandoned.
    for (auto& read : reads_) read->cancel.Cancel();
    if (!Reading()) shownBefore_ = {ThumbVisible, ThumbWidth, ThumbHeight};
    ThumbVisible = false;
    ThumbWidth = kThumbMax;
    ThumbHeight = kThumbMax;

    auto read = std::make_unique<Read>();
    read->path = path;
    // Nothing larger than the board is ever shown at 1:1, so no more is read.
    read->bound = {window_.BoardWidth(), window_.BoardHeight()};
    const double ratio = window_.DevicePixelRatio();
    if (std::isfinite(ratio) && ratio > 1) {
        read->largeMost = int(std::lround(kLargeThumbMax * std::min(ratio, 4.0)));
    }
    Read* raw = read.get();
    reads_.push_back(std::move(read));
    try {
        raw->worker = std::thread([raw] { raw->Run(); });
    } catch (const std::system_error&) {
        // No thread to be had: the read runs here.
        raw->Run();
    }
}

bool PictureChooser::Reading() const {
    return !reads_.empty() && !reads_.back()->done.load(std::memory_order_acquire);
}

bool PictureChooser::TakeReadResult() {
    // Abandoned reads that ended are let go; the last one is applied once it ends.
    for (std::size_t i = 0; i + 1 < reads_.size();) {
        if (reads_[i]->done.load(std::memory_order_acquire)) {
            if (reads_[i]->worker.joinable()) reads_[i]->worker.join();
            reads_.erase(reads_.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    if (reads_.empty() || !reads_.back()->done.load(std::memory_order_acquire)) return false;
    std::unique_ptr<Read> read = std::move(reads_.back());
    reads_.pop_back();
    if (read->worker.joinable()) read->worker.join();
    Apply(*read);
    return true;
}

void PictureChooser::FinishReading() {
    for (auto& read : reads_) {
        if (read->worker.joinable()) read->worker.join();
    }
    TakeReadResult();
    // Only abandoned reads were left: they have ended too.
    reads_.clear();
}

void PictureChooser::AbandonReading() {
    for (auto& read : reads_) read->cancel.Cancel();
    for (auto& read : reads_) {
        if (read->worker.joinable()) read->worker.join();
    }
    reads_.clear();
    // The selection was never shown: the chooser shows what it showed before.
    ThumbVisible = shownBefore_.visible && Thumbnail != nullptr;
    ThumbWidth = shownBefore_.width;
    ThumbHeight = shownBefore_.height;
}

void PictureChooser::ReadSelection() {
    if (background_) {
        StartReading();
    } else {
        FileListBox1Click();
    }
}

void PictureChooser::Apply(Read& read) {
    using Outcome = Read::Outcome;
    switch (read.outcome) {
        case Outcome::Cancelled:
            return;
        case Outcome::Invalid:
        case Outcome::TooLarge:
            // The reason takes the thumbnail's place, and the picture chosen before goes: OK
            // never starts a game from another picture than the one the panel speaks of.
            picture_ = {};
            Thumbnail.reset();
            LargeThumbnail.reset();
            ThumbVisible = false;
            SizeText.clear();
            Refusal = read.message;
            shownFile_ = read.path;
            return;
        case Outcome::Failed:
            if (read.error) std::rethrow_exception(read.error);
            return;
        case Outcome::Loaded:
            break;
    }
    const int w = read.picture.width;
    const int h = read.picture.height;
    picture_ = {};  // the old picture goes before the new one is kept
    picture_ = std::move(read.picture);
    Thumbnail = std::move(read.thumbnail);
    LargeThumbnail = std::move(read.large);
    ThumbWidth = Thumbnail->Width();
    ThumbHeight = Thumbnail->Height();
    ShownWidth = w;
    ShownHeight = h;
    SizeText = Fill(Tr("Taille %1 x %2"), {std::to_string(w), std::to_string(h)});
    ThumbLeft = (kPanelSize - ThumbWidth) / 2;
    ThumbTop = (kPanelSize - ThumbHeight) / 2;
    ThumbVisible = true;
    Refusal.clear();
    shownFile_ = read.path;
}

// Another folder chosen in the chooser's folder list: its first file is selected and loaded.
void PictureChooser::DirectoryListBox1Change() {
    if (!DriveReady(Drive)) {
        window_.ShowMessage(Tr(kDriveNotReady));
        return;
    }
    SelectedIndex = Files.empty() ? -1 : 0;
    ReadSelection();
}

// Another drive chosen in the chooser's drive list: a drive that is not ready is reported.
void PictureChooser::DriveComboBox1Click() {
    if (!DriveReady(Drive)) window_.ShowMessage(Tr(kDriveNotReady));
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

bool PictureChooser::Reselect(const std::string& name) {
    if (!SelectFile(name)) return false;
    if (FileName() != shownFile_) {
        // What the panel showed was another file's: it goes, and the next showing reads this one.
        picture_ = {};
        Thumbnail.reset();
        LargeThumbnail.reset();
        ThumbVisible = false;
        SizeText.clear();
        Refusal.clear();
        shownFile_.clear();
        FirstActivation = true;
    }
    return true;
}

void PictureChooser::ThumbnailSize(int w, int h, int& tw, int& th, int most) {
    tw = w;
    th = h;
    if (w <= most && h <= most) return;
    const float m = float(most);
    if (w > h) {
        tw = most;
        th = int(m * float(h) / float(w));
    } else {
        th = most;
        tw = int(m * float(w) / float(h));
    }
}

}  // namespace morcel
