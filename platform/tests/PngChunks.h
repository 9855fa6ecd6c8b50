// PNG files made by hand, chunk by chunk, for the tests and benchmarks that need ones no writer
// makes (claimed sizes, damaged check sums).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

namespace morcel {

inline void PutBigEndian(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(char((v >> shift) & 0xFF));
}

// Appends a chunk of the given four-letter type, its length and its check sum.
inline void PngChunk(std::string& png, const char* type, const std::string& data) {
    PutBigEndian(png, std::uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    PutBigEndian(png, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                          uInt(body.size()))));
}

}  // namespace morcel
