// The pointer's buttons and the modifier keys held with them, as the window reports them.
#pragma once

namespace morcel {

enum class MouseButton { Left, Right, Middle };

struct ShiftState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

}  // namespace morcel
