// Fuzz target: arbitrary bytes through the RTF reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const morcel::RichDocument doc =
        morcel::ParseRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    std::size_t bytes = 0;
    for (const morcel::Paragraph& p : doc.paragraphs) {
        for (const morcel::TextRun& r : p.runs) bytes += r.text.size() + r.font.size();
    }
    // The reader keeps its output within a few megabytes whatever the input.
    if (bytes > std::size_t(16) * 1024 * 1024) __builtin_trap();
    return 0;
}
