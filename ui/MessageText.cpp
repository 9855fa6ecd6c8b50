// Shortening the long names of a message box's text.
#include "ui/MessageText.h"

#include <algorithm>

namespace morcel {

namespace {

constexpr QChar kEllipsis(0x2026);

// A cut at i would not split a surrogate pair.
bool Boundary(const QString& s, qsizetype i) {
    return i <= 0 || i >= s.size() || !s[i].isLowSurrogate();
}

// Appends the run s[from, to), shortened in its middle when it is too long.
void AppendRun(QString& out, const QString& s, qsizetype from, qsizetype to) {
    if (to - from <= kMaxMessageRun) {
        out += QStringView(s).sliced(from, to - from);
        return;
    }
    const qsizetype keep = (kMaxMessageRun - 1) / 2;
    qsizetype headEnd = from + keep;
    while (!Boundary(s, headEnd)) --headEnd;
    qsizetype tailStart = to - keep;
    while (!Boundary(s, tailStart)) ++tailStart;
    out += QStringView(s).sliced(from, headEnd - from);
    out += kEllipsis;
    out += QStringView(s).sliced(tailStart, to - tailStart);
}

}  // namespace

QString MessageText(const std::string& text) {
    // Decoding once and at this end only: the game passes names as the file system's bytes.
    const QString s = QString::fromStdString(text);
    QString out;
    out.reserve(std::min<qsizetype>(s.size(), kMaxMessageLength + 1));
    qsizetype run = 0;
    for (qsizetype i = 0; i <= s.size(); ++i) {
        if (i < s.size() && !s[i].isSpace()) continue;
        AppendRun(out, s, run, i);
        if (i < s.size()) out += s[i];
        run = i + 1;
        if (out.size() > kMaxMessageLength) {
            qsizetype cut = kMaxMessageLength;
            while (!Boundary(out, cut)) --cut;
            out.truncate(cut);
            out += kEllipsis;
            break;
        }
    }
    return out;
}

}  // namespace morcel
