#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class GameObject;

// The root of a play bar: the four highlights that mark the run mode. At creation it hands
// itself to the PlayMenu on the main camera, so the controller always drives the newest bar.
class MenuIcons : public Component {
public:
    Ref<GameObject> PlayButton_active, StepPlayButton_active, SeedX2Button_active,
        SeedX4Button_active;

    static void declare(TypeBuilder<MenuIcons>& t);

    void awake() override;
};

}  // namespace cw
