// Rich-text model to QTextDocument.
#include "ui/HelpDocument.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace morcel {

namespace {

Qt::Alignment ToAlignment(Alignment a) {
    switch (a) {
        case Alignment::Centre:
            return Qt::AlignHCenter;
        case Alignment::Right:
            return Qt::AlignRight;
        case Alignment::Left:
            break;
    }
    return Qt::AlignLeft;
}

QTextCharFormat ToFormat(const TextRun& run) {
    QTextCharFormat f;
    if (!run.font.empty()) f.setFontFamilies({QString::fromStdString(run.font)});
    if (run.halfPoints > 0) f.setFontPointSize(run.halfPoints / 2.0);
    f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(run.italic);
    f.setFontUnderline(run.underline);
    if (run.hasColour)
        f.setForeground(QColor(int(run.colour & 0xFF), int((run.colour >> 8) & 0xFF),
                               int((run.colour >> 16) & 0xFF)));
    return f;
}

// Laying out one block takes more than linear time in its length and in its format changes,
// and a run without a break opportunity is laid out as one line. Past these limits, which no
// real help text reaches, a paragraph goes on in a new block of the same format, and an
// invisible break opportunity follows every kMaxUnbroken characters without white space.
constexpr qsizetype kMaxBlockCharacters = 16384;
constexpr std::size_t kMaxBlockRuns = 256;
constexpr int kMaxUnbroken = 64;
constexpr QChar kZeroWidthSpace(0x200B);

// Fills a document block by block, keeping each block within the limits above.
class BlockWriter {
  public:
    explicit BlockWriter(QTextDocument& out) : cursor_(&out) { cursor_.beginEditBlock(); }
    ~BlockWriter() { cursor_.endEditBlock(); }

    void StartParagraph(const QTextBlockFormat& format) {
        format_ = format;
        if (first_) {
            cursor_.setBlockFormat(format);
            first_ = false;
        } else {
            cursor_.insertBlock(format);
        }
        ResetBlock();
    }

    void AddRun(const QString& text, const QTextCharFormat& format) {
        if (runs_ >= kMaxBlockRuns) ContinueInNewBlock();
        ++runs_;
        QString chunk;
        chunk.reserve(std::min(text.size(), kMaxBlockCharacters) + 16);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // Never between the halves of a surrogate pair.
            const bool boundary = !c.isLowSurrogate();
            if (boundary && blockCharacters_ >= kMaxBlockCharacters) {
                cursor_.insertText(chunk, format);
                chunk.clear();
                ContinueInNewBlock();
                ++runs_;
            }
            if (c.isSpace()) {
                unbroken_ = 0;
            } else if (boundary && unbroken_ >= kMaxUnbroken) {
                chunk += kZeroWidthSpace;
                ++blockCharacters_;
                unbroken_ = 0;
            }
            chunk += c;
            ++blockCharacters_;
            ++unbroken_;
        }
        cursor_.insertText(chunk, format);
    }

  private:
    void ContinueInNewBlock() {
        cursor_.insertBlock(format_);
        ResetBlock();
    }
    void ResetBlock() {
        blockCharacters_ = 0;
        runs_ = 0;
        unbroken_ = 0;
    }

    QTextCursor cursor_;
    QTextBlockFormat format_;
    bool first_ = true;
    qsizetype blockCharacters_ = 0;
    std::size_t runs_ = 0;
    int unbroken_ = 0;
};

}  // namespace

void BuildTextDocument(const RichDocument& doc, QTextDocument& out) {
    out.clear();
    BlockWriter writer(out);
    for (const Paragraph& para : doc.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(ToAlignment(para.alignment));
        writer.StartParagraph(block);
        for (const TextRun& run : para.runs) {
            QString text = QString::fromStdString(run.text);
            // A line break inside a paragraph; a plain newline would start a new paragraph.
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            writer.AddRun(text, ToFormat(run));
        }
    }
}

}  // namespace morcel
