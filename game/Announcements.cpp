// The texts a screen reader is given when the table changes.
#include "game/Announcements.h"

#include <algorithm>
#include <string>

#include "game/GameWindow.h"
#include "platform/Translate.h"

namespace morcel {

void Announcements::PlacedCount(int placed, int total) {
    // Another game, or pieces taken back (a restart, an undo), is no placement.
    if (total == total_ && placed > placed_)
        window_.Announce(
            Fill(Tr("Pièce posée : %1 / %2"), {std::to_string(placed), std::to_string(total)}));
    placed_ = placed;
    total_ = total;
}

void Announcements::Joined(int size) {
    window_.Announce(Fill(Tr("Groupe de %1 pièces"), {std::to_string(size)}));
}

void Announcements::LiftedAt(Point centre, int tableWidth, int tableHeight) {
    auto share = [](int at, int length) {
        if (length <= 0) return 0;
        return std::clamp(int((at * 100LL + length / 2) / length), 0, 100);
    };
    window_.Announce(Fill(Tr("à %1 % de largeur, %2 % de hauteur"),
                          {std::to_string(share(centre.x, tableWidth)),
                           std::to_string(share(centre.y, tableHeight))}));
}

}  // namespace morcel
