/*
 * Hands the bar's own object to the PlayMenu on the object tagged MainCamera as the bar wakes. A
 * later bar replaces the earlier one's reference; with no camera or no PlayMenu nothing is set.
 */
#include "Scripts/MenuIcons.h"

#include "Scripts/PlayMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cw {

void MenuIcons::declare(TypeBuilder<MenuIcons>& t) {
    t.field("PlayButton_active", &MenuIcons::PlayButton_active)
        .field("StepPlayButton_active", &MenuIcons::StepPlayButton_active)
        .field("SeedX2Button_active", &MenuIcons::SeedX2Button_active)
        .field("SeedX4Button_active", &MenuIcons::SeedX4Button_active);
}

void MenuIcons::awake() {
    GameObject* camera = world().findWithTag("MainCamera");
    if (auto* controller = camera ? camera->getComponent<PlayMenu>() : nullptr)
        controller->MenuIcons = &gameObject();
}

}  // namespace cw
