#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

// What a track animates on its target object.
enum class AnimatedProperty { LocalPosition, Rotation, Scale, Active, Color, Alpha };

// Keyframes of one property of one object, found by a path of child names below the animated
// object ("" is the object itself). Values are interpolated linearly between keys and held
// before the first key and after the last; the active flag steps at each key.
struct Track {
    using Value = std::array<float, 4>;  // x y z, degrees, 0 or 1, r g b a, or alpha

    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    // Positions and scales given as [x, y] leave z alone.
    bool keepsZ = false;
    std::vector<float> times;  // ascending
    std::vector<Value> values;

    Value sample(float time) const;
};

struct ClipEvent {
    float time;
    std::string name;  // an animation event of the animated object, called by name
};

// One clip: its length in seconds, its tracks and its events in time order.
struct Clip {
    std::string path;
    float length = 0;
    std::vector<Track> tracks;
    std::vector<ClipEvent> events;
};

// A state machine: parameters, states with their clips, and transitions between them.
struct Controller {
    enum class ParameterKind { Bool, Trigger };
    struct Parameter {
        std::string name;
        ParameterKind kind;
    };
    struct State {
        std::string name;
        std::shared_ptr<const Clip> clip;  // null: the state plays nothing
        bool holdsAtEnd = false;           // or goes back to the default state
    };
    // A bool parameter that must have a value, or a trigger that must be set.
    struct Condition {
        int parameter;
        bool value;
    };
    static constexpr int kAnyState = -1;
    struct Transition {
        int from;  // a state, or kAnyState
        int to;
        std::vector<Condition> when;
    };

    std::string path;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;  // the first that holds is taken
    int defaultState = 0;

    // -1 when there is no such parameter.
    int parameterIndex(std::string_view name) const;
};

}  // namespace cw
