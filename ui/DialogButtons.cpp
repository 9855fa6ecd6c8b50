// OK and Cancel buttons.
#include "ui/DialogButtons.h"

#include <QDialog>
#include <QPushButton>
#include <QStyle>

#include "ui/Texts.h"

namespace morcel {

QPushButton* MakeOkButton(QDialog* dialog, int left, int top, int width, int height) {
    auto* b = new QPushButton(QTr("OK"), dialog);
    b->setIcon(dialog->style()->standardIcon(QStyle::SP_DialogOkButton));
    b->setGeometry(left, top, width, height);
    b->setDefault(true);
    QObject::connect(b, &QPushButton::clicked, dialog, &QDialog::accept);
    return b;
}

QPushButton* MakeCancelButton(QDialog* dialog, int left, int top, int width, int height) {
    auto* b = new QPushButton(QTr("Annuler"), dialog);
    b->setIcon(dialog->style()->standardIcon(QStyle::SP_DialogCancelButton));
    b->setGeometry(left, top, width, height);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

}  // namespace morcel
