// Reading a picture file from disk and the picture size limit shared by the decoders.
#include "platform/PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/Files.h"

namespace morcel {
namespace {

// No picture this program accepts needs a file anywhere near this size.
constexpr std::size_t kMaxPictureFileBytes = std::size_t(512) * 1024 * 1024;

enum class PictureKind { Unknown, Bmp, Jpeg };

PictureKind KindOf(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return PictureKind::Unknown;
    }
    std::string ext = path.substr(dot);
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    if (ext == ".bmp") return PictureKind::Bmp;
    if (ext == ".jpg") return PictureKind::Jpeg;
    return PictureKind::Unknown;
}

// Closes the descriptor on every way out.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::vector<std::uint8_t> ReadPictureBytes(const std::string& path) {
    // Non-blocking, so that a named pipe given as a picture cannot hang the game.
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) {
        const int error = errno;
        throw FileError("Impossible d'ouvrir le fichier " + path + " : " + SystemErrorText(error));
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        throw FileError("Impossible de lire le fichier " + path);
    }
    if (info.st_size < 0 || std::uint64_t(info.st_size) > kMaxPictureFileBytes) {
        throw FileError("Fichier trop gros : " + path);
    }
    std::vector<std::uint8_t> bytes(std::size_t(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.fd, bytes.data() + done, bytes.size() - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            throw FileError("Erreur de lecture du fichier " + path + " : " +
                            SystemErrorText(error));
        }
        // The file shrank while being read: decode what is there.
        if (got == 0) break;
        done += std::size_t(got);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace

void CheckPictureSize(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) throw InvalidPicture("Image vide");
    if (width > INT_MAX || height > INT_MAX || width > kMaxPicturePixels ||
        height > kMaxPicturePixels || width * height > kMaxPicturePixels) {
        throw PictureTooLarge("Image trop grande : " + std::to_string(width) + " x " +
                              std::to_string(height) + " pixels (" +
                              std::to_string(kMaxPicturePixels / 1000000) +
                              " millions de pixels au plus).");
    }
}

std::unique_ptr<Bitmap> LoadPictureFile(const std::string& path) {
    const PictureKind kind = KindOf(path);
    if (kind == PictureKind::Unknown) throw InvalidPicture("Format d'image inconnu : " + path);
    const std::vector<std::uint8_t> bytes = ReadPictureBytes(path);
    return kind == PictureKind::Bmp ? DecodeBmp(bytes.data(), bytes.size())
                                    : DecodeJpeg(bytes.data(), bytes.size());
}

}  // namespace morcel
