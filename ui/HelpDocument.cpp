// Rich-text model to QTextDocument.
#include "ui/HelpDocument.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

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

}  // namespace

void BuildTextDocument(const RichDocument& doc, QTextDocument& out) {
    out.clear();
    QTextCursor cursor(&out);
    bool first = true;
    for (const Paragraph& para : doc.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(ToAlignment(para.alignment));
        if (first) {
            cursor.setBlockFormat(block);
            first = false;
        } else {
            cursor.insertBlock(block);
        }
        for (const TextRun& run : para.runs) {
            QString text = QString::fromStdString(run.text);
            // A line break inside a paragraph; a plain newline would start a new paragraph.
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(text, ToFormat(run));
        }
    }
}

}  // namespace morcel
