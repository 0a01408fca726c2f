#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class GameObject;
class World;

// The one line the game says to the player over the foot of the board ("Machine copied"),
// on a dark backdrop, for a few seconds of real time; it goes to the log as well. Lives on
// the object "ScreenMessage" beside its TextLabel; a long line is broken at blanks.
class ScreenMessage : public Component {
public:
    static constexpr const char* kObjectName = "ScreenMessage";

    float showFor = 3;         // seconds, unscaled
    int lineLength = 46;       // characters on one line
    Ref<GameObject> backdrop;  // shown while a line is

    static void declare(TypeBuilder<ScreenMessage>& t);

    // Shows the line on the scene's message object; with none, it only goes to the log.
    static void say(World& world, const std::string& line);

    void show(const std::string& line);
    void update() override;

private:
    float remaining_ = 0;
};

}  // namespace cw
