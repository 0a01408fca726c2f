/*
 * Moves the store's pending notice into the object's label on waking, or switches the object off
 * if there is no notice or no label.
 */
#include "Scripts/StoreNotice.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"

namespace cw {

void StoreNotice::awake() {
    const std::string line = world().get<Store>().takeNotice();
    auto* label = gameObject().getComponent<TextLabel>();
    if (line.empty() || !label) {
        gameObject().setActive(false);
        return;
    }
    label->text = line;
}

}  // namespace cw
