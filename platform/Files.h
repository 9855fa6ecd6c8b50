// Files and folders: existence, listing, the current directory, whole-file reads and safe writes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace morcel {

// An input or output failure; what() is a message fit for the player.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr char kPathSeparator = '/';

// Why a system call failed, for the player: French for the common errno values (access refused,
// absent file, full disk, read-only medium, a folder, a name too long, ...), the system's own
// text for the others.
std::string SystemErrorText(int error);

bool FileExists(const std::string& path);       // a regular file
bool DirectoryExists(const std::string& path);  // a directory
std::string CurrentDirectory();
// Throws FileError when the directory cannot be entered.
void SetCurrentDirectory(const std::string& path);

// The directory part of a path, up to and including its last separator ("" when none).
std::string ExtractFilePath(const std::string& path);
// The file-name part of a path, after its last separator.
std::string ExtractFileName(const std::string& path);
// a + separator + b, without doubling a separator that a already ends with.
std::string JoinPath(const std::string& a, const std::string& b);

// The sub-directories of a folder in the order people read names (NaturalOrder.h), without
// "." and "..".
std::vector<std::string> ListDirectories(const std::string& folder);
// The names of the regular files of a folder whose name ends with one of the extensions
// (".bmp", ".jpg"), compared without regard to case; in the order people read names.
std::vector<std::string> ListFiles(const std::string& folder,
                                   const std::vector<std::string>& extensions);

// The whole file, at most maxBytes (more throws FileError). Throws FileError when unreadable.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path,
                                        std::size_t maxBytes = std::size_t(1) << 30);
// Writes content to a temporary file in the same folder, flushes it and renames it over path.
// The temporaries an interrupted earlier write left (path's name, a dot and six letters or
// digits; regular files of the player) are removed first. Only a regular file is replaced,
// and only when its owner may write it; the new file keeps its permission bits (mode & 0777),
// exactly. A symbolic link is followed only when it leads to a regular file whose first line
// (without its line end) is exactly linkFirstLine, and never when that is empty; the target is
// then replaced in its own folder. Any other link, a folder, a device, a FIFO or a socket is
// refused. On any failure the old file stays as it was, the temporary is removed and FileError
// is thrown with a message naming path and the reason.
void WriteFileAtomically(const std::string& path, const std::string& content,
                         std::string_view linkFirstLine = {});
// Writes content to a new file at path and never replaces anything: false, and nothing written,
// when the name is taken by anything at all (a file, a folder, a FIFO, a link, even a dangling
// one), also by another process at the same moment. The file appears whole and flushed. Throws
// FileError naming path and the reason on any other failure.
bool WriteNewFile(const std::string& path, const std::string& content);

}  // namespace morcel
