// A small rich-text document model and the RTF reader that builds it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Colour.h"

namespace morcel {

enum class Alignment { Left, Centre, Right };

struct TextRun {
    std::string text;     // UTF-8; tabs are '\t'; a \line break is '\n'
    std::string font;     // family name from the font table, "" for the default
    int halfPoints = 24;  // size in half points (\fs)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TColor colour = clBlack;
    bool hasColour = false;  // false: the view's default text colour
};

struct Paragraph {
    Alignment alignment = Alignment::Left;
    std::vector<TextRun> runs;
};

struct RichDocument {
    std::vector<Paragraph> paragraphs;
};

// What a view lays out in well under a second: sizes a screen can show, and a bounded number of
// runs (paragraphs counted as runs) and characters.
inline constexpr int kMaxLayoutHalfPoints = 144;  // 72 points
inline constexpr std::size_t kMaxLayoutRuns = 20000;
inline constexpr std::size_t kMaxLayoutCharacters = 200000;

struct LayoutBound {
    RichDocument document;
    std::string refusal;  // "" when the document fits
};

// The document as a view may lay it out: every size clamped to kMaxLayoutHalfPoints. One that
// holds more runs or characters than the bounds becomes a single paragraph giving the reason,
// in French, which `refusal` holds too.
LayoutBound BoundForLayout(const RichDocument& doc);

// Reads RTF. Malformed or hostile input never fails: what can be read is kept, and the work is
// bounded (nesting depth, number sizes, output size) whatever the input.
RichDocument ParseRtf(std::string_view rtf);

}  // namespace morcel
