// Choosing a picture reader, reading a picture file from disk, and the size limits and memory
// account shared by the readers.
#include "platform/PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/Files.h"
#include "platform/PictureInput.h"
#include "platform/Translate.h"

namespace morcel {
namespace {

// Four times the largest file libjpeg's 65,500-pixel sides make at the best quality.
constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t(16) * 1024 * 1024 * 1024;

// Ties a lower-case extension, dot included, to the reader for it. PictureKindOf and
// PictureExtensions both walk this table, so a row added here is recognised and listed at once.
struct KindOfExtension {
    const char* extension;
    PictureKind kind;
};
constexpr KindOfExtension kExtensions[] = {
    {".bmp", PictureKind::Bmp},  {".jpg", PictureKind::Jpeg}, {".jpeg", PictureKind::Jpeg},
    {".jpe", PictureKind::Jpeg}, {".png", PictureKind::Png},  {".webp", PictureKind::Webp},
};

// Bytes held now by every living HeldPictureBytes, whichever thread made it: decodes running side
// by side add up here.
std::atomic<std::uint64_t> heldBytes{0};
// The highest value heldBytes has reached since TakePeakPictureBytes last reset it.
std::atomic<std::uint64_t> peakBytes{0};

// Closes the descriptor on every way out.
struct FileDescriptor {
    // Negative when open failed; the destructor then has nothing to close.
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Rounds up to whole units of 2^20 bytes, so that a need one byte over the 56 MB cap is shown as
// 57 and not as 56.
std::string Megabytes(std::uint64_t bytes) {
    return std::to_string((bytes + (std::uint64_t(1) << 20) - 1) >> 20);
}

// The common end of DecodePicture and LoadPicture. The limits count as full size only when neither
// side is bounded, or when the caller asks for resultBeside: a bound of 800 x 0 is still a reduced
// read.
Picture Read(PictureKind kind, PictureInput& input, PictureBound bound, const CancelToken* cancel) {
    const DecodeLimits limits(
        input.Size(), (bound.width <= 0 && bound.height <= 0) || bound.resultBeside, cancel);
    switch (kind) {
        case PictureKind::Bmp:
            return ReadBmp(input, bound, limits);
        case PictureKind::Jpeg:
            return ReadJpeg(input, bound, limits);
        case PictureKind::Png:
            return ReadPng(input, bound, limits);
        case PictureKind::Webp:
            return ReadWebp(input, bound, limits);
        case PictureKind::Unknown:
            break;
    }
    // Reached for Unknown, which DecodePicture passes on as given; LoadPicture refuses it earlier,
    // with the path in the message.
    throw InvalidPicture(Tr("Format d'image inconnu"));
}

}  // namespace

std::size_t PictureInput::Read(std::uint8_t* out, std::size_t count) {
    if (at_ >= size_) return 0;
    // The minimum is at most count, so narrowing back to size_t loses nothing, even for a file of
    // several gigabytes. It also stops at the size seen on opening if the file has grown since.
    count = std::size_t(std::min<std::uint64_t>(count, size_ - at_));
    if (data_ != nullptr) {
        std::memcpy(out, data_ + at_, count);
        at_ += count;
        return count;
    }
    std::size_t done = 0;
    while (done < count) {
        // read may return less than asked without being at the end, hence the loop until count is
        // filled.
        const ssize_t got = ::read(fd_, out + done, count - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            // errno is copied first because the calls that build the message may change it.
            const int error = errno;
            throw FileError(
                Fill(Tr("Erreur de lecture du fichier : %1"), {SystemErrorText(error)}));
        }
        // The file shrank while being read: what is there is all there is.
        if (got == 0) {
            size_ = at_ + done;
            break;
        }
        done += std::size_t(got);
    }
    // Moved only after success: a read that throws leaves at_ where it was.
    at_ += done;
    return done;
}

std::size_t PictureInput::ReadAt(std::uint64_t pos, std::uint8_t* out, std::size_t count) {
    if (pos >= size_) return 0;
    count = std::size_t(std::min<std::uint64_t>(count, size_ - pos));
    if (data_ != nullptr) {
        std::memcpy(out, data_ + pos, count);
        return count;
    }
    std::size_t done = 0;
    while (done < count) {
        // pread leaves the descriptor's own offset alone, so a Read that follows still continues
        // from at_.
        const ssize_t got = ::pread(fd_, out + done, count - done, off_t(pos + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            throw FileError(
                Fill(Tr("Erreur de lecture du fichier : %1"), {SystemErrorText(error)}));
        }
        // The end came early. Unlike Read, this leaves size_ as it was and just returns the
        // shorter count.
        if (got == 0) break;
        done += std::size_t(got);
    }
    return done;
}

const std::uint8_t* PictureInput::Whole(std::size_t& size) {
    if (data_ == nullptr) {
        // A file is taken whole only from its start: Read goes forward from at_, so bytes already
        // consumed would be missing from the buffer.
        if (at_ != 0 || size_ > kMaxWholeFileBytes) throw InvalidPicture(Tr("Fichier trop gros"));
        owned_.resize(std::size_t(size_));
        // The inner Read fills the buffer and the outer resize trims it to what actually came, in
        // case the file shrank.
        owned_.resize(Read(owned_.data(), owned_.size()));
        // From here on the input behaves as one in memory: a second Whole returns the same buffer,
        // and ReadAt copies from it. The pointer lives as long as this object.
        data_ = owned_.data();
        size_ = owned_.size();
    }
    size = std::size_t(size_);
    return data_;
}

void CancelToken::Check() const {
    if (Poll()) throw PictureCancelled(Tr("Lecture de l'image abandonnée"));
}

// The pixels argument is the total over all passes or scans, so it may exceed width x height,
// which serve only the message. Exactly 1,000,000,000 is still accepted.
void DecodeLimits::CheckWork(std::int64_t width, std::int64_t height, std::uint64_t pixels) const {
    if (pixels <= kMaxDecodedPixels) return;
    throw PictureTooLarge(
        Fill(Tr("Image trop grande : %1 x %2 pixels ; sa lecture demanderait trop de calcul."),
             {std::to_string(width), std::to_string(height)}));
}

void DecodeLimits::CheckMemory(std::int64_t width, std::int64_t height, std::uint64_t bytes,
                               std::uint64_t result) const {
    // A file of exactly 1 MB already gets the larger cap.
    std::uint64_t cap =
        fileBytes_ < kSmallPictureFileBytes ? kMaxSmallFileDecodeBytes : kMaxDecodeBytes;
    // For a full-size read of a 5 MB file giving 40 megapixels at 4 bytes each, the cap becomes
    // 83,886,080 + 160,000,000 = 243,886,080 bytes. A small file gets no such addition, however it
    // is read.
    if (fullSize_ && fileBytes_ >= kSmallPictureFileBytes) cap += result;
    if (bytes <= cap) return;
    // Callers without known sides pass 0 and get the message that leaves them out.
    if (width > 0 && height > 0) {
        throw PictureTooLarge(Fill(
            Tr("Image trop grande : %1 x %2 pixels ; sa lecture demanderait "
               "%3 Mo de mémoire (%4 Mo au plus)."),
            {std::to_string(width), std::to_string(height), Megabytes(bytes), Megabytes(cap)}));
    }
    throw PictureTooLarge(
        Fill(Tr("Image trop grande ; sa lecture demanderait %1 Mo de mémoire (%2 Mo au plus)."),
             {Megabytes(bytes), Megabytes(cap)}));
}

HeldPictureBytes::HeldPictureBytes(std::uint64_t bytes) : bytes_(bytes) {
    const std::uint64_t now = heldBytes += bytes;
    std::uint64_t peak = peakBytes.load();
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has stored one at least as high.
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

HeldPictureBytes::~HeldPictureBytes() {
    heldBytes -= bytes_;
}

std::size_t TakePeakPictureBytes() {
    // The new peak starts from what is still held, so buffers of a decode in progress stay
    // counted.
    return std::size_t(peakBytes.exchange(heldBytes.load()));
}

void CheckPictureSides(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) throw InvalidPicture(Tr("Image vide"));
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        throw PictureTooLarge(
            Fill(Tr("Image trop grande : %1 x %2 pixels (%3 pixels de côté au plus)."),
                 {std::to_string(width), std::to_string(height), std::to_string(kMaxPictureSide)}));
    }
}

void CheckPictureSize(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) throw InvalidPicture(Tr("Image vide"));
    // Each side is compared alone before the product, which then stays below 1.6 x 10^15 and
    // cannot overflow. 8000 x 5000 passes, 8000 x 5001 does not.
    if (width > INT_MAX || height > INT_MAX || width > kMaxPicturePixels ||
        height > kMaxPicturePixels || width * height > kMaxPicturePixels) {
        throw PictureTooLarge(
            Fill(Tr("Image trop grande : %1 x %2 pixels (%3 millions de pixels au plus)."),
                 {std::to_string(width), std::to_string(height),
                  std::to_string(kMaxPicturePixels / 1000000)}));
    }
}

PictureKind PictureKindOf(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "/a.b/photo" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return PictureKind::Unknown;
    }
    std::string ext = path.substr(dot);
    for (char& c : ext) {
        // Only ASCII letters are folded, so the result does not depend on the locale.
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    for (const KindOfExtension& k : kExtensions) {
        if (ext == k.extension) return k.kind;
    }
    return PictureKind::Unknown;
}

const std::vector<std::string>& PictureExtensions() {
    // Built on the first call, once even if several threads arrive together; the reference stays
    // valid afterwards.
    static const std::vector<std::string> extensions = [] {
        std::vector<std::string> all;
        for (const KindOfExtension& k : kExtensions) all.emplace_back(k.extension);
        return all;
    }();
    return extensions;
}

Picture DecodePicture(PictureKind kind, const std::uint8_t* data, std::size_t size,
                      PictureBound bound, const CancelToken* cancel) {
    if (data == nullptr || size == 0) throw InvalidPicture(Tr("Fichier vide"));
    PictureInput input(data, size);
    return Read(kind, input, bound, cancel);
}

Picture LoadPicture(const std::string& path, PictureBound bound, const CancelToken* cancel) {
    const PictureKind kind = PictureKindOf(path);
    if (kind == PictureKind::Unknown)
        throw InvalidPicture(Fill(Tr("Format d'image inconnu : %1"), {path}));
    // Non-blocking, so that a named pipe given as a picture cannot hang the game.
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) {
        const int error = errno;
        throw FileError(
            Fill(Tr("Impossible d'ouvrir le fichier %1 : %2"), {path, SystemErrorText(error)}));
    }
    struct stat info {};
    // The open descriptor is examined, not the path, so the check concerns the very file that will
    // be read. Folders, which open read-only without error, are refused here along with pipes and
    // devices.
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        throw FileError(Fill(Tr("Impossible de lire le fichier %1"), {path}));
    }
    if (info.st_size < 0 || std::uint64_t(info.st_size) > kMaxPictureFileBytes) {
        throw FileError(Fill(Tr("Fichier trop gros : %1"), {path}));
    }
    if (info.st_size == 0) throw InvalidPicture(Fill(Tr("Fichier vide : %1"), {path}));
    // The input only borrows the descriptor; file is declared earlier and so closes after it is
    // gone.
    PictureInput input(file.fd, std::uint64_t(info.st_size));
    try {
        return Read(kind, input, bound, cancel);
    } catch (const FileError& e) {
        // Read errors raised inside a reader do not know the path, so it is added here; other
        // exceptions pass through unchanged.
        throw FileError(std::string(e.what()) + " (" + path + ")");
    }
}

// Like the three below, drops the picture's own size and keeps the pixels, with the default bound
// (full size) and no cancel token.
std::unique_ptr<Bitmap> DecodeBmp(const std::uint8_t* data, std::size_t size) {
    return DecodePicture(PictureKind::Bmp, data, size).pixels;
}
std::unique_ptr<Bitmap> DecodeJpeg(const std::uint8_t* data, std::size_t size) {
    return DecodePicture(PictureKind::Jpeg, data, size).pixels;
}
std::unique_ptr<Bitmap> DecodePng(const std::uint8_t* data, std::size_t size) {
    return DecodePicture(PictureKind::Png, data, size).pixels;
}
std::unique_ptr<Bitmap> DecodeWebp(const std::uint8_t* data, std::size_t size) {
    return DecodePicture(PictureKind::Webp, data, size).pixels;
}
std::unique_ptr<Bitmap> LoadPictureFile(const std::string& path) {
    return LoadPicture(path, {}).pixels;
}

}  // namespace morcel
