// Work in progress: bodies to come.
#include "platform/Drives.h"

namespace morcel {

std::vector<Drive> ListDrives() { return {{"/", "/"}}; }
bool DriveReady(const std::string&) { return true; }
std::string DriveOf(const std::string&) { return "/"; }

}  // namespace morcel
