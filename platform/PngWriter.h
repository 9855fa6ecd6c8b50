// Writing a bitmap as a PNG file's bytes, and the few folder operations a folder of saved games
// needs: making it, a file's modification time, removing a file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Bitmap.h"

namespace morcel {

// The bitmap as an 8-bit RGB PNG, without interlacing. Throws FileError when libpng fails.
std::string EncodePng(const Bitmap& bitmap);

// Makes a folder and the folders above it that are missing; throws FileError with the reason
// when one cannot be made.
void MakeFolders(const std::string& path);
// The file's last modification, in seconds since 1970 (UTC); 0 when it cannot be read.
std::int64_t FileModifiedSeconds(const std::string& path);
// Removes a file; false when it was not there or could not be removed.
bool RemoveFile(const std::string& path);

}  // namespace morcel
