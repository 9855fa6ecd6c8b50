// The program's icon from the PNG renderings compiled into the program.
#include "ui/ProgramIcon.h"

#include <QString>

namespace morcel {

namespace {

// The sizes rendered from the SVG drawing; the build lists the same ones.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : kIconSizes) {
        icon.addFile(QStringLiteral(":/icons/%1x%1/morcel.png").arg(size), QSize(size, size));
    }
    return icon;
}

QPixmap ProgramIconPixmap(int size, qreal devicePixelRatio) {
    return ProgramIcon().pixmap(QSize(size, size), devicePixelRatio);
}

}  // namespace morcel
