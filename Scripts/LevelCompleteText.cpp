#include "Scripts/LevelCompleteText.h"

#include "Scripts/SaveLoad.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"

namespace cw {

void LevelCompleteText::declare(TypeBuilder<LevelCompleteText>&) {}

void LevelCompleteText::onEnable() {
    auto* label = gameObject().getComponent<TextLabel>();
    if (!label) return;
    const bool solvedBefore =
        world().get<Store>().has("LevelDone" + std::to_string(SaveLoad::currentLevel(world())));
    label->text = solvedBefore ? "LEVEL COMPLETED" : "LEVEL COMPLETED    +2 Hint Points";
}

}  // namespace cw
