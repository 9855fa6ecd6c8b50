// The default error report's message box.
#include "ui/ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "ui/Application.h"

namespace morcel {

void ReportError(const char* what) {
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) parent = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, kApplicationName, QString::fromUtf8(what),
                    QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace morcel
