// The About box.
#include "ui/AboutBox.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "ui/BevelPanel.h"
#include "ui/DialogButtons.h"
#include "ui/ProgramIcon.h"
#include "ui/Texts.h"

namespace morcel {

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QTr("A propos de Morcel"));
    setFixedSize(kClientWidth, kClientHeight);
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);
    // A grey darker than the usual face, so that the captions' white relief shows.
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
    grey.setColor(QPalette::Button, QColor(0xD4, 0xD0, 0xC8));
    setPalette(grey);

    auto* icon = new QLabel(this);
    icon->setGeometry(20, 20, 32, 32);
    icon->setPixmap(ProgramIconPixmap(32, devicePixelRatioF()));

    AddCaption(QStringLiteral("Morcel"), 29, 120, 20);
    AddCaption(QTr("Version %1").arg(QStringLiteral(MORCEL_VERSION)), 13, 120, 60);
    // The two lines of text start at the icon's right edge, one under the other; problems go
    // to the installed documentation folder, whose README says how to report them.
    AddCaption(QTr("Jeu libre écrit par l'équipe du projet Morcel"), 13, 52, 96);
    AddCaption(QTr("Problèmes : voir %1").arg(QStringLiteral(MORCEL_DOC_DIR)), 13, 52, 116);

    auto* line = new BevelLine(this);
    line->setGeometry(4, 152, 341, 9);

    ok_ = MakeOkButton(this, 128, 168, 93, 33);
    QFont small = font();
    small.setPixelSize(13);
    ok_->setFont(small);
}

void AboutBox::AddCaption(const QString& text, int pixelSize, int left, int top) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixelSize);
    // A line too long for the box (a documentation folder under a deep prefix) loses its middle.
    const QString shown =
        QFontMetrics(f).elidedText(text, Qt::ElideMiddle, kClientWidth - kMargin - left - 1);
    captions_.push_back({shown, f, QPoint(left, top)});
}

void AboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ok_->setFocus();
}

void AboutBox::DrawEngraved(QPainter& p, const Caption& c, int dx, int dy,
                            const QColor& shadowColour, const QColor& textColour) {
    p.setFont(c.font);
    const QFontMetrics m(c.font);
    const QRect box(c.place, m.size(Qt::TextSingleLine, c.text));
    p.setPen(shadowColour);
    p.drawText(box.translated(dx, dy), Qt::AlignLeft | Qt::AlignTop, c.text);
    p.setPen(textColour);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop, c.text);
}

void AboutBox::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    for (const Caption& c : captions_) DrawEngraved(p, c, 1, 1, Qt::white, Qt::black);
}

}  // namespace morcel
