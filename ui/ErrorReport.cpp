// The default error report's message box.
#include "ui/ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <new>
#include <stdexcept>

#include "platform/Translate.h"
#include "ui/Application.h"
#include "ui/MessageText.h"

namespace morcel {

void ReportError(const char* what) {
    // A modal dialog comes first, so that the box opens over it; with no active window either, the
    // parent is null.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) parent = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, kApplicationName, MessageText(what), QMessageBox::Ok,
                    parent);
    // Characters such as < in a message are shown as they are, not read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void ReportError(const std::exception& e) {
    // A container asked to grow past its max_size throws length_error rather than bad_alloc, so
    // both count as lack of memory.
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr ||
        dynamic_cast<const std::length_error*>(&e) != nullptr) {
        ReportError(Tr("Mémoire insuffisante : l'opération n'a pas pu être menée à bien."));
    } else {
        ReportError(e.what());
    }
}

}  // namespace morcel
