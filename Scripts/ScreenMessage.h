#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class GameObject;
class World;

// The one line the game says to the player over the foot of the board ("Machine copied",
// why Play did nothing), on a dark backdrop, for a few seconds of real time; it goes to the
// log as well. Lives on the object "ScreenMessage" beside its TextLabel; a long line is broken
// at blanks. A level opens with `opening` (the goal), which stays until the next press.
class ScreenMessage : public Component {
public:
    static constexpr const char* kObjectName = "ScreenMessage";

    float showFor = 3;         // seconds, unscaled
    int lineLength = 46;       // characters on one line
    Ref<GameObject> backdrop;  // shown while a line is
    std::string opening;       // shown from the start until the next press

    static void declare(TypeBuilder<ScreenMessage>& t);

    // Shows the line on the scene's message object for `showFor` seconds; with none, it only
    // goes to the log.
    static void say(World& world, const std::string& line);
    // The same, but the next press of the pointer or a key puts it away sooner.
    static void tell(World& world, const std::string& line);

    // `seconds` <= 0 keeps the line until a press; `untilPress` lets a press hide it.
    void show(const std::string& line, float seconds, bool untilPress);
    void start() override;
    void update() override;

private:
    static void put(World& world, const std::string& line, bool untilPress);
    void hide();

    float remaining_ = 0;
    bool shown_ = false;
    bool untilPress_ = false;
    bool pressable_ = false;  // a frame has passed since it was shown: a press now hides it
};

}  // namespace cw
