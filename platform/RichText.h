// A small rich-text document model and the RTF reader that builds it.
#pragma once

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

// Reads RTF. Malformed or hostile input never fails: what can be read is kept, and the work is
// bounded (nesting depth, number sizes, output size) whatever the input.
RichDocument ParseRtf(std::string_view rtf);

}  // namespace morcel
