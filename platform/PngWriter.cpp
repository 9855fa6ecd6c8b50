// PNG writing with libpng, and the folder operations of a folder of saved games.
#include "platform/PngWriter.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <vector>

#include "platform/Files.h"

namespace morcel {

namespace {

// Turns a bitmap into PNG bytes held in a string, and wraps a few POSIX file calls that share no
// state with the encoder. EncodePng allocates libpng's structures and the row buffer, then Encode
// feeds libpng one row at a time while this callback gathers the output.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Passed explicitly because libpng's default flush would treat the string pointer as a FILE*.
void NoFlush(png_structp) {}

// Everything libpng longjmps past lives here, made before setjmp.
struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string out;
    std::vector<png_byte> row;
    // Runs on success and on every throw in EncodePng, including when only png was created.
    ~PngWrite() { png_destroy_write_struct(&png, info != nullptr ? &info : nullptr); }
};

bool Encode(PngWrite& w, const Bitmap& bitmap) {
    // A libpng error jumps back here, skipping destructors, so no object that owns memory may be
    // created below.
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_set_write_fn(w.png, &w.out, AppendBytes, NoFlush);
    png_set_IHDR(w.png, w.info, png_uint_32(bitmap.Width()), png_uint_32(bitmap.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint32_t* src = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            // Pixels are 0x00RRGGBB.
            w.row[std::size_t(3 * x)] = png_byte(src[x] >> 16);
            w.row[std::size_t(3 * x + 1)] = png_byte(src[x] >> 8);
            w.row[std::size_t(3 * x + 2)] = png_byte(src[x]);
        }
        png_write_row(w.png, w.row.data());
    }
    png_write_end(w.png, nullptr);
    return true;
}

}  // namespace

std::string EncodePng(const Bitmap& bitmap) {
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) throw FileError("Image vide : rien à écrire.");
    PngWrite w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (w.png != nullptr) w.info = png_create_info_struct(w.png);
    if (w.png == nullptr || w.info == nullptr)
        throw FileError("Impossible d'écrire l'image PNG : mémoire insuffisante.");
    // Sized before Encode, which writes three bytes per pixel into it without growing it.
    w.row.resize(std::size_t(bitmap.Width()) * 3);
    if (!Encode(w, bitmap)) throw FileError("Impossible d'écrire l'image PNG.");
    // A member is not moved implicitly on return; without the move the whole PNG would be copied.
    return std::move(w.out);
}

void MakeFolders(const std::string& path) {
    if (path.empty() || DirectoryExists(path)) return;
    const std::string trimmed =
        path.size() > 1 && path.back() == kPathSeparator ? path.substr(0, path.size() - 1) : path;
    const std::string parent = ExtractFilePath(trimmed);
    // Parents come first, since mkdir makes a single level; the comparison stops the recursion
    // when a path is its own parent.
    if (!parent.empty() && parent != trimmed) MakeFolders(parent);
    // EEXIST is accepted because the folder may appear between the check above and this call.
    if (::mkdir(trimmed.c_str(), 0755) != 0 && errno != EEXIST)
        throw FileError("Impossible de créer le dossier " + trimmed + " : " +
                        SystemErrorText(errno));
}

std::int64_t FileModifiedSeconds(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return std::int64_t(st.st_mtime);
}

bool RemoveFile(const std::string& path) {
    // unlink removes a symbolic link itself, not the file it points to.
    return ::unlink(path.c_str()) == 0;
}

}  // namespace morcel
