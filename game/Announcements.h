// What changes on the table, told to a screen reader through the window: a piece placed, a
// join, where a piece taken up by the keyboard lies.
#pragma once

#include "platform/Geometry.h"

namespace morcel {

class GameWindow;

class Announcements {
  public:
    explicit Announcements(GameWindow& window) : window_(window) {}

    // The count of placed pieces as the status bar shows it; a count that grew is told.
    void PlacedCount(int placed, int total);
    // A drop joined a group of this many pieces.
    void Joined(int size);
    // A lifted piece's centre on a table of this size, as shares of its width and height.
    void LiftedAt(Point centre, int tableWidth, int tableHeight);

  private:
    GameWindow& window_;
    int placed_ = 0;
    int total_ = 0;
};

}  // namespace morcel
