// The drives a user keeps files on, read from the system's mount table, and their readiness.
#include "platform/Drives.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace morcel {

namespace {

#ifndef _WIN32

// File systems that hold no user files: the kernel's views, memory and container plumbing.
bool IsPseudoFileSystem(const std::string& type) {
    static const char* const kPseudo[] = {
        "proc",     "sysfs",   "devtmpfs",        "devpts",      "tmpfs",      "ramfs",
        "cgroup",   "cgroup2", "securityfs",      "pstore",      "debugfs",    "tracefs",
        "configfs", "fusectl", "mqueue",          "hugetlbfs",   "autofs",     "binfmt_misc",
        "bpf",      "nsfs",    "rpc_pipefs",      "efivarfs",    "selinuxfs",  "overlay",
        "squashfs", "nfsd",    "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs",
    };
    // The match is exact and case-sensitive, so a type missing from the table counts as a real
    // file system.
    return std::find(std::begin(kPseudo), std::end(kPseudo), type) != std::end(kPseudo);
}

// The mount table writes blanks and a few other characters as \ooo octal escapes.
std::string Unescape(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash; a shorter tail or a non-octal digit is
        // copied through unchanged.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && std::all_of(digits.begin(), digits.end(),
                                                  [](char c) { return c >= '0' && c <= '7'; })) {
                // "\040" becomes 32, a blank. The mask keeps one byte, since three octal digits
                // can reach 511.
                out += char(std::stoi(digits, nullptr, 8) & 0xFF);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// Compares whole path components: "/media/usb" is under "/media" but "/media2" is not. A folder
// counts as under itself. The root needs its own case because its name already ends in the
// separator that the last test looks for after the prefix.
bool UnderFolder(const std::string& path, const std::string& folder) {
    if (folder == "/") return !path.empty() && path[0] == '/';
    return path.size() >= folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

struct Mount {
    std::string point;
    std::string type;
};

// Splitting at blanks works because blanks inside a name are still escaped at that point, so
// Unescape must come after the split. If the table cannot be opened the loop never runs and the
// list is empty.
std::vector<Mount> ReadMounts() {
    std::vector<Mount> mounts;
    std::ifstream in("/proc/self/mounts");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string device, point, type;
        if (!(fields >> device >> point >> type)) continue;
        mounts.push_back({Unescape(point), type});
    }
    return mounts;
}

// Asks the user database, not the HOME variable. An account with no entry gives an empty string,
// and ListDrives then skips the home step.
std::string HomeFolder() {
    const passwd* user = ::getpwuid(::getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

#endif

}  // namespace

std::vector<Drive> ListDrives() {
#ifdef _WIN32
    std::vector<Drive> drives;
    const DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (mask & (1u << i)) {
            const std::string root = std::string(1, char('A' + i)) + ":\\";
            drives.push_back({root, root.substr(0, 2)});
        }
    }
    return drives;
#else
    // The root is put in without consulting the mount table, so the list is never empty here even
    // when ReadMounts returns nothing.
    std::vector<Drive> drives{{"/", "/"}};
    // Keeps each mount point once: a home on a disk under /mnt is found by both searches below,
    // and the root is already listed.
    auto add = [&drives](const std::string& point) {
        for (const auto& d : drives) {
            if (d.root == point) return;
        }
        drives.push_back({point, point});
    };
    const std::vector<Mount> mounts = ReadMounts();
    const std::string home = HomeFolder();
    if (!home.empty()) {
        // The home folder's own file system, unless it is a pseudo one (a tmpfs home).
        std::string point = "/";
        std::string type;
        for (const auto& m : mounts) {
            // The deepest mount point above the home folder wins: for /home/ana with "/" and
            // "/home" mounted, point ends as "/home". Table order does not matter between points
            // of different lengths.
            if (m.point.size() > point.size() && UnderFolder(home, m.point)) {
                point = m.point;
                type = m.type;
            }
        }
        // A pseudo file system here adds nothing; the search does not fall back to a shallower
        // mount.
        if (point != "/" && !IsPseudoFileSystem(type)) add(point);
    }
    for (const auto& m : mounts) {
        if (IsPseudoFileSystem(m.type)) continue;
        // The parent folders themselves are excluded, so a file system mounted directly on /mnt is
        // not listed by this test, while /mnt/disk is.
        const bool removable = (UnderFolder(m.point, "/media") && m.point != "/media") ||
                               (UnderFolder(m.point, "/run/media") && m.point != "/run/media") ||
                               (UnderFolder(m.point, "/mnt") && m.point != "/mnt");
        if (removable) add(m.point);
    }
    return drives;
#endif
}

bool DriveReady(const std::string& path) {
#ifdef _WIN32
    if (path.empty()) return false;
    const char letter = char(std::toupper(static_cast<unsigned char>(path[0])));
    if (letter < 'A' || letter > 'Z') return false;
    const std::string root = std::string(1, letter) + ":\\";
    // No system box asking for a disk: a drive without one simply does not answer.
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
    // Only the success of the query counts; the size is requested but not used.
    ULARGE_INTEGER total{};
    const BOOL answered = GetDiskFreeSpaceExA(root.c_str(), nullptr, &total, nullptr);
    // The error mode belongs to the whole process, so the previous one is put back.
    SetErrorMode(previous);
    return answered != 0;
#else
    // An embedded NUL would cut the string short in c_str() and test another path.
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    struct statvfs info {};
    // Succeeding on the path itself avoids the mount table read that DriveOf costs.
    if (::statvfs(path.c_str(), &info) == 0) return true;
    // The path itself may be gone while its drive still answers.
    return ::statvfs(DriveOf(path).c_str(), &info) == 0;
#endif
}

std::string DriveOf(const std::string& path) {
#ifdef _WIN32
    // "d:\x" gives "D:\"; a path without a colon in second place falls to C:\.
    if (path.size() >= 2 && path[1] == ':') {
        return std::string(1, char(std::toupper(static_cast<unsigned char>(path[0])))) + ":\\";
    }
    return "C:\\";
#else
    std::string best = "/";
    // Reads the mount table anew on each call, so drives mounted since the last call are seen.
    // With "/" and "/media/usb" listed, "/media/usb/a.txt" gives "/media/usb". A relative path
    // matches no root and keeps "/".
    for (const auto& d : ListDrives()) {
        if (d.root.size() > best.size() && UnderFolder(path, d.root)) best = d.root;
    }
    return best;
#endif
}

}  // namespace morcel
