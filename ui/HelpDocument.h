// Turns the help file's rich-text model into a Qt text document.
#pragma once

#include "platform/RichText.h"

class QTextDocument;

namespace morcel {

// Replaces the content of `out` by the paragraphs and runs of `doc`: alignment, font family,
// size, bold, italic, underline and colour; runs without a colour keep the view's text colour.
void BuildTextDocument(const RichDocument& doc, QTextDocument& out);

}  // namespace morcel
