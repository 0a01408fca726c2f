#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class GameObject;
class TextLabel;
class World;

// A line of text for the player over the top of the board: the level's goal when it starts,
// why a button did nothing. It stays until the next press of the pointer or key, or until
// `seconds` of real time have passed (0: until the press).
class Notice : public Component {
public:
    Ref<TextLabel> Text;
    Ref<GameObject> Background;
    float seconds = 0;  // left to show; 0 shows until the next press

    static void declare(TypeBuilder<Notice>& t);

    // Shows `text` on the scene's object named "Notice", if there is one.
    static void show(World& world, const std::string& text, float seconds = 4);

    void start() override;
    void update() override;

    void Show(const std::string& text);
    void Hide();
    bool shown() const;

private:
    bool shownSince_ = false;  // a frame has passed since it was shown: a press now hides it
};

}  // namespace cw
