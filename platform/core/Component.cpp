/*
 * Reaches the transform, world and routines through owner_, which GameObject::addComponent sets
 * before awake; a component's constructor must not call these.
 */
#include "platform/core/Component.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cw {

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !removed_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_ || removed_) return;
    enabled_ = enabled;
    owner_->world().noteStructureChange();
    // On an inactive object only the flag changes; runEnableHooks reads it when the object wakes.
    if (!owner_->activeInHierarchy()) return;
    if (enabled && !hookedOn_) {
        if (!awoken_) {
            awoken_ = true;
            awake();
        }
        // Set before the call, so that a setEnabled(false) inside onEnable still runs onDisable.
        hookedOn_ = true;
        onEnable();
    } else if (!enabled && hookedOn_) {
        hookedOn_ = false;
        onDisable();
    }
}

void Component::startRoutine(Routine routine) {
    world().startRoutine(*this, std::move(routine));
}

}  // namespace cw
