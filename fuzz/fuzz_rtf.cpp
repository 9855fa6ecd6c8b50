// Fuzz target: arbitrary bytes through the RTF reader and the layout bounds the help panel
// applies before laying the document out; each input must pass both in well under a second.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto start = std::chrono::steady_clock::now();
    const morcel::RichDocument doc =
        morcel::ParseRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    std::size_t bytes = 0;
    for (const morcel::Paragraph& p : doc.paragraphs) {
        for (const morcel::TextRun& r : p.runs) bytes += r.text.size() + r.font.size();
    }
    // The reader keeps its output within a few megabytes whatever the input.
    if (bytes > std::size_t(16) * 1024 * 1024) __builtin_trap();

    // What the panel lays out: sizes a screen shows, runs and characters within the bounds.
    const morcel::LayoutBound bound = morcel::BoundForLayout(doc);
    std::size_t runs = 0, characters = 0;
    for (const morcel::Paragraph& p : bound.document.paragraphs) {
        runs += 1 + p.runs.size();
        for (const morcel::TextRun& r : p.runs) {
            if (r.halfPoints > morcel::kMaxLayoutHalfPoints) __builtin_trap();
            characters += r.text.size();
        }
    }
    if (runs > morcel::kMaxLayoutRuns) __builtin_trap();
    if (bound.refusal.empty() && characters > 4 * morcel::kMaxLayoutCharacters) __builtin_trap();
    if (!bound.refusal.empty() && bound.document.paragraphs.size() != 1) __builtin_trap();
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(1)) __builtin_trap();
    return 0;
}
