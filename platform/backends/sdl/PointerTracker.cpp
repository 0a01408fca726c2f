/*
 * Reduces SDL mouse, touch and window events to one pointer with a position, a down state and its
 * kind. Events between frames go through handle(), which updates that state; feed() then passes it
 * to the game's input once and clears the press latch. Whichever of mouse and finger goes down
 * first holds the pointer until it is released.
 */
#include "platform/backends/sdl/PointerTracker.h"

#include <SDL_touch.h>

#include "platform/input/Input.h"

namespace cw::sdl {

namespace {

Vec2 scaled(int x, int y, Vec2 scale) {
    return {static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y};
}

Vec2 fingerAt(const SDL_TouchFingerEvent& f, Vec2 drawable) {
    return {f.x * drawable.x, f.y * drawable.y};
}

}  // namespace

void PointerTracker::press(Vec2 at) {
    position_ = at;
    // A press while already down moves the pointer but is not latched as a new one.
    if (!down_) pressLatched_ = true, pressedAt_ = at;
    down_ = true;
}

void PointerTracker::release() {
    down_ = false;
    fingerDown_ = false;
}

// Off every edge of the screen, whatever its size.
void PointerTracker::leave() {
    // A pointer that is up keeps its last position. The latch is left alone, so a press made in
    // this frame still reaches the game.
    if (down_) position_ = {-1, -1};
    release();
}

void PointerTracker::handle(const SDL_Event& event, Vec2 pixelScale, Vec2 drawable) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                !fingerDown_) {
                press(scaled(event.button.x, event.button.y, pixelScale));
                touch_ = false;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                !fingerDown_) {
                position_ = scaled(event.button.x, event.button.y, pixelScale);
                release();
            }
            break;
        case SDL_MOUSEMOTION:
            // While a finger holds the pointer the mouse cannot move it; otherwise a mere mouse
            // move marks the pointer as a mouse again.
            if (event.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_) {
                position_ = scaled(event.motion.x, event.motion.y, pixelScale);
                touch_ = false;
            }
            break;
        case SDL_FINGERDOWN:
            // Refused while the mouse button or another finger is down, so a second finger cannot
            // take over.
            if (!down_) {
                press(fingerAt(event.tfinger, drawable));
                fingerDown_ = true;
                touch_ = true;
                finger_ = event.tfinger.fingerId;
            }
            break;
        case SDL_FINGERMOTION:
            // The stored id picks out the finger that pressed; other fingers' moves are dropped.
            if (fingerDown_ && event.tfinger.fingerId == finger_)
                position_ = fingerAt(event.tfinger, drawable);
            break;
        case SDL_FINGERUP:
            if (fingerDown_ && event.tfinger.fingerId == finger_) {
                position_ = fingerAt(event.tfinger, drawable);
                release();
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE ||
                event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_HIDDEN)
                leave();
            break;
        default:
            break;
    }
}

// The frame of a press sees the pointer where it went down; a move made in the same frame shows
// in the next, so a quick drag starts on what was pressed, not beside it.
void PointerTracker::feed(Input& input) {
    // Pressed at (10, 10) and released at (40, 10) within one frame, this feeds down at (10, 10),
    // and the next call feeds up at (40, 10).
    input.feed(down_ || pressLatched_, pressLatched_ ? pressedAt_ : position_, touch_);
    pressLatched_ = false;
}

}  // namespace cw::sdl
