// The default error report's message box.
#include "ui/ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "ui/Application.h"
#include "ui/MessageText.h"

namespace morcel {

void ReportError(const char* what) {
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) parent = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, kApplicationName, MessageText(what), QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace morcel
