#pragma once
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace cw {

// The one pointer: the primary mouse button or the first finger. Positions are screen
// pixels with the origin at the top left, y growing downwards; the camera converts them.
struct Pointer {
    bool pressed = false;   // went down this frame
    bool held = false;      // is down (includes the frame of the press)
    bool released = false;  // went up this frame
    bool touch = true;      // a finger, not a mouse: a carried thing rides above the finger
    Vec2 position;          // outside the screen once the pointer has left the window
};

// A key press with the modifiers held at the time. Names are SDL's key names ("Escape",
// "Space", "Z", "Left", "F12", "/"), compared without regard to case, so that scripts and the
// game can write them as "escape" or "ctrl+z".
struct Key {
    std::string name;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;

    // "ctrl+shift+z" is Z with Ctrl and Shift; "ctrl++" is the "+" key with Ctrl; "keypad +" is
    // the keypad's plus. None for an empty key name or a modifier other than ctrl, shift and alt.
    static std::optional<Key> parse(std::string_view text) {
        Key key;
        while (true) {
            const auto plus = text.find('+', 1);  // a leading '+' is the key itself
            if (plus == std::string_view::npos) break;
            const std::string modifier = lower(text.substr(0, plus));
            if (modifier == "ctrl")
                key.ctrl = true;
            else if (modifier == "shift")
                key.shift = true;
            else if (modifier == "alt")
                key.alt = true;
            else if (plus + 1 == text.size())
                break;  // a key whose name ends in '+': "Keypad +"
            else
                return std::nullopt;
            text.remove_prefix(plus + 1);
        }
        if (text.empty()) return std::nullopt;
        key.name = std::string(text);
        return key;
    }

    // The same key with exactly the same modifiers.
    bool is(const Key& other) const {
        return lower(name) == lower(other.name) && ctrl == other.ctrl && shift == other.shift &&
               alt == other.alt;
    }

private:
    static std::string lower(std::string_view s) {
        std::string out(s);
        std::transform(out.begin(), out.end(), out.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return out;
    }
};

// The input service: the backend writes it before each frame, the game reads it.
class Input {
public:
    Pointer pointer;
    std::vector<Key> keys;  // pressed this frame, in the order pressed
    int wheel = 0;          // mouse wheel steps this frame, positive away from the player

    // Whether a key was pressed this frame, written as Key::parse reads it ("escape",
    // "ctrl+z"). A description that does not parse never matches.
    bool pressed(std::string_view description) const {
        const auto wanted = Key::parse(description);
        if (!wanted) return false;
        return std::any_of(keys.begin(), keys.end(), [&](const Key& k) { return k.is(*wanted); });
    }

    // Backend side: one call per frame with the button state now and the position.
    void feed(bool down, Vec2 position) {
        pointer.pressed = down && !pointer.held;
        pointer.released = !down && pointer.held;
        pointer.held = down;
        pointer.position = position;
    }
    void feed(bool down, Vec2 position, bool touch) {
        feed(down, position);
        pointer.touch = touch;
    }
    // Backend side: one call per frame with the keys pressed and the wheel turned since the
    // last frame; what is not fed again is gone the frame after.
    void feedKeys(std::vector<Key> pressedNow, int wheelSteps) {
        keys = std::move(pressedNow);
        wheel = wheelSteps;
    }
};

}  // namespace cw
