// Files and folders on a POSIX system: existence, listing, whole-file reads and safe writes.
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/NaturalOrder.h"
#include "platform/Translate.h"

namespace morcel {

namespace {

// A path with an embedded NUL would name another file than the one asked for.
bool UsablePath(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

bool StatPath(const std::string& path, struct stat& st) {
    return UsablePath(path) && ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string SystemErrorText(int error) {
    switch (error) {
        case ENOSPC:
            return Tr("le disque est plein");
#ifdef EDQUOT
        case EDQUOT:
            return Tr("le quota du disque est dépassé");
#endif
        case EACCES:
        case EPERM:
            return Tr("accès refusé");
        case EFBIG:
            return Tr("le fichier dépasse la taille permise");
        case EROFS:
            return Tr("le support est en lecture seule");
        case ENOENT:
            return Tr("le dossier ou le fichier n'existe pas");
        case ENOTDIR:
            return Tr("un élément du chemin n'est pas un dossier");
        case EISDIR:
            return Tr("c'est un dossier");
        case ENAMETOOLONG:
            return Tr("le nom est trop long");
        case EMFILE:
        case ENFILE:
            return Tr("trop de fichiers ouverts");
        case EIO:
            return Tr("erreur de lecture ou d'écriture sur le disque");
        case ELOOP:
            return Tr("trop de liens symboliques");
        case ENOMEM:
            return Tr("mémoire insuffisante");
        default:
            break;
    }
    // Rarer failures keep the system's own wording.
    const char* text = std::strerror(error);
    return text != nullptr ? text : Fill(Tr("erreur système %1"), {std::to_string(error)});
}

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw FileError(Fill(Tr("%1 \"%2\" : %3."), {what, path, SystemErrorText(error)}));
}

[[noreturn]] void Refuse(const std::string& what, const std::string& path,
                         const std::string& reason) {
    throw FileError(Fill(Tr("%1 \"%2\" : %3."), {what, path, reason}));
}

// What a file that is neither regular nor a link is, for the player.
std::string KindNoun(mode_t mode) {
    if (S_ISDIR(mode)) return Tr("dossier");
    if (S_ISFIFO(mode)) return Tr("tube nommé");
    if (S_ISSOCK(mode)) return Tr("socket");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return Tr("périphérique");
    return Tr("fichier spécial");
}

// Why a file of this type is not replaced.
std::string KindReason(mode_t mode) {
    if (S_ISDIR(mode)) return SystemErrorText(EISDIR);
    return Fill(Tr("c'est un %1, pas un fichier ordinaire"), {KindNoun(mode)});
}

// Whether the open file's first line, without its CR LF or LF, is exactly `line`.
bool FirstLineIs(int fd, std::string_view line) {
    std::string head(line.size() + 2, '\0');
    std::size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += std::size_t(n);
    }
    head.resize(got);
    const std::size_t eol = head.find('\n');
    if (eol != std::string::npos) {
        head.resize(eol);
    } else if (got == line.size() + 2) {
        return false;  // the line goes on
    }
    if (!head.empty() && head.back() == '\r') head.pop_back();
    return head == line;
}

// The regular file that the link at `path` leads to, when its first line is linkFirstLine;
// otherwise refuses. `st` receives the target's status.
std::string FollowLink(const std::string& what, const std::string& path,
                       std::string_view linkFirstLine, struct stat& st) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) {
        if (errno == ENOENT)
            Refuse(what, path, Tr("c'est un lien vers un fichier qui n'existe pas"));
        if (errno == ELOOP) Refuse(what, path, Tr("c'est un lien qui boucle sur lui-même"));
        Fail(what, path, errno);
    }
    const std::string target = real;
    std::free(real);
    // O_NONBLOCK: should the target become a FIFO meanwhile, the open must not wait for a writer.
    const int fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) Fail(what, path, errno);
    bool ours = false;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        Fail(what, path, error);
    }
    if (S_ISREG(st.st_mode) && !linkFirstLine.empty()) ours = FirstLineIs(fd, linkFirstLine);
    ::close(fd);
    if (!S_ISREG(st.st_mode)) {
        Refuse(what, path,
               Fill(Tr("c'est un lien vers un %1, pas vers un fichier ordinaire"),
                    {KindNoun(st.st_mode)}));
    }
    if (linkFirstLine.empty()) Refuse(what, path, Tr("c'est un lien symbolique"));
    if (!ours) {
        Refuse(what, path,
               Fill(Tr("c'est un lien vers \"%1\", qui ne commence pas par \"%2\""),
                    {target, linkFirstLine}));
    }
    return target;
}

bool HasExtension(const std::string& name, const std::vector<std::string>& extensions) {
    for (const auto& ext : extensions) {
        if (ext.empty() || name.size() < ext.size()) continue;
        const std::size_t start = name.size() - ext.size();
        bool same = true;
        for (std::size_t i = 0; i < ext.size() && same; ++i) {
            const auto a = static_cast<unsigned char>(name[start + i]);
            const auto b = static_cast<unsigned char>(ext[i]);
            same = std::tolower(a) == std::tolower(b);
        }
        if (same) return true;
    }
    return false;
}

// Calls `take` for each entry of the folder except "." and "..", with the entry's stat
// (symbolic links followed). Entries that vanish or cannot be examined are skipped.
template <typename Take>
void ForEachEntry(const std::string& folder, Take take) {
    if (!UsablePath(folder)) return;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const std::string prefix = JoinPath(folder, "");
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::stat((prefix + name).c_str(), &st) != 0) continue;
        take(name, st);
    }
    ::closedir(dir);
}

bool WriteAll(int fd, const std::string& content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        left -= std::size_t(n);
    }
    return true;
}

// The characters mkstemp puts in place of its template's XXXXXX.
bool IsTemporarySuffix(std::string_view suffix) {
    if (suffix.size() != 6) return false;
    for (const char c : suffix) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

// Removes what an earlier write of target left when it was stopped between making its
// temporary and renaming it: regular files of the player named target's name, a dot and a
// temporary suffix. Links and other people's files are left alone.
void RemoveStaleTemporaries(const std::string& target) {
    std::string folder = ExtractFilePath(target);
    if (folder.empty()) folder = ".";
    const std::string prefix = ExtractFileName(target) + ".";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const uid_t player = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
        if (!IsTemporarySuffix(name.substr(prefix.size()))) continue;
        const std::string path = JoinPath(folder, std::string(name));
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != player) {
            continue;
        }
        ::unlink(path.c_str());
    }
    ::closedir(dir);
}

}  // namespace

bool FileExists(const std::string& path) {
    struct stat st {};
    return StatPath(path, st) && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

std::string CurrentDirectory() {
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            buffer.resize(std::strlen(buffer.c_str()));
            return buffer;
        }
        if (errno != ERANGE || buffer.size() > (std::size_t(1) << 20)) return "/";
        buffer.resize(buffer.size() * 2);
    }
}

void SetCurrentDirectory(const std::string& path) {
    if (!UsablePath(path)) Fail(Tr("Impossible d'ouvrir le dossier"), path, ENOENT);
    if (::chdir(path.c_str()) != 0) Fail(Tr("Impossible d'ouvrir le dossier"), path, errno);
}

std::string ExtractFilePath(const std::string& path) {
    const std::size_t slash = path.rfind(kPathSeparator);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& path) {
    const std::size_t slash = path.rfind(kPathSeparator);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (a.back() == kPathSeparator) return a + b;
    return a + kPathSeparator + b;
}

std::vector<std::string> ListDirectories(const std::string& folder) {
    std::vector<std::string> names;
    ForEachEntry(folder, [&](const std::string& name, const struct stat& st) {
        if (S_ISDIR(st.st_mode)) names.push_back(name);
    });
    SortNaturally(names);
    return names;
}

std::vector<std::string> ListFiles(const std::string& folder,
                                   const std::vector<std::string>& extensions) {
    std::vector<std::string> names;
    ForEachEntry(folder, [&](const std::string& name, const struct stat& st) {
        // Names starting with a dot are this system's hidden files; the list shows none.
        if (name[0] == '.') return;
        if (S_ISREG(st.st_mode) && HasExtension(name, extensions)) names.push_back(name);
    });
    SortNaturally(names);
    return names;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    if (!UsablePath(path)) Fail(Tr("Impossible de lire le fichier"), path, ENOENT);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(Tr("Impossible de lire le fichier"), path, errno);
    std::vector<std::uint8_t> data;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        std::uint64_t(st.st_size) <= maxBytes) {
        data.reserve(std::size_t(st.st_size));
    }
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            Fail(Tr("Impossible de lire le fichier"), path, error);
        }
        if (n == 0) break;
        // Checked while reading: the file may grow, or be no regular file at all.
        if (data.size() + std::size_t(n) > maxBytes) {
            ::close(fd);
            throw FileError(Fill(Tr("Le fichier \"%1\" est trop volumineux."), {path}));
        }
        data.insert(data.end(), chunk, chunk + n);
    }
    ::close(fd);
    return data;
}

void WriteFileAtomically(const std::string& path, const std::string& content,
                         std::string_view linkFirstLine) {
    const std::string what = Tr("Impossible d'enregistrer le fichier");
    if (!UsablePath(path)) Fail(what, path, ENOENT);

    // Only a regular file is ever replaced: renaming onto a link's target, a device or a
    // folder would destroy something that is not ours.
    std::string target = path;
    struct stat old {};
    bool existed = false;
    if (::lstat(path.c_str(), &old) == 0) {
        existed = true;
        if (S_ISLNK(old.st_mode)) {
            target = FollowLink(what, path, linkFirstLine, old);
        } else if (!S_ISREG(old.st_mode)) {
            Refuse(what, path, KindReason(old.st_mode));
        }
    } else if (errno != ENOENT) {
        Fail(what, path, errno);
    }

    // A file its owner may not write stays as it is: the player made it read-only.
    if (existed && (old.st_mode & S_IWUSR) == 0) Fail(what, path, EACCES);

    RemoveStaleTemporaries(target);
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) Fail(what, path, errno);

    int error = 0;
    // mkstemp makes the file private; the new file gets the old one's permission bits (no
    // set-id or sticky bit), or the ones a newly created file would get.
    mode_t mode = 0;
    if (existed) {
        mode = old.st_mode & 0777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) error = errno;
    if (error == 0 && !WriteAll(fd, content)) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        Fail(what, path, error);
    }

    // Makes the rename itself durable; the file is already in place, so a failure here is
    // not reported.
    std::string folder = ExtractFilePath(target);
    if (folder.empty()) folder = ".";
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

bool WriteNewFile(const std::string& path, const std::string& content) {
    const std::string what = Tr("Impossible d'enregistrer le fichier");
    if (!UsablePath(path)) Fail(what, path, ENOENT);
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) Fail(what, path, errno);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    int error = 0;
    if (::fchmod(fd, 0666 & ~mask) != 0) error = errno;
    if (error == 0 && !WriteAll(fd, content)) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    bool made = false;
    bool renamed = false;
    if (error == 0) {
        // The name is taken in one step that fails when anything holds it; a file system
        // without that rename gets a hard link, which fails the same way.
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
            made = renamed = true;
        } else if (errno == EINVAL || errno == ENOSYS) {
            if (::link(temp.c_str(), path.c_str()) == 0)
                made = true;
            else if (errno != EEXIST)
                error = errno;
        } else if (errno != EEXIST) {
            error = errno;
        }
    }
    if (!renamed) ::unlink(temp.c_str());
    if (error != 0) Fail(what, path, error);
    return made;
}

}  // namespace morcel
