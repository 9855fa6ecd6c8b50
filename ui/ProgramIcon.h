// The program's icon, rendered at every size from its SVG drawing when the game is built.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace morcel {

// The icon at every size it was rendered at, for windows and the desktop.
QIcon ProgramIcon();

// The icon for a place of size x size device-independent pixels on a screen of the given
// device pixel ratio, sharp at that ratio.
QPixmap ProgramIconPixmap(int size, qreal devicePixelRatio);

}  // namespace morcel
