#pragma once
#include "platform/core/Math.h"

namespace cw {

// The one pointer: the primary mouse button or the first finger. Positions are screen
// pixels with the origin at the top left, y growing downwards; the camera converts them.
struct Pointer {
    bool pressed = false;   // went down this frame
    bool held = false;      // is down (includes the frame of the press)
    bool released = false;  // went up this frame
    Vec2 position;
};

// The input service: the backend writes it before each frame, the game reads it.
class Input {
public:
    Pointer pointer;

    // Backend side: one call per frame with the button state now and the position.
    void feed(bool down, Vec2 position) {
        pointer.pressed = down && !pointer.held;
        pointer.released = !down && pointer.held;
        pointer.held = down;
        pointer.position = position;
    }
};

}  // namespace cw
