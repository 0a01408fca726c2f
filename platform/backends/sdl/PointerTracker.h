#pragma once
#include <SDL_events.h>

#include <cstdint>

#include "platform/core/Math.h"

namespace cw {
class Input;
}

namespace cw::sdl {

// Turns SDL's mouse and touch events into the game's one pointer. The primary mouse button and
// the first finger down are the pointer; other buttons and fingers are ignored, and mouse events
// that SDL makes up from touches are dropped so that a tap counts once.
//
// A press and release between two frames still shows as a press in one frame and a release in
// the next. Leaving the window or losing focus releases the pointer, so a release outside the
// window never leaves the game holding a press; a pointer that left the window lies outside the
// screen, so the game can tell a drag that ended out there. The pointer says whether a finger
// or the mouse drives it.
class PointerTracker {
public:
    // pixelScale converts window coordinates to drawable pixels (above 1 on high-DPI screens);
    // drawable is the drawable size in pixels, for the normalised finger coordinates.
    void handle(const SDL_Event& event, Vec2 pixelScale, Vec2 drawable);
    // Once per frame, before the frame runs.
    void feed(Input& input);

private:
    void press(Vec2 at);
    void release();
    void leave();

    bool down_ = false;
    bool pressLatched_ = false;  // went down since the last feed, even if already up again
    bool fingerDown_ = false;
    bool touch_ = false;  // the last press was a finger's
    std::int64_t finger_ = 0;
    Vec2 position_;
    Vec2 pressedAt_;  // where the latched press went down
};

}  // namespace cw::sdl
