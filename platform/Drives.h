// The drives a user keeps files on, and whether one answers.
#pragma once

#include <string>
#include <vector>

namespace morcel {

struct Drive {
    std::string root;   // the mount point ("/", "/home", "/media/usb") or "C:\" on Windows
    std::string label;  // what the drive list shows
};

// On Linux: the root, the file system of the home folder, and removable media
// (mounted under /media, /run/media or /mnt); each mount point once.
std::vector<Drive> ListDrives();

// The drive holding `path` answers: statvfs succeeds on Linux; on Windows the size query of the
// drive named by the path's first letter, with critical-error boxes switched off.
bool DriveReady(const std::string& path);

// The drive (mount point) that holds path: the longest ListDrives root that prefixes it,
// "/" when none does.
std::string DriveOf(const std::string& path);

}  // namespace morcel
