// The help panel and its rich-text view.
#include "ui/HelpPanel.h"

#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <algorithm>

#include "platform/RichText.h"
#include "ui/HelpDocument.h"
#include "ui/Texts.h"

namespace morcel {

namespace {
constexpr int kStripHeight = 29;
constexpr int kButtonWidth = 97;
constexpr int kButtonHeight = 25;
}  // namespace

HelpPanel::HelpPanel(QWidget* parent) : BevelPanel(parent) {
    SetBevels(Bevel::Raised, Bevel::Lowered, 2);
    richEdit_ = new QTextEdit(this);
    richEdit_->setFrameShape(QFrame::NoFrame);
    richEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    richEdit_->setReadOnly(false);
    richEdit_->setAcceptRichText(true);
    QPalette pal = richEdit_->palette();
    pal.setColor(QPalette::Base, QColor(0xFF, 0xF9, 0xD5));
    pal.setColor(QPalette::Text, Qt::black);
    richEdit_->setPalette(pal);

    strip_ = new BevelPanel(this);
    close_ = new QPushButton(QTr("Fermer"), strip_);
    close_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(close_, &QPushButton::clicked, this, [this] {
        if (onClose) onClose();
    });
    setGeometry(240, 64, 173, 249);
    hide();
}

void HelpPanel::SetDocument(const RichDocument& doc) {
    // A help file past what the view lays out at once shows why instead.
    BuildTextDocument(BoundForLayout(doc).document, *richEdit_->document());
    richEdit_->moveCursor(QTextCursor::Start);
}

void HelpPanel::Place(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
    Arrange();
}

void HelpPanel::resizeEvent(QResizeEvent* event) {
    BevelPanel::resizeEvent(event);
    Arrange();
}

void HelpPanel::Arrange() {
    const int inset = Inset();
    const int inner = std::max(0, width() - 2 * inset);
    const int bottom = height() - inset;
    strip_->setGeometry(inset, bottom - kStripHeight, inner, kStripHeight);
    richEdit_->setGeometry(inset, inset, inner, std::max(0, bottom - kStripHeight - inset));
    // Centred on the whole panel's width, which puts it a little right of the strip's centre.
    close_->setGeometry((width() - kButtonWidth) / 2, 3, kButtonWidth, kButtonHeight);
}

}  // namespace morcel
