// The text a message box shows: decoded for display, with every overlong name shortened.
#pragma once

#include <QString>
#include <string>

namespace morcel {

// The longest run of characters without a space that a message box shows whole.
inline constexpr int kMaxMessageRun = 64;
// The most characters a message box shows; no message of the game comes near.
inline constexpr int kMaxMessageLength = 2000;

// The UTF-8 text as a message box shows it: each run longer than kMaxMessageRun characters
// without white space keeps its beginning and end around "…", so that a long name stays
// recognisable and can be laid out at once; past kMaxMessageLength the text is cut with "…".
QString MessageText(const std::string& text);

}  // namespace morcel
