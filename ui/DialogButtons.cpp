// OK and Cancel buttons.
#include "ui/DialogButtons.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

#include "ui/Texts.h"

namespace morcel {

namespace {

// Some styles draw the default button just as a focused one: these buttons add the style's
// focus frame inside themselves when the keyboard brought the focus there.
class ButtonFocusStyle final : public QProxyStyle {
  public:
    // Given a name, QProxyStyle makes its own instance of the base style; given the application's
    // style object, it would take ownership of it.
    explicit ButtonFocusStyle(const QString& base) : QProxyStyle(base) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        // The keyboard flag is set once a key has moved the focus, so a button focused by a click
        // gets no extra frame.
        if (element != CE_PushButton || !(option->state & State_HasFocus) ||
            !(option->state & State_KeyboardFocusChange)) {
            return;
        }
        QStyleOptionFocusRect focus;
        // The part common to all options brings the button's state, palette and direction; the
        // rectangle copied with them is replaced next.
        focus.QStyleOption::operator=(*option);
        focus.rect = subElementRect(SE_PushButtonFocusRect, option, widget);
        focus.backgroundColor = option->palette.color(QPalette::Button);
        proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
};

// One for the application, which owns it.
QStyle* ButtonStyle() {
    // Becomes null when the application deletes the style, so a later call builds a new one
    // instead of returning a dangling pointer.
    static QPointer<QStyle> style;
    if (!style) {
        style = new ButtonFocusStyle(QApplication::style()->name());
        // QWidget::setStyle takes no ownership, so the style shared by the buttons needs this
        // parent to be freed.
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

QPushButton* MakeOkButton(QDialog* dialog, int left, int top, int width, int height) {
    auto* b = new QPushButton(QTr("OK"), dialog);
    b->setStyle(ButtonStyle());
    b->setIcon(dialog->style()->standardIcon(QStyle::SP_DialogOkButton));
    b->setGeometry(left, top, width, height);
    b->setDefault(true);
    QObject::connect(b, &QPushButton::clicked, dialog, &QDialog::accept);
    return b;
}

QPushButton* MakeCancelButton(QDialog* dialog, int left, int top, int width, int height) {
    auto* b = new QPushButton(QTr("Annuler"), dialog);
    b->setStyle(ButtonStyle());
    b->setIcon(dialog->style()->standardIcon(QStyle::SP_DialogCancelButton));
    b->setGeometry(left, top, width, height);
    // Push buttons in a dialog are auto-default: with the focus here, Enter would press this one.
    // Turned off, Enter stays with the default button.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

}  // namespace morcel
